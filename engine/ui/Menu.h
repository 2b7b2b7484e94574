#pragma once
// Menu: a layer holding MenuItems and taking taps for them. It is a targeted
// touch handler at priority -128 that swallows what it claims, so a dialog's
// menu is asked before the dialog and everything under it.
//
// A tap: finger down inside an enabled, visible item claims the touch and
// selects the item (a touch that lands on no item is not claimed and goes on
// to other handlers); moving off the item unselects it, moving onto an item
// selects that one; lifting the finger over the selected item fires its
// callback. One finger at a time. A disabled or hidden menu (or one under a
// hidden ancestor) claims nothing. Position defaults to (0, 0), so item
// positions are screen positions.

#include "engine/core/Layer.h"
#include "engine/ui/MenuItem.h"

#include <initializer_list>

namespace grove {

class Menu : public Layer {
  public:
    static constexpr int kTouchPriority = -128;

    static RefPtr<Menu> create(std::initializer_list<MenuItem*> items = {});
    Menu();

    void addItem(MenuItem* item, int zOrder = 0, int tag = -1) { addChild(item, zOrder, tag); }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The item under the finger, if a tap is in progress.
    MenuItem* getSelectedItem() const { return selected_.get(); }

    bool onTouchBegan(Touch& touch) override;
    void onTouchMoved(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    void onTouchCancelled(Touch& touch) override;
    void onExit() override;

  private:
    // Topmost enabled, visible item under a design-space point.
    MenuItem* itemAt(Vec2 worldPoint) const;
    bool shownOnScreen() const;
    void select(MenuItem* item);

    bool enabled_ = true;
    RefPtr<MenuItem> selected_;
    bool tracking_ = false;
    int trackedId_ = 0;
};

} // namespace grove
