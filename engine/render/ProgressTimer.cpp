/*
 * Works out which part of a sprite's content a percentage uncovers and draws it with the sprite's
 * texture. shownPolygon builds the shape in the unit square, a rectangle for Bar or a pie for
 * Radial, and scales it to the content size. draw treats that shape as a fan around its first
 * point, clips each triangle to the sprite's quad and works out texture coordinates for the
 * corners that result. The setters clamp their values first, so the geometry can count on a
 * midpoint inside the unit square.
 */
#include "engine/render/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace grove {

namespace {

using Polygon = std::vector<Vec2>;

// Clips a convex polygon to one side of an axis-aligned line.
Polygon clipAxis(const Polygon& in, bool xAxis, float bound, bool keepAbove) {
    // Walks the edges in order, keeping corners on the wanted side and adding a point where an
    // edge crosses the line, so the corners stay in order. A corner exactly on the line is kept.
    Polygon out;
    if (in.empty()) return out;
    auto inside = [&](Vec2 p) {
        const float v = xAxis ? p.x : p.y;
        return keepAbove ? v >= bound : v <= bound;
    };
    for (size_t i = 0; i < in.size(); ++i) {
        const Vec2 a = in[i];
        const Vec2 b = in[(i + 1) % in.size()];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out.push_back(a);
        if (ia != ib) {
            const float va = xAxis ? a.x : a.y;
            const float vb = xAxis ? b.x : b.y;
            // The ends lie on different sides, so va and vb differ and the division is defined.
            // From 2 to 6 with the bound at 3, t is 0.25.
            const float t = (bound - va) / (vb - va);
            out.push_back(a + (b - a) * t);
        }
    }
    return out;
}

// Each pass works on the result of the one before and can add one corner, so a triangle may come
// out with up to seven. An empty polygon stays empty.
Polygon clipToRect(Polygon poly, float x0, float y0, float x1, float y1) {
    poly = clipAxis(poly, true, x0, true);
    poly = clipAxis(poly, true, x1, false);
    poly = clipAxis(poly, false, y0, true);
    poly = clipAxis(poly, false, y1, false);
    return poly;
}

// Where the ray from m in direction d leaves the unit square.
Vec2 exitPoint(Vec2 m, Vec2 d) {
    // The nearest side ahead wins. A direction component close to zero is left out, as dividing by
    // it would be useless. From (0.5, 0.5) straight up, t is 0.5 and the exit is (0.5, 1).
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - m.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -m.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - m.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -m.y / d.y);
    return m + d * t;
}

} // namespace

RefPtr<ProgressTimer> ProgressTimer::create(Sprite* sprite) {
    RefPtr<ProgressTimer> timer = makeRef<ProgressTimer>();
    timer->setSprite(sprite);
    return timer;
}

ProgressTimer::ProgressTimer() {
    setAnchorPoint({0.5f, 0.5f});
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite_.get() != sprite) markChanged();
    sprite_ = sprite;
    // This runs for the same sprite too, so setting it again takes over a size that has changed
    // since.
    setContentSize(sprite ? sprite->getContentSize() : Size{});
}

void ProgressTimer::setPercentage(float percent) {
    changeTo(percentage_, std::clamp(percent, 0.f, 100.f));
}

void ProgressTimer::setMidpoint(Vec2 m) {
    changeTo(midpoint_, Vec2{std::clamp(m.x, 0.f, 1.f), std::clamp(m.y, 0.f, 1.f)});
}

void ProgressTimer::setBarChangeRate(Vec2 r) {
    changeTo(barChangeRate_, Vec2{std::clamp(r.x, 0.f, 1.f), std::clamp(r.y, 0.f, 1.f)});
}

