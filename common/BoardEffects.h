#pragma once
// BoardEffects: how the board makes its skeletal animations and particle
// effects. Every board effect is asked for by name here; the animation set of
// that name is registered on first use, so a board built without the logo
// screen (the harness, a tester's level) shows its animations too. A name the
// engine cannot show still gives a valid node that shows nothing.

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/render/Armature.h"

#include <string>

class BoardEffects {
  public:
    // In calm mode (grove::ReducedMotion) a particle effect keeps this share
    // of its particles (at least one): the burst still shows, gently.
    static constexpr int kCalmParticleDivisor = 4;

    // A skeletal animation of that name, playing nothing yet. Never null.
    static grove::RefPtr<grove::Armature> createArmature(const std::string& name);
    // A particle effect from that description file. autoRemove: the effect
    // removes itself once its particles are gone.
    static grove::RefPtr<grove::Node> createParticle(const std::string& file, bool autoRemove);

    // Plays animation index of an armature (anything else: nothing).
    // removeAfterSec > 0: the node removes itself that long after (one-shot
    // effects that nothing else removes).
    static void play(grove::Node* armature, int index, float removeAfterSec = 0);
    // Calm mode's form of play: animation index held still at its pose atSec,
    // faded in and out over removeAfterSec (seconds), then removed. For effects
    // whose pops and bursts of light would flash; what they say still shows.
    static void showStill(grove::Node* armature, int index, float atSec, float removeAfterSec);
    // The animation last played on node, when it is an armature; -1 otherwise.
    static int playedAnimationOf(const grove::Node* node);
    // The armature's name, or "" when node is not an armature.
    static std::string armatureNameOf(const grove::Node* node);
};
