// The booster bar and the pause button, and boosters in play.

#include "board/BoardTags.h"
#include "board/PlayingGameScene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "record/GlobalData.h"

#include <cstdio>

using namespace grove;

namespace {

struct ToolButton {
    const char* normal;
    const char* disabled;
    Vec2 position;
    int openAbove; // unlocked levels needed, exclusive
};

constexpr ToolButton kToolButtons[3] = {
    {"Booster_lollipop_1.png", "Booster_lollipop_0.png", {145, 90}, 13},
    {"Booster_Rainbow_1.png", "Booster_Rainbow_0.png", {240, 90}, 20},
    {"Booster_Reorder_1.png", "Booster_Reorder_0.png", {335, 90}, 29},
};

void addBadge(Node* button, const std::string& picture, float raise) {
    auto badge = Sprite::create(picture);
    Size size = button->getContentSize();
    badge->setPosition(size.width / 2, size.height / 2 + raise);
    button->addChild(badge, 1, kBadgeTag);
}

} // namespace

void PlayingGameScene::InitToolBar() {
    // 13.
    auto pause = MenuItemImage::create("OG_Game_StopBtn_1.png", "OG_Game_StopBtn_2.png",
                                       [this](Node* sender) { PlayPause(sender); });
    pause->setPosition(40, 85);
    pauseItem = pause;

    // 14.
    auto background = Sprite::create("Booster_Background.png");
    background->setPosition(240, 80);
    addChild(background, 0);

    auto menu = Menu::create({pause.get()});
    const int unlocked = GlobalData::instance()->GetLevelOfCurrent();
    for (int i = 0; i < 3; ++i) {
        const ToolButton& spec = kToolButtons[i];
        auto button = MenuItemImage::create(spec.normal, spec.normal, spec.disabled,
                                            [this](Node* sender) { ToolSpecialCall(sender); });
        button->setPosition(spec.position);
        const int count = toolCounts[i];
        if (unlocked > spec.openAbove) {
            if (count == 0)
                addBadge(button, "Booster_Num_0.png", 3);
            else
                addBadge(button, "Booster_Num_Board.png", 3);
        } else {
            if (count > 0) addBadge(button, "Booster_Num_Board.png", 5);
            button->setEnabled(false);
        }
        menu->addItem(button, 0, i + 1);
        toolItems[i] = button;
    }

    // 15.
    menu->setPosition(0, 0);
    menu->setEnabled(false);
    addChild(menu, 0);
    toolMenu = menu;
}

void PlayingGameScene::SetToolMenuEnabled(bool enabled) {
    setTouchEnabled(enabled);
    if (toolMenu) toolMenu->setEnabled(enabled);
}

// Completed with the boosters.
void PlayingGameScene::ToolSpecialCall(Node*) {}

// Completed with the pause dialog.
void PlayingGameScene::PlayPause(Node*) {}

// Completed with the boosters.
void PlayingGameScene::UseArmedTool(Node*) {}
