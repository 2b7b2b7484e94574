#pragma once
// Node and action tags that carry meaning on the board (they are looked up
// again later), and the one helper that names numbered pictures. Shared by
// the board's concern files so that every file agrees on them.

#include <cstdio>
#include <string>

inline constexpr int kFallTag = 10;
inline constexpr int kCoverTag = 12;
inline constexpr int kBadgeTag = 22;
inline constexpr int kEnergyBarActionTag = 22;
inline constexpr int kFairyFlightTag = 22;
inline constexpr int kHighlightTag = 22;
inline constexpr int kWobbleTag = 23;
inline constexpr int kSwallowTag = 26;
inline constexpr int kTargetFlightTag = 29;
inline constexpr int kBombNumberTag = 200;
inline constexpr int kSegmentTagBase = 200;
inline constexpr int kLockTag = 300;
inline constexpr int kTargetIconTagBase = 300;
inline constexpr int kPreviewTagBase = 700;
inline constexpr int kIceTagBase = 800;
inline constexpr int kSpinnerTag = 1000;
inline constexpr int kCaptionTag = 1001;
inline constexpr int kBreakEffectTagBase = 1400;

// pattern with one %d filled in, e.g. formatName("Fruit%d.png", 3).
inline std::string formatName(const char* pattern, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}
