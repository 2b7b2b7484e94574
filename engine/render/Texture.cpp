#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/PngReader.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace grove {

namespace {

// Takes a loaded surface (freed here) to straight-alpha RGBA pixels, written
// straight into the vector that the texture keeps: a big sheet is not held
// three times over while it is converted.
bool toRgba(SDL_Surface* loaded, const std::string& what, std::vector<uint8_t>& out) {
    const int w = loaded->w, h = loaded->h;
    out.assign(static_cast<size_t>(w) * h * 4, 0);
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormatFrom(out.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    bool ok = target != nullptr;
    if (ok) {
        // A plain copy (alpha included); a colour key leaves its pixels transparent.
        SDL_SetSurfaceBlendMode(loaded, SDL_BLENDMODE_NONE);
        ok = SDL_BlitSurface(loaded, nullptr, target, nullptr) == 0;
        SDL_FreeSurface(target);
    }
    SDL_FreeSurface(loaded);
    if (!ok) {
        logWarning("picture " + what + " cannot be converted: " + SDL_GetError());
        std::vector<uint8_t>().swap(out);
    }
    return ok;
}

RefPtr<Texture> fromSurface(SDL_Surface* loaded, const std::string& what) {
    const int w = loaded->w, h = loaded->h;
    std::vector<uint8_t> pixels;
    if (!toRgba(loaded, what, pixels)) return nullptr;
    return Texture::createFromPixels(w, h, std::move(pixels));
}

uint32_t be32(const unsigned char* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// Width and height from a PNG's header, without decoding it, and whether it
// has no alpha at all (no alpha channel, no transparent colour before the
// image data); false when the bytes do not start like a PNG.
bool pngHeader(const std::string& bytes, int& width, int& height, bool& opaque) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 26 || std::memcmp(data, kSignature, 8) != 0 ||
        std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    const uint32_t w = be32(data + 16), h = be32(data + 20);
    // Beyond any texture a device takes; let the decoder say what is wrong.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    // Colour types 0 (grey), 2 (RGB), 3 (palette) carry no alpha channel;
    // a tRNS chunk, which comes before the data, adds transparency.
    const unsigned colourType = data[25];
    opaque = colourType == 0 || colourType == 2 || colourType == 3;
    size_t next = 8 + 8 + static_cast<size_t>(be32(data + 8)) + 4;
    while (opaque) {
        if (next + 8 > bytes.size()) {
            opaque = false; // cut short: the decoder will say more
            break;
        }
        if (std::memcmp(data + next + 4, "IDAT", 4) == 0) break;
        if (std::memcmp(data + next + 4, "tRNS", 4) == 0) opaque = false;
        next += 12 + static_cast<size_t>(be32(data + next));
    }
    return true;
}

// Whether loadFile keeps a PNG's bytes until it is decoded (setKeepFileBytes).
bool keepFileBytes = false;

// The file's first maxBytes bytes (all of them when it is shorter), or
// nothing when it cannot be read.
std::optional<std::string> readFile(const std::string& path, size_t maxBytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string bytes;
    char chunk[65536];
    size_t got = 0;
    while (bytes.size() < maxBytes &&
           (got = std::fread(chunk, 1, std::min(sizeof chunk, maxBytes - bytes.size()), file)) > 0)
        bytes.append(chunk, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return bytes;
}

// Decodes a picture from the bytes read from its file, which are then let go
// (should the pixels be wanted again, the file is read anew), or from the
// file itself when there are none. Null on failure; the caller frees it.
SDL_Surface* decodeFile(const std::string& path, std::string& bytes) {
    if (bytes.empty()) return IMG_Load(path.c_str());
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    std::string().swap(bytes);
    return loaded;
}

} // namespace

RefPtr<Texture> Texture::loadFile(const std::string& path) {
    // A PNG is decoded when its pixels are first needed (drawn): screens
    // build far more than they show (the map makes all its pages), and the
    // sizes are all that layout needs.
    // In a window its compressed bytes are kept until then, so a picture
    // drawn once its screen shows is read from its file once; elsewhere the
    // beginning of the file, where the header chunks are, is enough.
    int w = 0, h = 0;
    bool opaque = false;
    std::optional<std::string> bytes =
        readFile(path, keepFileBytes ? std::numeric_limits<size_t>::max() : size_t{65536});
    if (bytes && pngHeader(*bytes, w, h, opaque)) {
        RefPtr<Texture> texture(new Texture);
        texture->width_ = w;
        texture->height_ = h;
        texture->path_ = path;
        texture->inFile_ = true;
        texture->opaque_ = opaque;
        if (keepFileBytes) texture->fileBytes_ = std::move(*bytes);
        return texture;
    }
    std::string other = bytes && keepFileBytes ? std::move(*bytes) : std::string();
    SDL_Surface* loaded = decodeFile(path, other);
    if (!loaded) {
        logWarning("picture " + path + " cannot be loaded: " + IMG_GetError());
        return nullptr;
    }
    RefPtr<Texture> texture = fromSurface(loaded, path);
    if (texture) texture->path_ = path;
    return texture;
}

void Texture::setKeepFileBytes(bool keep) {
    keepFileBytes = keep;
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
    return createFromPixels(
        width, height, std::vector<uint8_t>(rgba, rgba + static_cast<size_t>(width) * height * 4));
}

RefPtr<Texture> Texture::createFromPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
        return nullptr;
    RefPtr<Texture> texture(new Texture);
    texture->width_ = width;
    texture->height_ = height;
    texture->rgba_ = std::move(rgba);
    texture->noteOpaqueRows(texture->rgba_.data(), width * 4);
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

void Texture::noteOpaqueRows(const uint8_t* rgba, int pitchBytes) const {
    auto rowOpaque = [&](int y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * static_cast<size_t>(pitchBytes);
        for (int x = 0; x < width_; ++x)
            if (row[x * 4 + 3] != 255) return false;
        return true;
    };
    int top = 0;
    while (top < height_ && rowOpaque(top))
        ++top;
    int bottom = 0;
    while (bottom < height_ - top && rowOpaque(height_ - 1 - bottom))
        ++bottom;
    opaqueTop_ = top;
    opaqueBottom_ = top == height_ ? height_ : bottom;
    // The pixels themselves now say, whatever the file's header said.
    opaque_ = top == height_;
}

Texture::~Texture() {
    Renderer::textureDestroyed(this);
}

void Texture::setPixels(const uint8_t* rgba) {
    if (renderTarget_) return;
    inFile_ = false;
    std::string().swap(fileBytes_);
    rgba_.resize(static_cast<size_t>(width_) * height_ * 4);
    std::memcpy(rgba_.data(), rgba, rgba_.size());
    noteOpaqueRows(rgba_.data(), width_ * 4);
    ++version_;
}

bool Texture::switchToFile(const std::string& path, float contentScale) {
    if (renderTarget_ || version_ != 0 || contentScale <= 0) return false;
    RefPtr<Texture> other = loadFile(path);
    if (!other) return false;
    const float w = static_cast<float>(other->width_) / contentScale;
    const float h = static_cast<float>(other->height_) / contentScale;
    const Size points = getContentSize();
    if (std::abs(w - points.width) > 0.01f || std::abs(h - points.height) > 0.01f) {
        logOnce("picture-switch:" + path, "picture " + path + " is not the size in points of " +
                                              path_ + "; kept the picture drawn so far");
        return false;
    }
    Renderer::textureDestroyed(this);
    width_ = other->width_;
    height_ = other->height_;
    contentScale_ = contentScale;
    path_ = path;
    opaque_ = other->opaque_;
    opaqueTop_ = other->opaqueTop_;
    opaqueBottom_ = other->opaqueBottom_;
    inFile_ = other->inFile_;
    fileBytes_ = std::move(other->fileBytes_);
    rgba_ = std::move(other->rgba_);
    return true;
}

void Texture::releasePixels() {
    // Only a picture the file still describes can be got back from it.
    if (renderTarget_ || path_.empty() || version_ != 0 || inFile_) return;
    std::vector<uint8_t>().swap(rgba_);
    inFile_ = true;
}

bool Texture::withPixels(
    const std::function<void(const uint8_t* rgba, int pitchBytes)>& upload) const {
    if (!inFile_) {
        upload(getPixels().data(), width_ * 4);
        return true;
    }
    SDL_Surface* loaded = decodeFile(path_, fileBytes_);
    if (loaded && (loaded->w != width_ || loaded->h != height_)) {
        SDL_FreeSurface(loaded);
        logOnce("picture-decode:" + path_,
                "picture " + path_ + " changed size since it was loaded; drawn as nothing");
        opaque_ = false;
        opaqueTop_ = opaqueBottom_ = 0;
        return false;
    }
    // Most pictures decode to RGBA already; others are converted for the call.
    if (loaded && loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        loaded = converted;
    }
    if (!loaded) {
        logOnce("picture-decode:" + path_,
                "picture " + path_ + " cannot be loaded: " + SDL_GetError() + "; drawn as nothing");
        opaque_ = false;
        opaqueTop_ = opaqueBottom_ = 0;
        return false;
    }
    SDL_LockSurface(loaded);
    noteOpaqueRows(static_cast<const uint8_t*>(loaded->pixels), loaded->pitch);
    upload(static_cast<const uint8_t*>(loaded->pixels), loaded->pitch);
    SDL_UnlockSurface(loaded);
    SDL_FreeSurface(loaded);
    return true;
}

bool Texture::decodeTo(uint8_t* rgba, int pitchBytes) const {
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    if (inFile_) {
        if (fileBytes_.empty()) {
            std::optional<std::string> bytes = readFile(path_, std::numeric_limits<size_t>::max());
            if (bytes) fileBytes_ = std::move(*bytes);
        }
        std::string why;
        if (PngReader::decodeInto(fileBytes_, width_, height_, rgba, pitchBytes, why)) {
            std::string().swap(fileBytes_);
            noteOpaqueRows(rgba, pitchBytes);
            return true;
        }
        // Not for the direct way (or broken): the loader decodes the same
        // bytes and says what is wrong.
    }
    const bool decoded = withPixels([&](const uint8_t* from, int fromPitch) {
        for (int y = 0; y < height_; ++y)
            std::memcpy(rgba + static_cast<size_t>(y) * pitchBytes,
                        from + static_cast<size_t>(y) * fromPitch, rowBytes);
    });
    if (!decoded) {
        for (int y = 0; y < height_; ++y)
            std::memset(rgba + static_cast<size_t>(y) * pitchBytes, 0, rowBytes);
    }
    return decoded;
}

const std::vector<uint8_t>& Texture::getPixels() const {
    if (!inFile_) return rgba_;
    inFile_ = false;
    SDL_Surface* loaded = decodeFile(path_, fileBytes_);
    if (!loaded) {
        logOnce("picture-decode:" + path_, "picture " + path_ + " cannot be loaded: " +
                                               IMG_GetError() + "; drawn transparent");
    } else if (loaded->w != width_ || loaded->h != height_) {
        SDL_FreeSurface(loaded);
        logOnce("picture-decode:" + path_,
                "picture " + path_ + " changed size since it was loaded; drawn transparent");
    } else if (toRgba(loaded, path_, rgba_)) {
        noteOpaqueRows(rgba_.data(), width_ * 4);
        return rgba_;
    }
    rgba_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    opaque_ = false;
    opaqueTop_ = opaqueBottom_ = 0;
    return rgba_;
}

} // namespace grove
