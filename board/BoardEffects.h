#pragma once
// BoardEffects: how the board makes its skeletal animations and particle
// effects. The board asks for them by name here so that it works the same
// whether or not the engine can show such an effect yet: an effect the
// engine cannot make is a stand-in node that shows nothing, carries the name
// and remembers the animation last played (the state dump and the tests read
// it).

#include "engine/core/Node.h"
#include "engine/core/Ref.h"

#include <string>

class BoardEffects : public grove::Node {
  public:
    // A skeletal animation of that armature name, playing nothing yet.
    static grove::RefPtr<BoardEffects> createArmature(const std::string& name);
    // A particle effect from that description file. autoRemove: the effect
    // removes itself when finished (after lifetimeSec for a stand-in).
    static grove::RefPtr<BoardEffects> createParticle(const std::string& file, bool autoRemove,
                                                      float lifetimeSec = 1.0f);

    // Plays animation index of an armature. removeAfterSec > 0: the node
    // removes itself that long after (one-shot effects).
    void playAnimation(int index, float removeAfterSec = 0);
    int getPlayedAnimation() const { return playedAnimation_; }
    const std::string& getEffectName() const { return effectName_; }
    bool isArmature() const { return armature_; }

    // The animation last played on node, when node is an armature of ours; -1 otherwise.
    static int playedAnimationOf(const grove::Node* node);

  private:
    std::string effectName_;
    bool armature_ = false;
    int playedAnimation_ = -1;
};
