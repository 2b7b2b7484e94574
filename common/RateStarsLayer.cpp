#include "common/RateStarsLayer.h"

#include "common/PictureNames.h"
#include "common/SoundNames.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/Widget.h"
#include "record/GlobalData.h"
#include "services/MusicPlayManager.h"
#include "services/OrchardGlow_NewSdk.h"

using namespace grove;

namespace {
constexpr Vec2 kBoardAbove{240, 1200};
} // namespace

bool RateStarsLayer::shouldAsk(int stars) {
    return stars >= 1 && GlobalData::instance()->shouldAskForRating() == 1;
}

RefPtr<RateStarsLayer> RateStarsLayer::create() {
    auto layer = makeRef<RateStarsLayer>();
    layer->build();
    return layer;
}

RateStarsLayer::RateStarsLayer() : DialogLayer("RateStarsLayer") {}

void RateStarsLayer::build() {
    addBackdrop(pictures::kDialogShade, 150, 1.0f);
    setBackdropFadeOut(0.3f);
    auto board = Widget::makePicture("RANK_Board.png", TextureResType::Local);
    addChild(board.get(), 1);
    board_ = board.get();
    dropIn(board_, {240, 1000}, {240, 440}, {240, 460}, 0.3f, 0.25f);
    setSlideOut(board_, kBoardAbove, 0.3f);

    const Size bs = board_->getContentSize();
    auto close = MenuItemImage::create(pictures::kCloseButton, pictures::kCloseButtonPressed,
                                       [this](Node* s) { closeButtonCallback(s); });
    close->setPosition(bs.width - 40, bs.height - 50);
    auto rate = MenuItemImage::create("RANK_Button_1.png", "RANK_Button_2.png",
                                      [this](Node* s) { rateCallback(s); });
    rate->setPosition(bs.width / 2, bs.height / 2 - 90);
    auto menu = Menu::create({close.get(), rate.get()});
    menu->setPosition(0, 0);
    board_->addChild(menu.get(), 1);

    MusicPlayManager::instance()->playSoundEffect(sounds::kSlide);
}

void RateStarsLayer::closeButtonCallback(Node*) {
    if (isClosing()) return;
    MusicPlayManager::instance()->playSoundEffect(sounds::kButton);
    close(kNotRated);
}

void RateStarsLayer::rateCallback(Node*) {
    if (isClosing()) return;
    MusicPlayManager::instance()->playSoundEffect(sounds::kButton);
    OrchardGlow_NewSdk::GoogleLike();
    close(kRated);
    GlobalData::instance()->setRateFlag(1);
}
