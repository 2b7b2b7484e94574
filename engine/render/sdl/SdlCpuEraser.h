#pragma once
// SdlCpuEraser: the erase blend for an SDL renderer that refuses it (the
// software one has no custom blend). An erase draw is done by hand: the
// source is drawn alone into a scratch target to get its coverage, and the
// affected pixels of the current target are scaled by 1 - coverage, so every
// renderer gives the same pixels.
//
// Owns its scratch textures; release() destroys them (before the SDL renderer
// they belong to goes or is made anew). Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace grove {

class SdlCpuEraser {
  public:
    SdlCpuEraser() = default;
    SdlCpuEraser(const SdlCpuEraser&) = delete;
    SdlCpuEraser& operator=(const SdlCpuEraser&) = delete;

    // Erases what texture (null: plain colour) drawn as the triangles covers
    // from target (an SDL render target; null: the default output), which is
    // targetW x targetH pixels. vertices are in target pixels. restoreClip
    // sets the target's clip again once it is drawn to. Draws nothing when an
    // index is out of range or the draw lies off the target.
    void erase(SDL_Renderer* sdl, SDL_Texture* target, int targetW, int targetH,
               const std::function<void()>& restoreClip, SDL_Texture* texture,
               const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    // Destroys the scratch textures; the next erase makes new ones.
    void release();

  private:
    SDL_Texture* scratch_ = nullptr;
    int scratchW_ = 0, scratchH_ = 0;
    SDL_Texture* patch_ = nullptr;
    int patchW_ = 0, patchH_ = 0;
    std::vector<uint8_t> srcPixels_, dstPixels_;
};

} // namespace grove
