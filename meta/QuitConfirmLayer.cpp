#include "meta/QuitConfirmLayer.h"

#include "common/PictureNames.h"
#include "common/SoundNames.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "record/GlobalData.h"
#include "services/LocalisedPicture.h"
#include "services/MusicPlayManager.h"

using namespace grove;

namespace {
constexpr Vec2 kBoardAbove{240, 1200};
constexpr Vec2 kBoardPast{240, 400};
constexpr float kDropSec = 0.25f, kSettleSec = 0.1f, kLeaveSec = 0.3f;
} // namespace

RefPtr<QuitConfirmLayer> QuitConfirmLayer::create() {
    return makeRef<QuitConfirmLayer>();
}

QuitConfirmLayer::QuitConfirmLayer() : DialogLayer("QuitConfirmLayer") {
    const int language = GlobalData::instance()->getUserLanguage();
    addBackdrop(pictures::kDialogShade, 160, 0.2f);

    auto board = Sprite::create(LocalisedPicture::name("QuitConfirm_Board.png", language));
    addChild(board.get(), 1);
    dropIn(board.get(), kBoardAbove, kBoardPast, kBoardPlace, kDropSec, kSettleSec);
    setSlideOut(board.get(), kBoardAbove, kLeaveSec);

    auto yes = MenuItemImage::create(LocalisedPicture::name("QuitConfirm_Yes_1.png", language),
                                     LocalisedPicture::name("QuitConfirm_Yes_2.png", language),
                                     [this](Node* s) { yesCallback(s); });
    yes->setPosition(kYesX, kButtonsY);
    auto no = MenuItemImage::create(LocalisedPicture::name("QuitConfirm_No_1.png", language),
                                    LocalisedPicture::name("QuitConfirm_No_2.png", language),
                                    [this](Node* s) { noCallback(s); });
    no->setPosition(kNoX, kButtonsY);
    auto menu = Menu::create({yes.get(), no.get()});
    menu->setPosition(0, 0);
    board->addChild(menu.get(), 1);
}

void QuitConfirmLayer::answer(int result) {
    if (isClosing()) return;
    MusicPlayManager::instance()->playSoundEffect(sounds::kButton);
    close(result);
}

void QuitConfirmLayer::yesCallback(Node*) {
    answer(kQuit);
}

void QuitConfirmLayer::noCallback(Node*) {
    answer(kStay);
}

void QuitConfirmLayer::onBack() {
    answer(kStay);
}
