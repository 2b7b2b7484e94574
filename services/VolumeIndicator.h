#pragma once
// VolumeIndicator: what a volume key shows in the window for a moment. A
// small board near the top of the screen with two rows of level bars, music
// (note) over sound effects (speaker), one lit bar for every 10 percent. It
// stays kShowSec at full strength, fades out over kFadeSec and is gone; a
// key pressed meanwhile shows the new levels and starts the time again.
//
// It lives in one layer kept on top of whatever scene runs (it follows a
// scene change that comes while it is up). Its state changes only in show()
// and on its own timer (tick, every frame while shown, none otherwise);
// drawing reads the nodes as they are. Needs a running director: create it
// after the window opens and destroy it before the director. Main thread
// only.

#include "engine/core/Ref.h"

#include <array>
#include <cstdint>

namespace grove {
class Layer;
class Sprite;
} // namespace grove

namespace orchard {

class VolumeIndicator {
  public:
    static constexpr float kShowSec = 1.2f;
    static constexpr float kFadeSec = 0.4f;
    static constexpr int kBars = 10;
    // Above every screen and its dialogs.
    static constexpr int kZ = 10000;

    VolumeIndicator();
    ~VolumeIndicator();
    VolumeIndicator(const VolumeIndicator&) = delete;
    VolumeIndicator& operator=(const VolumeIndicator&) = delete;

    // Shows the two volumes (percent, clamped to 0..100) and restarts the time.
    void show(int musicPercent, int effectsPercent);
    // Follows the running scene and fades; runs on its own timer while shown,
    // public for tests that step by hand.
    void tick(float dtSec);

    bool isShown() const { return shown_; }
    // Lit bars of a row (0 music, 1 effects).
    int litBars(int row) const;
    // The layer's opacity now (255 while at full strength).
    uint8_t opacity() const;
    grove::Layer* layer() const { return root_.get(); }

  private:
    void hide();

    grove::RefPtr<grove::Layer> root_;
    std::array<std::array<grove::Sprite*, kBars>, 2> bars_{}; // non-owning, in root_
    std::array<int, 2> lit_{};
    bool shown_ = false;
    float elapsedSec_ = 0;
};

} // namespace orchard
