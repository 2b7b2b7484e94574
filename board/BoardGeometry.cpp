#include "board/BoardGeometry.h"

#include <cmath>

float wholePointDistance(grove::Vec2 a, grove::Vec2 b) {
    // Whole points as the rule has it, squared in 64 bits: a point far off
    // the board must give a far distance, not an overflow.
    const long long dx = static_cast<long long>(a.x) - static_cast<long long>(b.x);
    const long long dy = static_cast<long long>(a.y) - static_cast<long long>(b.y);
    return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

int angleDegrees(float dy, float dx) {
    const float radians =
        static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
    return static_cast<int>(radians * 180 / 3.14);
}
