/*
 * Moves a node along curves by supplying a position for each progress value, while the inherited
 * MoveBy::update applies it and folds in outside movement through start_. An action has to be
 * started before its path is evaluated, because starting reads the node's position. Béziers are
 * evaluated relative to that position; splines keep their points as given and add an offset chosen
 * at start.
 */
#include "engine/actions/PathActions.h"

#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

namespace grove {

namespace {
// Weights the four points with the cubic Bernstein polynomials, which sum to 1; at t = 0.5 they
// are 1/8, 3/8, 3/8 and 1/8.
Vec2 cubic(Vec2 p0, Vec2 c1, Vec2 c2, Vec2 p3, float t) {
    float u = 1 - t;
    return p0 * (u * u * u) + c1 * (3 * t * u * u) + c2 * (3 * t * t * u) + p3 * (t * t * t);
}
} // namespace

// --- Bézier -------------------------------------------------------------------

RefPtr<BezierBy> BezierBy::create(float durationSec, const BezierPath& path) {
    return RefPtr<BezierBy>(new BezierBy(durationSec, path));
}

BezierBy::BezierBy(float durationSec, const BezierPath& path)
    : MoveBy(durationSec, path.end), path_(path) {}

Vec2 BezierBy::pathAt(float t) const {
    // Progress past 1 is held at the end point instead of following the cubic beyond it.
    if (t >= 1) return start_ + path_.end;
    return start_ + cubic({0, 0}, path_.control1, path_.control2, path_.end, t);
}

RefPtr<BezierTo> BezierTo::create(float durationSec, const BezierPath& path) {
    return RefPtr<BezierTo>(new BezierTo(durationSec, path));
}

BezierTo::BezierTo(float durationSec, const BezierPath& path)
    : BezierBy(durationSec, path), absolute_(path) {}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // Needs start_ from the base call above. absolute_ stays unchanged, so a restart from
    // elsewhere converts afresh: start (10, 0) and end (50, 0) give a relative end of (40, 0).
    path_ = {absolute_.control1 - start_, absolute_.control2 - start_, absolute_.end - start_};
    delta_ = path_.end;
}

// --- cardinal splines ---------------------------------------------------------

RefPtr<CardinalSplineTo> CardinalSplineTo::create(float durationSec, std::vector<Vec2> points,
                                                  float tension) {
    return RefPtr<CardinalSplineTo>(new CardinalSplineTo(durationSec, std::move(points), tension));
}

CardinalSplineTo::CardinalSplineTo(float durationSec, std::vector<Vec2> points, float tension)
    : MoveBy(durationSec, {}), points_(std::move(points)), tension_(tension) {}

void CardinalSplineTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    origin_ = start_;
    offset_ = {0, 0};
}

// Cubic Hermite blend: h00 and h01 weight the points, h10 and h11 the tangents m1 and m2.
Vec2 CardinalSplineTo::splinePoint(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float tension, float u) {
    float s = (1 - tension) / 2;
    Vec2 m1 = (p2 - p0) * s, m2 = (p3 - p1) * s;
    float u2 = u * u, u3 = u2 * u;
    float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u;
    float h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    return p1 * h00 + m1 * h10 + p2 * h01 + m2 * h11;
}

Vec2 CardinalSplineTo::curveAt(float t) const {
    const int n = static_cast<int>(points_.size());
    // The caller must rule out an empty list. A single point has no segment, and n - 2 below would
    // be -1.
    if (n == 1 || t <= 0) return points_.front();
    if (t >= 1) return points_.back();
    float pos = t * (n - 1);
    // With 5 points, t = 0.625 gives pos 2.5, so segment 2 at u = 0.5. The cap keeps a pos rounded
    // up to n - 1 in the last segment.
    int seg = std::min(static_cast<int>(std::floor(pos)), n - 2);
    float u = pos - seg;
    // The end points stand in for their missing outer neighbours.
    auto at = [&](int i) { return points_[std::clamp(i, 0, n - 1)]; };
    return splinePoint(at(seg - 1), at(seg), at(seg + 1), at(seg + 2), tension_, u);
}

Vec2 CardinalSplineTo::pathAt(float t) const {
    // Without points the node stays put but still follows outside movement, which start_ carries.
    if (points_.empty()) return start_;
    return curveAt(t) + offset_ + (start_ - origin_);
}

RefPtr<CardinalSplineBy> CardinalSplineBy::create(float durationSec, std::vector<Vec2> points,
                                                  float tension) {
    return RefPtr<CardinalSplineBy>(new CardinalSplineBy(durationSec, std::move(points), tension));
}

void CardinalSplineBy::startWithTarget(Node* target) {
    CardinalSplineTo::startWithTarget(target);
    // Must follow the base call, which sets origin_ and zeroes offset_.
    offset_ = origin_;
}

RefPtr<CatmullRomTo> CatmullRomTo::create(float durationSec, std::vector<Vec2> points) {
    return RefPtr<CatmullRomTo>(new CatmullRomTo(durationSec, std::move(points), 0));
}

RefPtr<CatmullRomBy> CatmullRomBy::create(float durationSec, std::vector<Vec2> points) {
    return RefPtr<CatmullRomBy>(new CatmullRomBy(durationSec, std::move(points), 0));
}

} // namespace grove
