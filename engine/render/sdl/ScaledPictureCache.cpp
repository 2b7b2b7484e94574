#include "engine/render/sdl/ScaledPictureCache.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace grove {

SDL_Texture* ScaledPictureCache::get(SDL_Renderer* renderer, SDL_Texture* source, int x, int y,
                                     int w, int h, int widthPx, int heightPx, bool mirrorX,
                                     bool mirrorY, uint64_t frame) {
    if (!renderer || !source || w <= 0 || h <= 0 || widthPx <= 0 || heightPx <= 0) return nullptr;
    const Key key{source, x, y, w, h, widthPx, heightPx, mirrorX, mirrorY};
    auto it = copies_.find(key);
    if (it == copies_.end()) {
        SDL_Texture* made =
            makeCopy(renderer, source, x, y, w, h, widthPx, heightPx, mirrorX, mirrorY);
        // A failure is not remembered: the next call with the same key tries again.
        if (!made) return nullptr;
        Copy copy;
        copy.texture = made;
        // Four bytes a pixel: a 100 by 50 copy counts as 20000.
        copy.bytes = static_cast<size_t>(widthPx) * static_cast<size_t>(heightPx) * 4;
        copy.firstUsedFrame = frame;
        bytes_ += copy.bytes;
        it = copies_.emplace(key, copy).first;
    }
    it->second.lastUsedFrame = frame;
    return it->second.texture;
}

SDL_Texture* ScaledPictureCache::makeCopy(SDL_Renderer* renderer, SDL_Texture* source, int x, int y,
                                          int w, int h, int widthPx, int heightPx, bool mirrorX,
                                          bool mirrorY) {
    Uint32 format = 0;
    int access = 0, sourceW = 0, sourceH = 0;
    if (SDL_QueryTexture(source, &format, &access, &sourceW, &sourceH) != 0) return nullptr;
    // SDL locks only streaming textures, and the locked pixels are wrapped as RGBA32 below, so
    // another format would have its channels misread.
    if (format != SDL_PIXELFORMAT_RGBA32 || access != SDL_TEXTUREACCESS_STREAMING) return nullptr;
    // The area must lie wholly inside the source: x 60 with w 8 is refused for a width of 64.
    if (x < 0 || y < 0 || x + w > sourceW || y + h > sourceH) return nullptr;

    SDL_Surface* scaled =
        SDL_CreateRGBSurfaceWithFormat(0, widthPx, heightPx, 32, SDL_PIXELFORMAT_RGBA32);
    if (!scaled) return nullptr;
    const SDL_Rect area{x, y, w, h};
    void* pixels = nullptr;
    int pitch = 0;
    bool ok = false;
    // The software renderer hands out the texture's own pixels here; they are
    // only read.
    if (SDL_LockTexture(source, &area, &pixels, &pitch) == 0) {
        // This surface borrows the locked memory instead of copying it, so it has to be freed
        // before the unlock.
        SDL_Surface* part =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_RGBA32);
        if (part) {
            ok = SDL_SoftStretchLinear(part, nullptr, scaled, nullptr) == 0;
            SDL_FreeSurface(part);
        }
        SDL_UnlockTexture(source);
    }
    if (ok && (mirrorX || mirrorY)) {
        auto* rows = static_cast<uint8_t*>(scaled->pixels);
        if (mirrorX) {
            for (int r = 0; r < heightPx; ++r) {
                auto* row =
                    reinterpret_cast<uint32_t*>(rows + static_cast<size_t>(r) * scaled->pitch);
                // Reverses whole 32-bit pixels, which leaves the channel order within each one
                // intact.
                std::reverse(row, row + widthPx);
            }
        }
        if (mirrorY) {
            std::vector<uint8_t> swap(static_cast<size_t>(widthPx) * 4);
            // Swaps rows from the outside in: of 5 rows, 0 trades with 4 and 1 with 3, while row 2
            // stays.
            for (int top = 0, bottom = heightPx - 1; top < bottom; ++top, --bottom) {
                uint8_t* a = rows + static_cast<size_t>(top) * scaled->pitch;
                uint8_t* b = rows + static_cast<size_t>(bottom) * scaled->pitch;
                std::copy(a, a + swap.size(), swap.data());
                std::copy(b, b + swap.size(), a);
                std::copy(swap.begin(), swap.end(), b);
            }
        }
    }
    SDL_Texture* copy = nullptr;
    if (ok) {
        copy = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 widthPx, heightPx);
    }
    if (copy) {
        void* out = nullptr;
        int outPitch = 0;
        if (SDL_LockTexture(copy, nullptr, &out, &outPitch) == 0 &&
            SDL_ConvertPixels(widthPx, heightPx, SDL_PIXELFORMAT_RGBA32, scaled->pixels,
                              scaled->pitch, SDL_PIXELFORMAT_ARGB8888, out, outPitch) == 0) {
            SDL_UnlockTexture(copy);
        } else {
            SDL_DestroyTexture(copy);
            copy = nullptr;
        }
    }
    SDL_FreeSurface(scaled);
    return copy;
}

void ScaledPictureCache::forget(SDL_Texture* source) {
    // Keys sort by source first, and the other fields here are the lowest values possible, so this
    // finds the source's first copy and the rest follow it. Copies left behind could be matched by
    // a later texture created at the same address.
    auto it = copies_.lower_bound(
        Key{source, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, false, false});
    while (it != copies_.end() && std::get<0>(it->first) == source) {
        SDL_DestroyTexture(it->second.texture);
        bytes_ -= it->second.bytes;
        it = copies_.erase(it);
    }
}

void ScaledPictureCache::trim(uint64_t frame, uint64_t idleFrames, size_t budgetBytes) {
    std::vector<std::pair<uint64_t, Key>> byAge;
    // A copy used in a single frame and skipped by the next few is what a
    // size animation leaves behind.
    constexpr uint64_t kOneFrameIdle = 3;
    for (auto it = copies_.begin(); it != copies_.end();) {
        const Copy& c = it->second;
        const uint64_t idle = frame - c.lastUsedFrame;
        if (idle >= idleFrames || (c.firstUsedFrame == c.lastUsedFrame && idle >= kOneFrameIdle)) {
            SDL_DestroyTexture(it->second.texture);
            bytes_ -= it->second.bytes;
            it = copies_.erase(it);
        } else {
            // What the frame just drawn used stays: dropped, it would be made
            // again in the next frame, and again.
            if (bytes_ > budgetBytes && c.lastUsedFrame != frame)
                byAge.emplace_back(c.lastUsedFrame, it->first);
            ++it;
        }
    }
    if (bytes_ <= budgetBytes) return;
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [lastUsed, key] : byAge) {
        if (bytes_ <= budgetBytes) break;
        auto it = copies_.find(key);
        SDL_DestroyTexture(it->second.texture);
        bytes_ -= it->second.bytes;
        copies_.erase(it);
    }
}

void ScaledPictureCache::clear() {
    for (auto& [key, copy] : copies_)
        SDL_DestroyTexture(copy.texture);
    copies_.clear();
    bytes_ = 0;
}

} // namespace grove
