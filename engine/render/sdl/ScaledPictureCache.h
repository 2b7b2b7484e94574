#pragma once
// ScaledPictureCache: for SDL's software renderer, copies of pictures (or of a
// part of one, such as a sheet frame) already scaled, smoothly, to the pixel
// size they are drawn at. Drawing such a copy is a plain 1:1 copy, several
// times cheaper than SDL filling the two triangles pixel by pixel or scaling
// the picture anew in every frame; and since the copy is the same in every
// frame, a frame that redraws only a part of the window gives the very pixels
// a whole one does (SDL's own scaled copy rounds its source to the clip).
//
// Sources must be streaming textures of the renderer in SDL_PIXELFORMAT_RGBA32
// (their pixels are read through SDL_LockTexture); copies are ARGB8888, the
// format of the software renderer's surface. The cache owns its copies; a
// copy stays valid until the next trim(), forget() or clear().

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;

namespace grove {

class ScaledPictureCache {
  public:
    ScaledPictureCache() = default;
    ~ScaledPictureCache() { clear(); }
    ScaledPictureCache(const ScaledPictureCache&) = delete;
    ScaledPictureCache& operator=(const ScaledPictureCache&) = delete;

    // Source pixels (x, y, w, h, in texels of source) scaled to widthPx x
    // heightPx, mirrored as asked. Null when a copy cannot be made (the
    // source is not lockable, the sizes are empty); the caller draws another
    // way. frame: the caller's frame counter, for trim().
    SDL_Texture* get(SDL_Renderer* renderer, SDL_Texture* source, int x, int y, int w, int h,
                     int widthPx, int heightPx, bool mirrorX, bool mirrorY, uint64_t frame);
    // Drops every copy made from source (it changed or is going away).
    void forget(SDL_Texture* source);
    // Drops copies not used for idleFrames frames, and sooner those used in
    // one frame only (an animation's sizes, not to be shown again), then the
    // least recently used ones until the copies hold at most budgetBytes;
    // never those used in frame itself (the budget bends to what one frame
    // draws rather than make its copies anew every frame).
    void trim(uint64_t frame, uint64_t idleFrames, size_t budgetBytes);
    // Drops every copy (before the renderer they belong to goes).
    void clear();

    size_t bytes() const { return bytes_; }
    size_t size() const { return copies_.size(); }

  private:
    using Key = std::tuple<SDL_Texture*, int, int, int, int, int, int, bool, bool>;
    struct Copy {
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;
        uint64_t firstUsedFrame = 0;
        uint64_t lastUsedFrame = 0;
    };
    static SDL_Texture* makeCopy(SDL_Renderer* renderer, SDL_Texture* source, int x, int y, int w,
                                 int h, int widthPx, int heightPx, bool mirrorX, bool mirrorY);

    // Ordered by source first, so forget() finds a source's copies together.
    std::map<Key, Copy> copies_;
    size_t bytes_ = 0;
};

} // namespace grove
