/*
 * Holds what the back ends share: the mapping between design points and output pixels, quads built
 * on drawTriangles, screenshots and the list of live renderers. DesignFit::of computes scale and
 * margins, toDesign and toOutput apply them in opposite directions, and drawBackdrop uses them to
 * reach past the design area. Constructor and destructor keep the list current for
 * textureDestroyed.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace grove {

namespace {
// Live renderers, so a dying texture can be dropped from every back end that
// uploaded it. Single-threaded like the rest of the engine. Never destroyed:
// the texture caches may let go of their textures after it at exit.
std::vector<Renderer*>& liveRenderers() {
    static auto* list = new std::vector<Renderer*>;
    return *list;
}
} // namespace

Color4B Image::pixel(int x, int yFromTop) const {
    if (x < 0 || yFromTop < 0 || x >= width || yFromTop >= height) return {0, 0, 0, 0};
    // Four bytes per pixel, rows from the top: in an image 10 wide, (3, 2) starts at byte 92. The
    // cast comes first so the product is not computed in int.
    const uint8_t* p = &rgba[(static_cast<size_t>(yFromTop) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Renderer::Renderer() {
    liveRenderers().push_back(this);
}

Renderer::~Renderer() {
    auto& list = liveRenderers();
    // Without this, textureDestroyed would call into a dead renderer.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// forgetTexture must not create or destroy a renderer, as that would change the list during the
// loop.
void Renderer::textureDestroyed(const Texture* texture) {
    for (Renderer* r : liveRenderers())
        r->forgetTexture(texture);
}

DesignFit DesignFit::of(Size design, int outW, int outH) {
    DesignFit fit;
    // An empty design or output gives the default fit, which avoids a division by zero.
    if (design.width <= 0 || design.height <= 0 || outW <= 0 || outH <= 0) return fit;
    // The smaller ratio lets the whole design fit. A design of 100 x 50 on 400 x 300 pixels gets
    // scale 4, no left margin and 50 pixels above.
    fit.scale =
        std::min(static_cast<float>(outW) / design.width, static_cast<float>(outH) / design.height);
    // Whole pixels, so the picture's edges stay sharp and both margins match.
    fit.leftPx = std::floor((static_cast<float>(outW) - design.width * fit.scale) / 2);
    fit.topPx = std::floor((static_cast<float>(outH) - design.height * fit.scale) / 2);
    return fit;
}

// Design y grows upwards and output y downwards, hence the subtraction from the height. With that
// same fit, pixel (200, 50) is design point (50, 50), on the top edge.
Vec2 DesignFit::toDesign(Size design, float xPx, float yPx) const {
    return {(xPx - leftPx) / scale, design.height - (yPx - topPx) / scale};
}

Vec2 DesignFit::toOutput(Size design, Vec2 point) const {
    return {leftPx + point.x * scale, topPx + (design.height - point.y) * scale};
}

DesignFit Renderer::outputFit() const {
    return DesignFit::of(designSize_, pixelWidth(), pixelHeight());
}

Vec2 Renderer::windowToDesign(float x, float y) const {
    return outputFit().toDesign(designSize_, x, y);
}

void Renderer::drawBackdrop(Texture* texture, Color4B tint) {
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return;
    // The output's corners in design points, then the picture scaled to
    // cover that rectangle.
    const DesignFit fit = outputFit();
    const Vec2 topLeft = fit.toDesign(designSize_, 0, 0);
    const Vec2 bottomRight = fit.toDesign(designSize_, static_cast<float>(pixelWidth()),
                                          static_cast<float>(pixelHeight()));
    const float outW = bottomRight.x - topLeft.x, outH = topLeft.y - bottomRight.y;
    const float picW = static_cast<float>(texture->getPixelsWide());
    const float picH = static_cast<float>(texture->getPixelsHigh());
    // The larger ratio leaves no gap, and the excess is centred. For an area of 100 x 75 points
    // and a picture of 200 x 100, cover is 0.75: the quad is 150 x 75 and overhangs by 25 on the
    // left and right.
    const float cover = std::max(outW / picW, outH / picH);
    const float w = picW * cover, h = picH * cover;
    const float x0 = (topLeft.x + bottomRight.x - w) / 2, y0 = (topLeft.y + bottomRight.y - h) / 2;
    Vertex quad[4];
    quad[0] = {{x0, y0}, tint, {0, 1}};
    quad[1] = {{x0 + w, y0}, tint, {1, 1}};
    quad[2] = {{x0 + w, y0 + h}, tint, {1, 0}};
    quad[3] = {{x0, y0 + h}, tint, {0, 0}};
    drawQuad(texture, quad, BlendMode::None);
}

void Renderer::drawQuad(Texture* texture, const Vertex quad[4], BlendMode mode) {
    // Two triangles share the diagonal from corner 0 to corner 2, so callers must pass the corners
    // in order around the quad.
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(texture, quad, 4, kIndices, 6, mode);
}

void Renderer::fillRect(const Affine& world, const Rect& rect, Color4B color, BlendMode mode) {
    Vertex quad[4];
    const Vec2 corners[4] = {{rect.minX(), rect.minY()},
                             {rect.maxX(), rect.minY()},
                             {rect.maxX(), rect.maxY()},
                             {rect.minX(), rect.maxY()}};
    for (int i = 0; i < 4; ++i) {
        // Each corner is transformed by itself, so a rotated rectangle keeps its shape.
        quad[i].position = world.apply(corners[i]);
        quad[i].color = color;
    }
    drawQuad(nullptr, quad, mode);
}

bool Renderer::savePng(const std::string& path) {
    Image image;
    // A renderer may refuse to give pixels, as PictureSignature does; no file is touched then.
    if (!readPixels(image) || image.width <= 0 || image.height <= 0) {
        logWarning("screenshot " + path + ": the " + name() + " renderer has no pixels to save");
        return false;
    }
    std::string error;
    const bool ok = PngWriter::write(path, image, error);
    // The error already starts with the path.
    if (!ok) logWarning("screenshot " + error);
    return ok;
}

} // namespace grove
