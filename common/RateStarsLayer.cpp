#include "common/RateStarsLayer.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/Widget.h"
#include "record/GlobalData.h"
#include "services/MusicPlayManager.h"
#include "services/OrchardGlow_NewSdk.h"

using namespace grove;

namespace {
constexpr const char* kButtonSound = "Music/buttonSub.mp3";
constexpr const char* kSlideSound = "Music/BoardSlide.mp3";
constexpr Vec2 kBoardAbove{240, 1200};
} // namespace

bool RateStarsLayer::ShouldAsk(int stars) {
    return stars >= 1 && GlobalData::instance()->getIsRate() == 1;
}

RefPtr<RateStarsLayer> RateStarsLayer::create() {
    auto layer = makeRef<RateStarsLayer>();
    layer->build();
    return layer;
}

RateStarsLayer::RateStarsLayer() : DialogLayer("RateStarsLayer") {}

void RateStarsLayer::build() {
    addBackdrop("OG_Win_Black.png", 150, 1.0f);
    setBackdropFadeOut(0.3f);
    auto board = Widget::makePicture("RANK_Board.png", TextureResType::Local);
    addChild(board.get(), 1);
    board_ = board.get();
    dropIn(board_, {240, 1000}, {240, 440}, {240, 460}, 0.3f, 0.25f);
    setSlideOut(board_, kBoardAbove, 0.3f);

    const Size bs = board_->getContentSize();
    auto close = MenuItemImage::create("OG_CloseBtn_1.png", "OG_CloseBtn_2.png",
                                       [this](Node* s) { GuanbiCallback(s); });
    close->setPosition(bs.width - 40, bs.height - 50);
    auto rate = MenuItemImage::create("RANK_Button_1.png", "RANK_Button_2.png",
                                      [this](Node* s) { RateCallback(s); });
    rate->setPosition(bs.width / 2, bs.height / 2 - 90);
    auto menu = Menu::create({close.get(), rate.get()});
    menu->setPosition(0, 0);
    board_->addChild(menu.get(), 1);

    MusicPlayManager::instance()->PlaySoundEffect(kSlideSound);
}

void RateStarsLayer::GuanbiCallback(Node*) {
    if (isClosing()) return;
    MusicPlayManager::instance()->PlaySoundEffect(kButtonSound);
    close(kNotRated);
}

void RateStarsLayer::RateCallback(Node*) {
    if (isClosing()) return;
    MusicPlayManager::instance()->PlaySoundEffect(kButtonSound);
    OrchardGlow_NewSdk::GoogleLike();
    close(kRated);
    GlobalData::instance()->SeRateFlag(1);
}
