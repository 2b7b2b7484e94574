#pragma once
// SdlTextureStore: the device copies of the engine's pictures and render
// targets for one SDL renderer. A picture is uploaded when first drawn and
// again when its pixels change (its version); a target gets a device target
// texture, transparent at first. A window keeps its pictures on the device
// only (the memory copy is released after upload) and, when the screen is
// replaced, drops the device copy of a picture nothing but the texture cache
// holds and no recent screen drew, since its file can give it back.
//
// The store owns its SDL textures; it never destroys them on its own
// destruction: the renderer calls clear() before the SDL renderer goes.
// Before a device texture it holds is changed in place or destroyed, the
// renderer's hook is called with it (to draw pending work that uses it), and
// the scaled copies made from it are forgotten.

#include "engine/render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace grove {

class ScaledPictureCache;

class SdlTextureStore {
  public:
    using BeforeChange = std::function<void(SDL_Texture*)>;

    // scaledCopies: the renderer's cache of scaled copies (not owned; it
    // outlives the store's use of it).
    explicit SdlTextureStore(ScaledPictureCache& scaledCopies) : scaledCopies_(scaledCopies) {}
    SdlTextureStore(const SdlTextureStore&) = delete;
    SdlTextureStore& operator=(const SdlTextureStore&) = delete;

    // The SDL renderer to upload to (again after it was made anew; clear()
    // first). windowPictures: keep pictures on the device only and drop
    // unused ones. streaming: upload pictures as streaming textures, so their
    // pixels can be read (for scaled copies).
    void attach(SDL_Renderer* sdl, bool windowPictures, bool streaming, BeforeChange beforeChange);
    // The device texture for texture, uploaded or made now if needed; null
    // (logged once) when the device cannot make it. screen: the renderer's
    // count of replaced screens, remembered as the picture's last use.
    SDL_Texture* textureFor(Texture* texture, uint64_t screen);
    // A window: drops the device copies of pictures only the texture cache
    // still holds that no screen from `screen` on has drawn.
    void dropUnusedBefore(uint64_t screen);
    // Whether texture has a device copy now.
    bool holds(const Texture* texture) const { return uploaded_.count(texture) != 0; }
    // Destroys texture's device copy (the texture is going away).
    void forget(const Texture* texture);
    // Destroys every device copy (before the SDL renderer goes or is remade).
    void clear();
    // Pictures and targets with a copy on the device now.
    size_t size() const { return uploaded_.size(); }

  private:
    struct Uploaded {
        SDL_Texture* sdlTexture = nullptr;
        unsigned version = 0;
        // The screen (count of replaced screens) that last drew it.
        uint64_t lastDrawnScreen = 0;
        Texture::Filter filter = Texture::Filter::Linear;
    };

    ScaledPictureCache& scaledCopies_;
    SDL_Renderer* sdl_ = nullptr;
    bool windowPictures_ = false;
    bool streaming_ = false;
    BeforeChange beforeChange_;
    std::unordered_map<const Texture*, Uploaded> uploaded_;
};

} // namespace grove
