#pragma once
// SoftwareQuad: the geometry SDL's software renderer needs done for it before
// it draws a batch well. It works on vertices already in pixels of the
// target (y down), in the engine's Vertex layout (the same layout as
// SDL_Vertex, checked where the renderer converts).
//
// - An upright quad is cut to the output and dropped when outside the clip:
//   SDL would scale a picture reaching past the edge whole first, and work
//   through one that shows nowhere.
// - A quad drawn as two triangles whose picture runs sideways (turned a
//   quarter) gets a centre vertex, since SDL draws such a pair as a plain,
//   unturned copy.
//
// Pure functions of their arguments; safe to call at any time.

#include "engine/render/Renderer.h"

#include <cstddef>
#include <vector>

namespace grove {

// The pixel box around a quad's four corners.
struct QuadBox {
    float x0, x1, y0, y1;
};

// The clip in force on a target, in whole pixels, x0/y0 inclusive, x1/y1 not.
struct PixelBounds {
    int x0, y0, x1, y1;
};

class SoftwareQuad {
  public:
    // Whether two pixel or picture coordinates are the same for drawing.
    static bool same(float a, float b);
    // The box around the four corners v[0..3].
    static QuadBox boxOf(const Vertex* v);
    // Whether every corner of v[0..3] lies on a corner of box: an upright quad.
    static bool cornersOnBox(const Vertex* v, const QuadBox& box);
    // Cuts the quad v[0..3] to the target (targetW x targetH pixels) when it
    // is upright and its picture runs along its edges (upright set then),
    // moving picture coordinates with the edges. False: nothing of it shows
    // (outside clip or the target). A quad that is not upright is left as it
    // is, and true.
    static bool clipToOutput(Vertex* v, int targetW, int targetH, const PixelBounds& clip,
                             bool& upright);
    // indices[firstIndex..] as triangle pairs: each pair that forms one quad
    // with its picture turned sideways is redrawn as four triangles around a
    // centre vertex. The centres are appended to centres; the n-th of them
    // is vertex vertexCount + n (the caller appends them to its vertices).
    static void splitTurnedRectangles(const Vertex* vertices, size_t vertexCount,
                                      std::vector<int>& indices, size_t firstIndex,
                                      std::vector<Vertex>& centres);
};

} // namespace grove
