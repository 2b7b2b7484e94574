#pragma once
// Animate: plays an Animation on a Sprite target, switching frames as its
// time passes; the last frame stays when it ends (or the original frame comes
// back, when the animation asks for that). On a target that is not a sprite,
// or with no frames, it only takes its time.

#include "engine/actions/Action.h"
#include "engine/render/Animation.h"

namespace grove {

class Sprite;

class Animate : public ActionInterval {
  public:
    static RefPtr<Animate> create(Animation* animation);

    Animation* getAnimation() const { return animation_.get(); }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  private:
    explicit Animate(Animation* animation);

    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> originalFrame_;
    Sprite* sprite_ = nullptr;
    int shownIndex_ = -1;
};

} // namespace grove
