#pragma once
// Texture: a picture in CPU memory (RGBA, straight alpha, rows top first) or
// an off-screen render target. Sizes are known without any GPU; each renderer
// uploads a picture lazily the first time it draws it and drops its copy when
// the texture dies. One texture pixel is one design point.

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace grove {

class Texture : public Ref {
  public:
    // Loads a PNG (or any format SDL_image reads) from a file path. Returns
    // null and logs the path and reason when it cannot be read.
    static RefPtr<Texture> loadFile(const std::string& path);
    // The same from the bytes of a picture file in memory (PNG, or TIFF and
    // the other formats SDL_image reads); `what` names it in the log.
    static RefPtr<Texture> loadFromMemory(std::string_view bytes, const std::string& what);
    // A picture from RGBA pixels (width*height*4 bytes, rows top first).
    static RefPtr<Texture> createFromPixels(int width, int height, const uint8_t* rgba);
    // An off-screen target of that many pixels, transparent until drawn into
    // (Renderer::pushTarget). Its pixels live in the renderer that drew it.
    static RefPtr<Texture> createRenderTarget(int width, int height);

    ~Texture() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const {
        return {static_cast<float>(width_), static_cast<float>(height_)};
    }
    bool isRenderTarget() const { return renderTarget_; }
    // File the picture came from (empty for made ones).
    const std::string& getPath() const { return path_; }

    // CPU pixels of a picture (empty for a render target).
    const std::vector<uint8_t>& getPixels() const { return rgba_; }
    // Replaces the picture's pixels (same size); renderers re-upload.
    void setPixels(const uint8_t* rgba);
    // Bumped whenever the CPU pixels change.
    unsigned getVersion() const { return version_; }

  private:
    Texture() = default;

    int width_ = 0;
    int height_ = 0;
    bool renderTarget_ = false;
    unsigned version_ = 0;
    std::string path_;
    std::vector<uint8_t> rgba_;
};

} // namespace grove
