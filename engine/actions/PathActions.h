#pragma once
// Movement along curves. Like MoveBy, these add their motion to any other
// movement of the node. "By" paths are relative to the position at start,
// "To" paths are absolute; all end exactly on their last point.

#include "engine/actions/TransformActions.h"

#include <vector>

namespace grove {

// Cubic Bézier from the start position through control points to end.
struct BezierPath {
    Vec2 control1;
    Vec2 control2;
    Vec2 end;
};

class BezierBy : public MoveBy {
  public:
    static RefPtr<BezierBy> create(float durationSec, const BezierPath& path);

  protected:
    BezierBy(float durationSec, const BezierPath& path);
    Vec2 pathAt(float t) const override;
    BezierPath path_; // relative to the start
};

class BezierTo : public BezierBy {
  public:
    static RefPtr<BezierTo> create(float durationSec, const BezierPath& path);
    void startWithTarget(Node* target) override;

  protected:
    BezierTo(float durationSec, const BezierPath& path);
    BezierPath absolute_;
};

// Cardinal spline through points, each segment taking an equal share of the
// time. The tangent at a point is (1 - tension) / 2 times the chord between
// its neighbours: tension 0 is the Catmull-Rom curve, 1 stops at every point.
// To: the points are absolute (the node goes to points[0] on the first step).
// By: the points are relative to the position at start.
class CardinalSplineTo : public MoveBy {
  public:
    static RefPtr<CardinalSplineTo> create(float durationSec, std::vector<Vec2> points,
                                           float tension);
    void startWithTarget(Node* target) override;

    // Point on the spline through p0..p3 between p1 (u = 0) and p2 (u = 1).
    static Vec2 splinePoint(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float tension, float u);

  protected:
    CardinalSplineTo(float durationSec, std::vector<Vec2> points, float tension);
    Vec2 pathAt(float t) const override;
    // Path point in the points' own frame.
    Vec2 curveAt(float t) const;
    std::vector<Vec2> points_;
    float tension_;
    Vec2 offset_; // added to the points (By: the start position)
    Vec2 origin_; // start_ when the action began; start_ - origin_ is outside motion
};

class CardinalSplineBy : public CardinalSplineTo {
  public:
    static RefPtr<CardinalSplineBy> create(float durationSec, std::vector<Vec2> points,
                                           float tension);
    void startWithTarget(Node* target) override;

  protected:
    using CardinalSplineTo::CardinalSplineTo;
};

// Cardinal splines with tension 0: the Catmull-Rom curve.
class CatmullRomTo : public CardinalSplineTo {
  public:
    static RefPtr<CatmullRomTo> create(float durationSec, std::vector<Vec2> points);

  protected:
    using CardinalSplineTo::CardinalSplineTo;
};

class CatmullRomBy : public CardinalSplineBy {
  public:
    static RefPtr<CatmullRomBy> create(float durationSec, std::vector<Vec2> points);

  protected:
    using CardinalSplineBy::CardinalSplineBy;
};

} // namespace grove
