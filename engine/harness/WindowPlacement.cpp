#include "engine/harness/WindowPlacement.h"

#include "engine/platform/SettingsStore.h"

#include <algorithm>

namespace grove {

namespace {
// Room for the title bar and the window's frame above and below.
constexpr double kHeightShare = 0.9;
// A window smaller than this is a mistake to undo, not a size to keep.
constexpr int kMinSide = 120;
} // namespace

WindowPlacement WindowPlacement::fitting(const Area& usable, int designW, int designH) {
    WindowPlacement p;
    designW = std::max(designW, 1);
    designH = std::max(designH, 1);
    const int maxH = static_cast<int>(usable.height * kHeightShare);
    const int maxW = static_cast<int>(usable.width * kHeightShare);
    if (maxH < kMinSide || maxW < kMinSide) {
        // No usable area known: the design size.
        p.width = designW;
        p.height = designH;
    } else {
        p.height = std::min(maxH, static_cast<int>(static_cast<long>(maxW) * designH / designW));
        p.width = static_cast<int>(static_cast<long>(p.height) * designW / designH);
    }
    p.x = usable.x + (usable.width - p.width) / 2;
    p.y = usable.y + (usable.height - p.height) / 2;
    return p;
}

WindowPlacement WindowPlacement::remembered(const SettingsStore& store, const Area& usable,
                                            int designW, int designH) {
    WindowPlacement fit = fitting(usable, designW, designH);
    WindowPlacement p;
    p.width = store.getInteger("Window_Width", 0);
    p.height = store.getInteger("Window_Height", 0);
    p.x = store.getInteger("Window_X", fit.x);
    p.y = store.getInteger("Window_Y", fit.y);
    p.fullscreen = store.getInteger("Window_Fullscreen", 0) != 0;
    if (p.width < kMinSide || p.height < kMinSide) {
        fit.fullscreen = p.fullscreen;
        return fit;
    }
    if (usable.width >= kMinSide && usable.height >= kMinSide) {
        // A smaller display than last time: shrink to it, then move back on.
        p.width = std::min(p.width, usable.width);
        p.height = std::min(p.height, usable.height);
        p.x = std::clamp(p.x, usable.x, usable.x + usable.width - p.width);
        p.y = std::clamp(p.y, usable.y, usable.y + usable.height - p.height);
    }
    return p;
}

void WindowPlacement::save(SettingsStore& store) const {
    store.setInteger("Window_X", x);
    store.setInteger("Window_Y", y);
    store.setInteger("Window_Width", width);
    store.setInteger("Window_Height", height);
    store.setInteger("Window_Fullscreen", fullscreen ? 1 : 0);
    store.flush();
}

} // namespace grove
