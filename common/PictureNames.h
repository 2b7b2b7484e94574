#pragma once
// The pictures several screens show, named once: the dialogs' close button
// and shade, the purse, and the boosters' pictures (booster 1 the lollipop,
// 2 the rainbow bomb, 3 the reorder; index 0 is no booster and names
// nothing). A screen's own pictures stay with the screen.

#include <string>

namespace pictures {

inline constexpr const char* kCloseButton = "OG_CloseBtn_1.png";
inline constexpr const char* kCloseButtonPressed = "OG_CloseBtn_2.png";
inline constexpr const char* kDialogShade = "OG_Win_Black.png"; // the dark layer under a dialog
inline constexpr const char* kPurse = "Select_TotalCoins.png";
inline constexpr const char* kRewardLight = "Light.png"; // turns behind a reward in flight

// The booster's button as the bar shows it: usable, and not yet open.
inline constexpr const char* kBoosterButton[4] = {"", "Booster_lollipop_1.png",
                                                  "Booster_Rainbow_1.png", "Booster_Reorder_1.png"};
inline constexpr const char* kBoosterButtonLocked[4] = {
    "", "Booster_lollipop_0.png", "Booster_Rainbow_0.png", "Booster_Reorder_0.png"};
// The booster as a reward: in flight to its button, and on an offer.
inline constexpr const char* kBoosterReward[4] = {"", "Reward_Booster_Hammer.png",
                                                  "Reward_Booster_RainbowBomb.png",
                                                  "Reward_Booster_Rearrange.png"};
// The "x count" badge on a booster reward, for counts 1 to 3.
inline std::string boosterRewardBadge(int count) {
    return "Reward_Booster_" + std::to_string(count) + ".png";
}

// The score goal's caption (a target mark and the word), and the caption of
// pre-level gift g (0 three moves, 1 a row blaster, 2 a column blaster).
inline constexpr const char* kScoreGoalCaption = "Target_ScoreGoal.png";
inline std::string giftCaption(int g) {
    return "BeginLevel_GiftTxt" + std::to_string(g) + ".png";
}

} // namespace pictures
