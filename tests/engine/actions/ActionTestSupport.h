/*
 * Runs one scene with a single child node under a Director and steps it by fixed fractions of a
 * second, so tests can work out positions from frame counts.
 */
#pragma once
// A running scene and a frame clock for action tests.

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

namespace grove::testing {

struct ActionFixture : ::testing::Test {
    Director director;
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Node> node = Node::create();
    ActionFixture() {
        director.runWithScene(scene);
        scene->addChild(node);
    }
    void frames(int n, int fps = 60) {
        for (int i = 0; i < n; ++i)
            director.mainLoopStep(1.0f / fps);
    }
};

// Pass a tolerance of 0 where the landing must be exact.
inline void expectAt(const Node& n, float x, float y, float tol = 1e-3f) {
    EXPECT_NEAR(n.getPositionX(), x, tol);
    EXPECT_NEAR(n.getPositionY(), y, tol);
}

} // namespace grove::testing
