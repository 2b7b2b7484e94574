#pragma once
// BoardGeometry: the board's two measures of points, kept exactly as the
// rules compute them (whole points, 3.14 for pi) so that reach and angles
// match what players know. Pure functions.

#include "engine/core/Geometry.h"

// Distance between a and b in points, the coordinates cut to whole points
// first (the finger's reach is measured so).
float wholePointDistance(grove::Vec2 a, grove::Vec2 b);
// The angle of (dx, dy) in whole degrees, with pi taken as 3.14.
int angleDegrees(float dy, float dx);
