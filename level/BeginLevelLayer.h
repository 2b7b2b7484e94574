#pragma once
// BeginLevelLayer: the pre-level gift dialog over the board. It offers a free
// random gift for opening the gift video: the gift button or the invisible
// gift area over the gift animation picks it (0 three extra moves, 1 a
// horizontal line fruit, 2 a vertical one) into the player record's gift
// type, which the board applies when play starts; the gift shows with a
// caption in the player's language saying what it is. The close button, or the
// play button that replaces the gift button once a gift is picked, slides
// the dialog away; it then removes itself and calls the opener's close
// callback (setOnClose) once with the gift picked (-1 none). The board opens
// it only on the fourth level and later, and only when a gift video is ready.
//
// A grove::DialogLayer: modal, touches below swallowed; the back key acts as
// the close button. Class name "BeginLevelLayer". Main thread only.

#include "engine/core/Ref.h"
#include "engine/ui/DialogLayer.h"

namespace grove {
class Label;
class Menu;
class MenuItemImage;
class Sprite;
} // namespace grove

class BeginLevelLayer : public grove::DialogLayer {
  public:
    // Tags of the dialog's children. Stale: the set-up removes it first;
    // nothing carries it today.
    enum class Tag : int { Stale = 99 };
    static constexpr int tag(Tag t) { return static_cast<int>(t); }
    // A built dialog (for the player record's current level), or nullptr.
    static grove::RefPtr<BeginLevelLayer> create();
    BeginLevelLayer();
    ~BeginLevelLayer() override;
    bool init();

    // Gift button or gift area: plays the gift video and picks the gift
    // (the gift does not depend on the video). Only the first call picks.
    void showGiftAds(grove::Node* sender);
    // End of the gift animation's fade: the play button takes the gift
    // button's place.
    void simpleRemoveItself(grove::Node* node);
    // Play and close buttons: the backdrop goes at once and the dialog slides
    // up by 600 points in 0.3 s, then closes with the gift (once).
    void specialToolCallback(grove::Node* sender);

    // For the harness and tests.
    int getGift() const { return gift_; }
    grove::Menu* getMenu() const { return menu_; }
    grove::MenuItemImage* getGiftButton() const { return giftButton_; }
    grove::MenuItemImage* getGiftArea() const { return giftArea_; }
    grove::MenuItemImage* getPlayButton() const { return playButton_; }
    grove::Label* getLevelLabel() const { return levelLabel_; }

  protected:
    void onBack() override;

  private:
    grove::Label* levelLabel_ = nullptr;
    grove::Node* giftAnimation_ = nullptr;
    grove::MenuItemImage* giftButton_ = nullptr;
    grove::MenuItemImage* giftArea_ = nullptr;
    grove::MenuItemImage* playButton_ = nullptr;
    grove::Menu* menu_ = nullptr;
    int gift_ = -1;
};
