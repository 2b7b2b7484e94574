#include "engine/render/sdl/SdlTextureStore.h"

#include "engine/core/Log.h"
#include "engine/render/sdl/ScaledPictureCache.h"

#include <SDL.h>

#include <string>
#include <utility>

namespace grove {

namespace {

// Target textures use the format both the GL and the software renderer keep.
constexpr Uint32 kTargetFormat = SDL_PIXELFORMAT_ARGB8888;

SDL_ScaleMode sdlScaleMode(Texture::Filter filter) {
    return filter == Texture::Filter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
}

} // namespace

void SdlTextureStore::attach(SDL_Renderer* sdl, bool windowPictures, bool streaming,
                             BeforeChange beforeChange) {
    sdl_ = sdl;
    windowPictures_ = windowPictures;
    streaming_ = streaming;
    beforeChange_ = std::move(beforeChange);
}

SDL_Texture* SdlTextureStore::textureFor(Texture* texture, uint64_t screen) {
    if (!texture) return nullptr;
    auto it = uploaded_.find(texture);
    if (it != uploaded_.end() && it->second.filter != texture->getFilter()) {
        if (beforeChange_) beforeChange_(it->second.sdlTexture);
        it->second.filter = texture->getFilter();
        SDL_SetTextureScaleMode(it->second.sdlTexture, sdlScaleMode(it->second.filter));
    }
    if (texture->isRenderTarget()) {
        if (it != uploaded_.end()) return it->second.sdlTexture;
        SDL_Texture* t = SDL_CreateTexture(sdl_, kTargetFormat, SDL_TEXTUREACCESS_TARGET,
                                           texture->getPixelsWide(), texture->getPixelsHigh());
        if (!t) {
            logOnce("render.target-create",
                    std::string("render target cannot be made: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureScaleMode(t, sdlScaleMode(texture->getFilter()));
        // A new target starts transparent.
        SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
        SDL_SetRenderTarget(sdl_, t);
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
        SDL_RenderClear(sdl_);
        SDL_SetRenderTarget(sdl_, previous);
        uploaded_[texture] = {t, 0, screen, texture->getFilter()};
        return t;
    }
    if (it != uploaded_.end() && it->second.version == texture->getVersion()) {
        it->second.lastDrawnScreen = screen;
        return it->second.sdlTexture;
    }
    SDL_Texture* t = it != uploaded_.end() ? it->second.sdlTexture : nullptr;
    if (t) scaledCopies_.forget(t); // the picture changed
    if (!t) {
        t = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32,
                              streaming_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                              texture->getPixelsWide(), texture->getPixelsHigh());
        if (!t) {
            logOnce("render.upload:" + texture->getPath(),
                    "picture " + texture->getPath() + " cannot be uploaded: " + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureScaleMode(t, sdlScaleMode(texture->getFilter()));
    }
    void* devicePixels = nullptr;
    int devicePitch = 0;
    if (windowPictures_ && streaming_ &&
        SDL_LockTexture(t, nullptr, &devicePixels, &devicePitch) == 0) {
        // A software window's texture memory is the picture itself: decoded
        // straight into it, it never exists twice (a failed decoding, logged,
        // leaves it transparent).
        texture->decodeTo(static_cast<uint8_t*>(devicePixels), devicePitch);
        SDL_UnlockTexture(t);
        texture->releasePixels();
    } else if (windowPictures_) {
        // A window keeps its pictures on the device; a copy in memory would
        // only wait for a device reset, so none is kept (a picture not yet
        // decoded goes from its file straight to the device).
        const bool decoded = texture->withPixels(
            [t](const uint8_t* rgba, int pitch) { SDL_UpdateTexture(t, nullptr, rgba, pitch); });
        // A file that no longer decodes (logged) is drawn transparent, not as
        // whatever the new device texture held.
        if (!decoded)
            SDL_UpdateTexture(t, nullptr, texture->getPixels().data(),
                              texture->getPixelsWide() * 4);
        texture->releasePixels();
    } else {
        // Offscreen (the harness) keeps them, for shots and tests.
        SDL_UpdateTexture(t, nullptr, texture->getPixels().data(), texture->getPixelsWide() * 4);
    }
    uploaded_[texture] = {t, texture->getVersion(), screen, texture->getFilter()};
    return t;
}

void SdlTextureStore::dropUnusedBefore(uint64_t screen) {
    if (!windowPictures_) return;
    for (auto it = uploaded_.begin(); it != uploaded_.end();) {
        const Texture* texture = it->first;
        // Only the cache holds it (no sprite, frame or font can draw it without
        // asking the cache again) and its file can give it back.
        const bool unused = !texture->isRenderTarget() && texture->getReferenceCount() == 1 &&
                            texture->pixelsInFile() && it->second.lastDrawnScreen < screen;
        if (unused) {
            if (beforeChange_) beforeChange_(it->second.sdlTexture);
            scaledCopies_.forget(it->second.sdlTexture);
            SDL_DestroyTexture(it->second.sdlTexture);
            it = uploaded_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlTextureStore::forget(const Texture* texture) {
    auto it = uploaded_.find(texture);
    if (it == uploaded_.end()) return;
    if (beforeChange_) beforeChange_(it->second.sdlTexture);
    scaledCopies_.forget(it->second.sdlTexture);
    SDL_DestroyTexture(it->second.sdlTexture);
    uploaded_.erase(it);
}

void SdlTextureStore::clear() {
    for (auto& [texture, up] : uploaded_) {
        if (up.sdlTexture) SDL_DestroyTexture(up.sdlTexture);
    }
    uploaded_.clear();
}

} // namespace grove
