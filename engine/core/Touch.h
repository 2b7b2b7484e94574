#pragma once
// One finger on the screen, in design points (origin bottom left). The touch
// dispatcher fills previousLocation and startLocation from what it has seen of
// the same id, so runners only need to give id and location.

#include "engine/core/Geometry.h"

namespace grove {

struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;

    // A touch as runners report it: which finger and where.
    static Touch at(int id, Vec2 location) {
        Touch t;
        t.id = id;
        t.location = t.previousLocation = t.startLocation = location;
        return t;
    }

    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    Vec2 getStartLocation() const { return startLocation; }
    // Movement since the previous event of this finger.
    Vec2 getDelta() const { return location - previousLocation; }
};

} // namespace grove
