/*
 * Builds the whole dialog in its constructor and reports its end as a single number. The booster
 * to show is read from the player record once, during construction, so it has to be set there
 * before openOver is called. Both endings go through close, which passes the result on to the
 * opener's callback.
 */
#include "level/ToolBuyLayerStandIn.h"

#include "app/MusicPlayManager.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "record/GlobalData.h"

using namespace grove;

namespace {
// Entry 0 is filler so that booster types 1 to 3 index the table directly.
constexpr const char* kRewardPictures[4] = {"", "Reward_Booster_Hammer.png",
                                            "Reward_Booster_RainbowBomb.png",
                                            "Reward_Booster_Rearrange.png"};
} // namespace

ToolBuyLayerStandIn* ToolBuyLayerStandIn::openOver(Node* parent, int z, int tag,
                                                   std::function<void(int)> onClose) {
    auto dialog = makeRef<ToolBuyLayerStandIn>();
    dialog->setOnClose(std::move(onClose));
    // The parent keeps the dialog alive from here on; the local reference ends with this function.
    dialog->openIn(parent, z, tag);
    return dialog.get();
}

ToolBuyLayerStandIn::ToolBuyLayerStandIn() : DialogLayer("ToolBuyLayer") {
    addBackdrop();
    auto board = Sprite::create("OG_Stop_Board.png");
    addChild(board, 0);
    slideIn(board, {240, 1200}, {240, 400}, 0.3f, true);
    setSlideOut(board, {240, 1200}, 0.3f);

    const int type = GlobalData::instance()->getBuyType();
    // Other types would read outside the table or pick the filler, so the board then stays without
    // a picture.
    if (type >= 1 && type <= 3) {
        auto picture = Sprite::create(kRewardPictures[type]);
        Size size = board->getContentSize();
        picture->setPosition(size.width / 2, size.height / 2);
        board->addChild(picture, 1);
    }

    auto closeItem = MenuItemImage::create("OG_CloseBtn_1.png", "OG_CloseBtn_2.png",
                                           [this](Node* sender) { GuanbiCallback(sender); });
    closeItem->setPosition(450, 460);
    auto menu = Menu::create({closeItem.get()});
    menu->setPosition(0, 0);
    addChild(menu, 1);
}

void ToolBuyLayerStandIn::GuanbiCallback(Node*) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    close(kClosed);
}

void ToolBuyLayerStandIn::simulatePurchase() {
    close(kBought);
}
