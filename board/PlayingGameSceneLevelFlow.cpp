// Start of play and the end of a level.

#include "app/OrchardGlow_NewSdk.h"
#include "board/BoardEffects.h"
#include "board/PlayingGameScene.h"
#include "level/ShowLevelTime.h"
#include "record/GlobalData.h"

using namespace grove;

// The target intro comes with the intro dialogs; until then its end starts
// play at once.
void PlayingGameScene::ShowTargetLayer(float) {
    for (int i = 0; i < 4; ++i)
        if (Node* icon = getChildByTag(300 + i)) icon->setScale(0.8f);
    if (statusPanel) statusPanel->TargetNumShowOut();
    StartPlayGame();
}

void PlayingGameScene::StartPlayGame() {
    // 1.
    SetToolMenuEnabled(true);
    // 2.
    schedule([this](float dt) { Check_Fruit_Cut(dt); }, 0.02f, "Check_Fruit_Cut");
    schedule([this](float dt) { Check_Blank_Data(dt); }, 0.07f, "Check_Blank_Data");
    schedule([this](float dt) { UpdateTotalScore(dt); }, 0.08f, "UpdateTotalScore");
    schedule([this](float dt) { Check_Update_Progress(dt); }, 0.1f, "Check_Update_Progress");
    schedule([this](float dt) { Switch_Check_Blank(dt); }, 3.0f, "Switch_Check_Blank");
    // 3.
    if (tipsLeft > 0) TeachTipShow(1);
    // 4.
    const int gift = GlobalData::instance()->GetGiftType();
    if (gift == 0) {
        movesLeft += 3;
        if (statusPanel) statusPanel->UpdateLimitMove(3);
    } else if (gift == 1 || gift == 2) {
        int cell = GetFlyDotNum();
        if (isCell(cell) && !cells[cell].sprite) cell = GetFlyDotNum();
        if (isCell(cell) && cells[cell].sprite) {
            auto fog = BoardEffects::createParticle("Bonus_Fog.plist", false);
            fog->setPosition(cells[cell].sprite->getPosition());
            addChild(fog, 2, cell + (gift == 1 ? 1100 : 1200));
            HightLightFlyDot(fog);
        }
    }
    // 5.
    OrchardGlow_NewSdk::UmengLevelCount(currentLevel + 1, 0);
}

// Completed with the level flow.
void PlayingGameScene::ShowWarningToOver(float) {}

// Completed with the level flow.
void PlayingGameScene::LevelCompleteShow(float) {}

// Completed with the level flow.
void PlayingGameScene::LevelFaileShow(float) {}
