/*
 * Checks that the inverse of a rotated, unevenly scaled and moved Affine brings a point back, and
 * that a Rect counts its far corner as inside.
 */
#include "engine/core/Geometry.h"

#include <gtest/gtest.h>

using namespace grove;

TEST(Affine, InverseUndoesARotatedScaledTranslation) {
    Affine rot{0, -1, 1, 0, 0, 0}; // 90 degrees clockwise, y up
    Affine t{2, 0, 0, 3, 10, 20};
    Affine m = t * rot;
    Vec2 p{5, 7};
    Vec2 back = m.inverse().apply(m.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
}

TEST(Rect, EdgesCountAsInside) {
    Rect r{0, 0, 10, 10};
    EXPECT_TRUE(r.containsPoint({10, 10}));
    EXPECT_FALSE(r.containsPoint({10.01f, 5}));
}
