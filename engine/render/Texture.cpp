#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace grove {

namespace {

// Takes a loaded surface (freed here) to a straight-alpha RGBA picture.
RefPtr<Texture> fromSurface(SDL_Surface* loaded, const std::string& what) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        logWarning("picture " + what + " cannot be converted: " + SDL_GetError());
        return nullptr;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(&pixels[static_cast<size_t>(y) * rgba->w * 4],
                    static_cast<const uint8_t*>(rgba->pixels) +
                        static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    RefPtr<Texture> texture = Texture::createFromPixels(rgba->w, rgba->h, pixels.data());
    SDL_FreeSurface(rgba);
    return texture;
}

} // namespace

RefPtr<Texture> Texture::loadFile(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        logWarning("picture " + path + " cannot be loaded: " + IMG_GetError());
        return nullptr;
    }
    RefPtr<Texture> texture = fromSurface(loaded, path);
    if (texture) texture->path_ = path;
    return texture;
}

RefPtr<Texture> Texture::loadFromMemory(std::string_view bytes, const std::string& what) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        logWarning("picture " + what + " cannot be decoded: " + IMG_GetError());
        return nullptr;
    }
    return fromSurface(loaded, what);
}

RefPtr<Texture> Texture::createFromPixels(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0) return nullptr;
    RefPtr<Texture> texture(new Texture);
    texture->width_ = width;
    texture->height_ = height;
    texture->rgba_.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    return texture;
}

RefPtr<Texture> Texture::createRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    RefPtr<Texture> texture(new Texture);
    texture->width_ = width;
    texture->height_ = height;
    texture->renderTarget_ = true;
    return texture;
}

Texture::~Texture() {
    Renderer::textureDestroyed(this);
}

void Texture::setPixels(const uint8_t* rgba) {
    if (renderTarget_) return;
    std::memcpy(rgba_.data(), rgba, rgba_.size());
    ++version_;
}

} // namespace grove
