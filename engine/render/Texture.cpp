#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace grove {

RefPtr<Texture> Texture::loadFile(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        logWarning("picture " + path + " cannot be loaded: " + IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        logWarning("picture " + path + " cannot be converted: " + SDL_GetError());
        return nullptr;
    }
    RefPtr<Texture> texture(new Texture);
    texture->width_ = rgba->w;
    texture->height_ = rgba->h;
    texture->path_ = path;
    texture->rgba_.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(&texture->rgba_[static_cast<size_t>(y) * rgba->w * 4],
                    static_cast<const uint8_t*>(rgba->pixels) +
                        static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return texture;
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
