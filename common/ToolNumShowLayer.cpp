#include "common/ToolNumShowLayer.h"

#include "common/BoardTags.h"
#include "common/PictureNames.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "record/GlobalData.h"

#include <string>

using namespace grove;

namespace {
constexpr Vec2 kSlots[4] = {{0, 0}, {140, 100}, {240, 100}, {340, 100}};
constexpr Vec2 kLabels[4] = {{0, 0}, {163, 80}, {265, 80}, {365, 80}};
constexpr int kBadgeTag = tag(ToolButtonTag::CountBadge);

bool isBooster(int booster) {
    return booster >= 1 && booster <= 3;
}
} // namespace

RefPtr<ToolNumShowLayer> ToolNumShowLayer::create() {
    auto layer = makeRef<ToolNumShowLayer>();
    layer->init();
    return layer;
}

// The labels and buttons go with the node tree.
ToolNumShowLayer::~ToolNumShowLayer() = default;

bool ToolNumShowLayer::init() {
    setName("ToolNumShowLayer");
    auto background = Sprite::create("Booster_Background.png");
    background->setPosition(240, 90);
    background->setScaleY(0.9f);
    addChild(background.get(), 1);

    auto menu = Menu::create();
    menu->setPosition(0, 0);
    for (int b = 1; b <= 3; ++b) {
        // The bar only shows the counts: its buttons answer no tap.
        auto button =
            MenuItemImage::create(pictures::kBoosterButton[b], pictures::kBoosterButton[b],
                                  pictures::kBoosterButtonLocked[b]);
        button->setPosition(kSlots[b]);
        auto badge = Sprite::create("Booster_Num_Board.png");
        const Size s = button->getContentSize();
        badge->setPosition(s.width / 2, s.height / 2 + 2);
        button->addChild(badge.get(), 1, kBadgeTag);
        menu->addItem(button.get(), 0, b);

        counts_[b] = GlobalData::instance()->getToolNum(b);
        auto label = Label::createWithBMFont("Booster_Num_Font.fnt", std::to_string(counts_[b]));
        label->setPosition(kLabels[b]);
        addChild(label.get(), 3);
        labels_[b] = label.get();
    }
    addChild(menu.get(), 1);
    menu_ = menu.get();
    return true;
}

Vec2 ToolNumShowLayer::getTheToolPosition(int booster) const {
    return isBooster(booster) ? kSlots[booster] : Vec2{};
}

void ToolNumShowLayer::updateToolUsedNum(int booster, int delta) {
    if (!isBooster(booster)) return;
    counts_[booster] = GlobalData::instance()->getToolNum(booster) + delta;
    labels_[booster]->setString(std::to_string(counts_[booster]));
    labels_[booster]->setVisible(counts_[booster] > 0);
}

int ToolNumShowLayer::shownCount(int booster) const {
    return isBooster(booster) ? counts_[booster] : -1;
}

bool ToolNumShowLayer::isCountShown(int booster) const {
    return isBooster(booster) && labels_[booster]->isVisible();
}
