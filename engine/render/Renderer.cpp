#include "engine/render/Renderer.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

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
    const uint8_t* p = &rgba[(static_cast<size_t>(yFromTop) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Renderer::Renderer() {
    liveRenderers().push_back(this);
}

Renderer::~Renderer() {
    auto& list = liveRenderers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Renderer::textureDestroyed(const Texture* texture) {
    for (Renderer* r : liveRenderers())
        r->forgetTexture(texture);
}

Vec2 Renderer::windowToDesign(float x, float y) const {
    const float w = static_cast<float>(pixelWidth() > 0 ? pixelWidth() : 1);
    const float h = static_cast<float>(pixelHeight() > 0 ? pixelHeight() : 1);
    return {x * designSize_.width / w, (h - y) * designSize_.height / h};
}

void Renderer::drawQuad(Texture* texture, const Vertex quad[4], BlendMode mode) {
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
        quad[i].position = world.apply(corners[i]);
        quad[i].color = color;
    }
    drawQuad(nullptr, quad, mode);
}

bool Renderer::savePng(const std::string& path) {
    Image image;
    if (!readPixels(image) || image.width <= 0 || image.height <= 0) {
        logWarning("screenshot " + path + ": the " + name() + " renderer has no pixels to save");
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        image.rgba.data(), image.width, image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logWarning("screenshot " + path + ": " + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) logWarning("screenshot " + path + ": " + IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace grove
