#include "meta/MapToolPanel.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "record/GlobalData.h"

#include <string>

using namespace grove;

namespace {
constexpr const char* kPictures[4] = {"", "Booster_lollipop_1.png", "Booster_Rainbow_1.png",
                                      "Booster_Reorder_1.png"};
constexpr Vec2 kSlots[4] = {{0, 0}, {140, 100}, {240, 100}, {340, 100}};
constexpr Vec2 kLabels[4] = {{0, 0}, {163, 80}, {265, 80}, {365, 80}};

bool isBooster(int booster) {
    return booster >= 1 && booster <= 3;
}
} // namespace

RefPtr<MapToolPanel> MapToolPanel::create() {
    RefPtr<MapToolPanel> panel(new MapToolPanel());
    panel->init();
    return panel;
}

bool MapToolPanel::init() {
    setName("MapToolPanel");
    auto background = Sprite::create("Booster_Background.png");
    background->setPosition(240, 90);
    background->setScaleY(0.9f);
    addChild(background.get(), 1);
    for (int b = 1; b <= 3; ++b) {
        auto picture = Sprite::create(kPictures[b]);
        picture->setPosition(kSlots[b]);
        addChild(picture.get(), 2, b);
        auto badge = Sprite::create("Booster_Num_Board.png");
        const Size s = picture->getContentSize();
        badge->setPosition(s.width / 2, s.height / 2 + 2);
        picture->addChild(badge.get(), 1, 22);

        counts_[b] = GlobalData::instance()->getToolNum(b);
        auto label = Label::createWithBMFont("Booster_Num_Font.fnt", std::to_string(counts_[b]));
        label->setPosition(kLabels[b]);
        addChild(label.get(), 3);
        labels_[b] = label.get();
    }
    return true;
}

Vec2 MapToolPanel::GetTheToolPosition(int booster) const {
    return isBooster(booster) ? kSlots[booster] : Vec2{};
}

void MapToolPanel::UpdateToolUsedNum(int booster, int delta) {
    if (!isBooster(booster)) return;
    counts_[booster] = GlobalData::instance()->getToolNum(booster) + delta;
    labels_[booster]->setString(std::to_string(counts_[booster]));
    labels_[booster]->setVisible(counts_[booster] > 0);
}

int MapToolPanel::shownCount(int booster) const {
    return isBooster(booster) ? counts_[booster] : -1;
}

bool MapToolPanel::isCountShown(int booster) const {
    return isBooster(booster) && labels_[booster]->isVisible();
}
