#pragma once
// TextureCache: pictures by content name ("Export/anim10.png"), loaded once
// and kept for the process. Names resolve through Content, so a name from a
// data file cannot reach outside the content folder. A picture that cannot be
// loaded is logged once and remembered as missing. Main thread only.
// With the 2x picture set in use (Content's picture scale 2) a name is loaded
// from "@2x/" when that picture exists; either way the texture keeps the
// name's size in points (its content scale says how many pixels a point).
// With a language prefix set (see Content), a name is loaded from its picture
// in the player's language when the content has one.

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

#include <string>
#include <unordered_map>

namespace grove {

class TextureCache {
  public:
    static TextureCache* getInstance();

    // The picture of that content name, or nullptr when it is missing or
    // broken (logged the first time). The cache keeps it alive.
    Texture* addImage(const std::string& name);
    // Registers a picture under a name (generated art, tests).
    void addTexture(const std::string& name, Texture* texture);
    // Cached picture without trying to load it.
    Texture* getTextureForKey(const std::string& name) const;
    // After Content's picture scale changed (a window crossed the size where
    // the 2x set is drawn): every picture with a twin in the set now in use
    // takes the twin's pixels in place, so what is on screen redraws sharp
    // (or lighter) without a node noticing. Returns how many changed.
    int switchPictureSet();
    // Forgets one name / everything, failures included (they are retried).
    void removeTextureForKey(const std::string& name);
    void removeAllTextures();

  private:
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
};

} // namespace grove
