#include "engine/render/sdl/SdlCpuEraser.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace grove {

namespace {
// The format the renderer's own targets use.
constexpr Uint32 kTargetFormat = SDL_PIXELFORMAT_ARGB8888;
} // namespace

void SdlCpuEraser::erase(SDL_Renderer* sdl, SDL_Texture* target, int tw, int th,
                         const std::function<void()>& restoreClip, SDL_Texture* texture,
                         const SDL_Vertex* vertices, int vertexCount, const int* indices,
                         int indexCount) {
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] < 0 || indices[i] >= vertexCount) return;
    }
    float minX = vertices[0].position.x, maxX = minX;
    float minY = vertices[0].position.y, maxY = minY;
    for (int i = 1; i < vertexCount; ++i) {
        minX = std::min(minX, vertices[i].position.x);
        maxX = std::max(maxX, vertices[i].position.x);
        minY = std::min(minY, vertices[i].position.y);
        maxY = std::max(maxY, vertices[i].position.y);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int x1 = std::min(tw, static_cast<int>(std::ceil(maxX)));
    const int y1 = std::min(th, static_cast<int>(std::ceil(maxY)));
    if (x1 <= x0 || y1 <= y0) return;
    const SDL_Rect box{x0, y0, x1 - x0, y1 - y0};

    if (!scratch_ || scratchW_ < tw || scratchH_ < th) {
        if (scratch_) SDL_DestroyTexture(scratch_);
        scratchW_ = std::max(tw, scratchW_);
        scratchH_ = std::max(th, scratchH_);
        scratch_ =
            SDL_CreateTexture(sdl, kTargetFormat, SDL_TEXTUREACCESS_TARGET, scratchW_, scratchH_);
        if (!scratch_) return;
    }
    if (!patch_ || patchW_ < box.w || patchH_ < box.h) {
        if (patch_) SDL_DestroyTexture(patch_);
        patchW_ = std::max(box.w, patchW_);
        patchH_ = std::max(box.h, patchH_);
        patch_ = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                   patchW_, patchH_);
        if (!patch_) return;
    }

    // Coverage of the source alone.
    SDL_SetRenderTarget(sdl, scratch_);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
    SDL_RenderFillRect(sdl, &box);
    if (texture)
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    else
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(sdl, texture, vertices, vertexCount, indices, indexCount);
    const size_t bytes = static_cast<size_t>(box.w) * box.h * 4;
    srcPixels_.resize(bytes);
    dstPixels_.resize(bytes);
    SDL_RenderReadPixels(sdl, &box, SDL_PIXELFORMAT_RGBA32, srcPixels_.data(), box.w * 4);

    SDL_SetRenderTarget(sdl, target);
    restoreClip();
    SDL_RenderReadPixels(sdl, &box, SDL_PIXELFORMAT_RGBA32, dstPixels_.data(), box.w * 4);
    for (size_t p = 0; p < bytes; p += 4) {
        const unsigned keep = 255u - srcPixels_[p + 3];
        for (size_t c = 0; c < 4; ++c) {
            dstPixels_[p + c] = static_cast<uint8_t>((dstPixels_[p + c] * keep + 127u) / 255u);
        }
    }
    const SDL_Rect patchRect{0, 0, box.w, box.h};
    SDL_UpdateTexture(patch_, &patchRect, dstPixels_.data(), box.w * 4);
    SDL_SetTextureBlendMode(patch_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdl, patch_, &patchRect, &box);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
}

void SdlCpuEraser::release() {
    if (scratch_) SDL_DestroyTexture(scratch_);
    if (patch_) SDL_DestroyTexture(patch_);
    scratch_ = patch_ = nullptr;
}

} // namespace grove
