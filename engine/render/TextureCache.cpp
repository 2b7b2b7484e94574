#include "engine/render/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/platform/Content.h"

namespace grove {

TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    return &cache;
}

Texture* TextureCache::addImage(const std::string& name) {
    // Kept by the name in the player's language, so a change of language takes effect.
    const std::string local = Content::isSafeName(name) ? Content::localName(name) : name;
    auto it = textures_.find(local);
    if (it != textures_.end()) return it->second.get();
    RefPtr<Texture> texture;
    const std::string file = Content::isSafeName(name) ? Content::scaledName(local) : name;
    const std::optional<std::string> path = Content::resolve(file);
    if (!path) {
        logOnce("picture:" + name,
                "picture \"" + name + "\" is not a content name; drawn as nothing");
    } else if (!Content::exists(file)) {
        logOnce("picture:" + name,
                "picture \"" + name + "\" is missing (" + *path + "); drawn as nothing");
    } else {
        texture = Texture::loadFile(*path);
        if (texture) texture->setContentScale(static_cast<float>(Content::scaleOfName(file)));
        if (!texture) logOnce("picture:" + name, "picture \"" + name + "\" is drawn as nothing");
    }
    // Failures are remembered too, so a missing picture costs one lookup.
    textures_[local] = texture;
    return texture.get();
}

int TextureCache::switchPictureSet() {
    int switched = 0;
    for (auto& [name, texture] : textures_) {
        if (!texture || texture->isRenderTarget() || !Content::isSafeName(name)) continue;
        // A sheet asks for its picture by its set's own name ("@2x/...").
        std::string normal = name;
        if (Content::scaleOfName(normal) == 2)
            normal.erase(0, std::char_traits<char>::length(Content::kDoublePrefix));
        const std::string file = Content::scaledName(normal);
        const std::optional<std::string> path = Content::resolve(file);
        if (!path || *path == texture->getPath() || !Content::exists(file)) continue;
        if (texture->switchToFile(*path, static_cast<float>(Content::scaleOfName(file))))
            ++switched;
    }
    return switched;
}

void TextureCache::addTexture(const std::string& name, Texture* texture) {
    textures_[name] = texture;
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& name) {
    textures_.erase(name);
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

} // namespace grove
