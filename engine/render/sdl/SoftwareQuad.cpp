#include "engine/render/sdl/SoftwareQuad.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace grove {

bool SoftwareQuad::same(float a, float b) {
    return std::fabs(a - b) < 1e-4f;
}

QuadBox SoftwareQuad::boxOf(const Vertex* v) {
    QuadBox b{v[0].position.x, v[0].position.x, v[0].position.y, v[0].position.y};
    for (int i = 1; i < 4; ++i) {
        b.x0 = std::min(b.x0, v[i].position.x);
        b.x1 = std::max(b.x1, v[i].position.x);
        b.y0 = std::min(b.y0, v[i].position.y);
        b.y1 = std::max(b.y1, v[i].position.y);
    }
    return b;
}

bool SoftwareQuad::cornersOnBox(const Vertex* v, const QuadBox& b) {
    for (int i = 0; i < 4; ++i) {
        if (!same(v[i].position.x, b.x0) && !same(v[i].position.x, b.x1)) return false;
        if (!same(v[i].position.y, b.y0) && !same(v[i].position.y, b.y1)) return false;
    }
    return true;
}

// The same cut in every frame, so a partial frame matches a whole one.
bool SoftwareQuad::clipToOutput(Vertex* v, int tw, int th, const PixelBounds& clip, bool& upright) {
    upright = false;
    const QuadBox box = boxOf(v);
    const float x0 = box.x0, x1 = box.x1, y0 = box.y0, y1 = box.y1;
    if (!(x1 - x0 > 1e-3f) || !(y1 - y0 > 1e-3f)) return true;
    // Upright: every corner on the box, u following x alone and v y alone.
    float uAt[2] = {0, 0}, vAt[2] = {0, 0};
    bool seenU[2] = {false, false}, seenV[2] = {false, false};
    for (int i = 0; i < 4; ++i) {
        const bool left = same(v[i].position.x, x0), top = same(v[i].position.y, y0);
        if (!left && !same(v[i].position.x, x1)) return true;
        if (!top && !same(v[i].position.y, y1)) return true;
        const int cu = left ? 0 : 1, cv = top ? 0 : 1;
        if (seenU[cu] && !same(uAt[cu], v[i].uv.x)) return true;
        if (seenV[cv] && !same(vAt[cv], v[i].uv.y)) return true;
        uAt[cu] = v[i].uv.x;
        vAt[cv] = v[i].uv.y;
        seenU[cu] = seenV[cv] = true;
    }
    upright = true;
    if (x1 <= static_cast<float>(clip.x0) || x0 >= static_cast<float>(clip.x1) ||
        y1 <= static_cast<float>(clip.y0) || y0 >= static_cast<float>(clip.y1))
        return false;
    const float nx0 = std::max(x0, 0.0f), nx1 = std::min(x1, static_cast<float>(tw));
    const float ny0 = std::max(y0, 0.0f), ny1 = std::min(y1, static_cast<float>(th));
    if (nx0 >= nx1 || ny0 >= ny1) return false;
    if (nx0 == x0 && nx1 == x1 && ny0 == y0 && ny1 == y1) return true;
    auto along = [](float a, float b, float t) { return a + (b - a) * t; };
    const float nu0 = along(uAt[0], uAt[1], (nx0 - x0) / (x1 - x0));
    const float nu1 = along(uAt[0], uAt[1], (nx1 - x0) / (x1 - x0));
    const float nv0 = along(vAt[0], vAt[1], (ny0 - y0) / (y1 - y0));
    const float nv1 = along(vAt[0], vAt[1], (ny1 - y0) / (y1 - y0));
    for (int i = 0; i < 4; ++i) {
        const bool left = same(v[i].position.x, x0), top = same(v[i].position.y, y0);
        v[i].position.x = left ? nx0 : nx1;
        v[i].uv.x = left ? nu0 : nu1;
        v[i].position.y = top ? ny0 : ny1;
        v[i].uv.y = top ? nv0 : nv1;
    }
    return true;
}

void SoftwareQuad::splitTurnedRectangles(const Vertex* vertices, size_t vertexCount,
                                         std::vector<int>& indices, size_t firstIndex,
                                         std::vector<Vertex>& centres) {
    std::vector<int> out;
    bool changed = false;
    size_t i = firstIndex;
    for (; i + 6 <= indices.size(); i += 6) {
        const int* t = &indices[i];
        // The four distinct corners of the pair, if it is one quad.
        int corners[4];
        int n = 0;
        for (int k = 0; k < 6 && n <= 4; ++k) {
            bool seen = false;
            for (int m = 0; m < n; ++m)
                seen = seen || corners[m] == t[k];
            if (!seen) {
                if (n == 4) {
                    n = 5;
                    break;
                }
                corners[n++] = t[k];
            }
        }
        bool turned = false;
        if (n == 4) {
            // Any two corners on one horizontal screen line: if u stays the
            // same along it while v changes, the texture runs sideways.
            for (int a = 0; a < 4 && !turned; ++a) {
                for (int b = a + 1; b < 4 && !turned; ++b) {
                    const Vertex& va = vertices[corners[a]];
                    const Vertex& vb = vertices[corners[b]];
                    if (same(va.position.y, vb.position.y) && !same(va.position.x, vb.position.x) &&
                        same(va.uv.x, vb.uv.x) && !same(va.uv.y, vb.uv.y)) {
                        turned = true;
                    }
                }
            }
        }
        if (!turned) {
            out.insert(out.end(), t, t + 6);
            continue;
        }
        changed = true;
        Vertex centre{};
        float cx = 0, cy = 0, cu = 0, cv = 0;
        int r = 0, g = 0, bl = 0, al = 0;
        for (int c : corners) {
            const Vertex& v = vertices[c];
            cx += v.position.x / 4;
            cy += v.position.y / 4;
            cu += v.uv.x / 4;
            cv += v.uv.y / 4;
            r += v.color.r;
            g += v.color.g;
            bl += v.color.b;
            al += v.color.a;
        }
        centre.position = {cx, cy};
        centre.uv = {cu, cv};
        centre.color = {static_cast<uint8_t>(r / 4), static_cast<uint8_t>(g / 4),
                        static_cast<uint8_t>(bl / 4), static_cast<uint8_t>(al / 4)};
        const int ci = static_cast<int>(vertexCount + centres.size());
        centres.push_back(centre);
        // Each triangle of the pair becomes two around the centre; the
        // triangle's edge that is the quad's diagonal is left out.
        for (int tri = 0; tri < 2; ++tri) {
            for (int e = 0; e < 3; ++e) {
                const int p = t[tri * 3 + e];
                const int q = t[tri * 3 + (e + 1) % 3];
                // The diagonal is the edge shared with the other triangle.
                const int* u = &t[(1 - tri) * 3];
                const bool shared =
                    (p == u[0] || p == u[1] || p == u[2]) && (q == u[0] || q == u[1] || q == u[2]);
                if (shared) continue;
                out.push_back(p);
                out.push_back(q);
                out.push_back(ci);
            }
        }
    }
    if (!changed) return;
    out.insert(out.end(), indices.begin() + static_cast<std::ptrdiff_t>(i), indices.end());
    indices.resize(firstIndex);
    indices.insert(indices.end(), out.begin(), out.end());
}

} // namespace grove