std::vector<Vec2> ProgressTimer::shownPolygon() const {
    const float alpha = percentage_ / 100.f;
    // Bar needs this early exit: with rates (0, 0) the formula below shows the whole picture at
    // any percentage.
    if (alpha <= 0) return {};
    Polygon unit;
    if (type_ == Type::Bar) {
        // An axis with rate r shows the fraction (1 - r) + r * alpha of itself,
        // spread from the midpoint in proportion to the room on each side.
        const float fx = (1 - barChangeRate_.x) + barChangeRate_.x * alpha;
        const float fy = (1 - barChangeRate_.y) + barChangeRate_.y * alpha;
        // With the midpoint at 0.25 and fx at 0.5, x runs from 0.125 to 0.625: half the width,
        // with a quarter of it on the left of the midpoint.
        const float x0 = midpoint_.x - midpoint_.x * fx;
        const float x1 = midpoint_.x + (1 - midpoint_.x) * fx;
        const float y0 = midpoint_.y - midpoint_.y * fy;
        const float y1 = midpoint_.y + (1 - midpoint_.y) * fy;
        unit = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    } else if (alpha >= 1) {
        unit = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    } else {
        const float sweep = alpha * 2 * std::numbers::pi_v<float>;
        const float side = reverse_ ? -1.f : 1.f;
        // Sine gives x and cosine gives y, so angle 0 points straight up; side mirrors x for the
        // reversed sweep. angleOf swaps the atan2 arguments to match and shifts negative angles
        // into the range up to a full turn.
        auto direction = [&](float angle) { return Vec2{side * std::sin(angle), std::cos(angle)}; };
        // Angle of a point from twelve o'clock in the sweep direction.
        auto angleOf = [&](Vec2 p) {
            const Vec2 d = p - midpoint_;
            float a = std::atan2(side * d.x, d.y);
            if (a < 0) a += 2 * std::numbers::pi_v<float>;
            return a;
        };
        // The outline is the midpoint, the exit at twelve o'clock, the corners passed on the way
        // and the exit at the sweep angle. At 50% around the centre that is (0.5, 0.5), (0.5, 1),
        // (1, 1), (1, 0), (0.5, 0).
        unit.push_back(midpoint_);
        unit.push_back(exitPoint(midpoint_, direction(0)));
        std::vector<std::pair<float, Vec2>> corners;
        for (Vec2 c : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
            // A corner that is itself the midpoint has no direction from it.
            if (c == midpoint_) continue;
            const float a = angleOf(c);
            // The comparisons are strict because a corner at either end of the sweep is already in
            // the outline as an exit point.
            if (a > 0 && a < sweep) corners.push_back({a, c});
        }
        // The corners were gathered in a fixed order; the fan needs them in sweep order, or its
        // triangles would overlap.
        std::sort(corners.begin(), corners.end(),
                  [](const auto& l, const auto& r) { return l.first < r.first; });
        for (const auto& [a, c] : corners)
            unit.push_back(c);
        unit.push_back(exitPoint(midpoint_, direction(sweep)));
        // A fan that is not convex (sweep past half) still triangulates from
        // the midpoint, which is what draw does; no clipping needed for it.
    }
    const Size size = getContentSize();
    for (Vec2& p : unit)
        p = {p.x * size.width, p.y * size.height};
    return unit;
}

void ProgressTimer::draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity) {
    if (!sprite_ || !sprite_->getTexture()) return;
    Polygon poly = shownPolygon();
    if (poly.size() < 3) return;
    const Sprite::Quad quad = sprite_->getLocalQuad();
    const float qx0 = quad.position[0].x, qy0 = quad.position[0].y;
    const float qx1 = quad.position[2].x, qy1 = quad.position[2].y;
    const float qw = qx1 - qx0, qh = qy1 - qy0;
    // Both sizes are divisors in vertexAt.
    if (qw <= 0 || qh <= 0) return;

    const Color3B c = sprite_->getColor();
    const Color4B colour{c.r, c.g, c.b,
                         static_cast<uint8_t>(displayedOpacity * sprite_->getOpacity() / 255)};
    auto vertexAt = [&](Vec2 p) {
        // Texture coordinates vary linearly over the (axis-aligned) quad.
        const float s = (p.x - qx0) / qw;
        const float t = (p.y - qy0) / qh;
        // Both steps are whole vectors, so a frame that lies turned in the texture is mapped
        // correctly too.
        const Vec2 uv = quad.uv[0] + (quad.uv[1] - quad.uv[0]) * s + (quad.uv[3] - quad.uv[0]) * t;
        return Vertex{world.apply(p), colour, uv};
    };

    vertices_.clear();
    indices_.clear();
    // A trimmed frame covers only part of the content: clip each fan
    // triangle (always convex) to it.
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        const Polygon tri = clipToRect({poly[0], poly[i], poly[i + 1]}, qx0, qy0, qx1, qy1);
        if (tri.size() < 3) continue;
        const int base = static_cast<int>(vertices_.size());
        for (Vec2 p : tri)
            vertices_.push_back(vertexAt(p));
        // Indices count from the start of this piece in the shared buffer: a four-cornered piece
        // at base 3 gives 3, 4, 5 and 3, 5, 6.
        for (size_t k = 1; k + 1 < tri.size(); ++k) {
            indices_.push_back(base);
            indices_.push_back(base + static_cast<int>(k));
            indices_.push_back(base + static_cast<int>(k) + 1);
        }
    }
    // Nothing is left when the shown part lies wholly in the trimmed margin.
    if (indices_.empty()) return;
    renderer.drawTriangles(sprite_->getTexture(), vertices_.data(),
                           static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()), sprite_->getBlendMode());
}

} // namespace grove
