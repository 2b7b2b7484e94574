#pragma once
// MenuItemImage: a menu button drawn with one of three pictures: normal,
// pressed (while selected) and disabled. A missing pressed or disabled
// picture falls back to the normal one. Pictures are named like sprites: a
// loaded sprite-frame name is used as that frame, any other name as a picture
// file. The item's content size is the normal picture's.

#include "engine/render/Sprite.h"
#include "engine/ui/MenuItem.h"

#include <string>

namespace grove {

class MenuItemImage : public MenuItem {
  public:
    static RefPtr<MenuItemImage> create(const std::string& normal, const std::string& pressed,
                                        Callback callback = nullptr);
    static RefPtr<MenuItemImage> create(const std::string& normal, const std::string& pressed,
                                        const std::string& disabled, Callback callback = nullptr);

    // Replace a look (null clears it). The node becomes a child of the item.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    // By picture or frame name, as in create.
    void setNormalImage(const std::string& name);
    void setSelectedImage(const std::string& name);
    void setDisabledImage(const std::string& name);
    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selectedImage_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }
    // The look currently shown.
    Node* getShownImage() const;
    // The normal picture's name as given (sprite frame or file); for a node
    // set directly, that node's name.
    std::string getPictureName() const override { return normalName_; }

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;
    void setHovered(bool hovered) override;

  private:
    static RefPtr<Sprite> pictureFor(const std::string& name);
    void replace(RefPtr<Node>& slot, Node* image);
    void updateLook();

    std::string normalName_;
    RefPtr<Node> normal_;
    RefPtr<Node> selectedImage_;
    RefPtr<Node> disabled_;
};

} // namespace grove
