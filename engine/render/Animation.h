#pragma once
// Animation: a list of sprite frames shown one after the other, each for
// delayPerUnitSec, repeated `loops` times. Played by the Animate action.

#include "engine/core/Ref.h"
#include "engine/render/SpriteFrame.h"

#include <string>
#include <vector>

namespace grove {

class Animation : public Ref {
  public:
    static RefPtr<Animation> create(const std::vector<SpriteFrame*>& frames, float delayPerUnitSec,
                                    unsigned loops = 1);
    // Frames by name from SpriteFrameCache; unknown names are logged once
    // and left out.
    static RefPtr<Animation> createWithFrameNames(const std::vector<std::string>& names,
                                                  float delayPerUnitSec, unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delayPerUnitSec_; }
    void setDelayPerUnit(float sec) { delayPerUnitSec_ = sec; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    // Whether Animate puts the sprite's previous frame back when it ends.
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    // frames x delay x loops.
    float getDuration() const;

  private:
    Animation() = default;
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delayPerUnitSec_ = 0.1f;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

} // namespace grove
