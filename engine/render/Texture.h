#pragma once
// Texture: a picture in CPU memory (RGBA, straight alpha, rows top first) or
// an off-screen render target. Sizes are known without any GPU; each renderer
// uploads a picture lazily the first time it draws it and drops its copy when
// the texture dies. A picture has a content scale: pixels per design point,
// 1 for the normal set, 2 for a picture of the 2x set (TextureCache), so its
// size in points (getContentSize) and every rectangle given in it stay those
// of the normal picture while it carries twice the detail.

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace grove {

class Texture : public Ref {
  public:
    // Loads a PNG (or any format SDL_image reads) from a file path. Returns
    // null and logs the path and reason when it cannot be read. A PNG is only
    // measured here and decoded on the first getPixels() (its first draw),
    // from the bytes read now; a file whose data turns out broken then draws
    // transparent, logged.
    static RefPtr<Texture> loadFile(const std::string& path);
    // Whether loadFile keeps a PNG's compressed bytes until its first
    // decoding (off by default): a window, which decodes pictures when it
    // first draws them, then reads each file once. Main thread, before loading.
    static void setKeepFileBytes(bool keep);
    // The same from the bytes of a picture file in memory (PNG, or TIFF and
    // the other formats SDL_image reads); `what` names it in the log.
    static RefPtr<Texture> loadFromMemory(std::string_view bytes, const std::string& what);
    // A picture from RGBA pixels (width*height*4 bytes, rows top first).
    static RefPtr<Texture> createFromPixels(int width, int height, const uint8_t* rgba);
    // The same taking the vector (null when its size is not width*height*4).
    static RefPtr<Texture> createFromPixels(int width, int height, std::vector<uint8_t> rgba);
    // An off-screen target of that many pixels, transparent until drawn into
    // (Renderer::pushTarget). Its pixels live in the renderer that drew it.
    static RefPtr<Texture> createRenderTarget(int width, int height);

    ~Texture() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // Size in design points: pixels / content scale.
    Size getContentSize() const {
        return {static_cast<float>(width_) / contentScale_,
                static_cast<float>(height_) / contentScale_};
    }
    float getContentScale() const { return contentScale_; }
    // Pixels per point (> 0); set once by whoever loads the picture.
    void setContentScale(float scale) {
        if (scale > 0) contentScale_ = scale;
    }
    bool isRenderTarget() const { return renderTarget_; }
    // File the picture came from (empty for made ones).
    const std::string& getPath() const { return path_; }

    // CPU pixels of a picture (empty for a render target). A picture not yet
    // decoded, or released, is decoded from its file here; transparent if
    // that fails (logged once).
    const std::vector<uint8_t>& getPixels() const;
    // Hands the picture's RGBA rows to upload (rows top first, pitchBytes
    // apart) without keeping a decoded copy: the CPU copy when there is one,
    // else the file decoded for the call and freed after it. False (logged
    // once, upload not called) when the file cannot be decoded.
    bool withPixels(const std::function<void(const uint8_t* rgba, int pitchBytes)>& upload) const;
    // Writes the picture's RGBA rows into rgba (pitchBytes apart; a device
    // texture's own memory) and keeps no copy: a PNG still in its file is
    // decoded there directly, so a large sheet is never held twice while it
    // is uploaded; anything else is copied in as withPixels gives it. False
    // (logged once) when the file cannot be decoded; rgba is then transparent.
    bool decodeTo(uint8_t* rgba, int pitchBytes) const;
    // Makes this picture the one in another file of the same size in points
    // (its twin in the other picture set, contentScale pixels a point), so
    // every sprite, frame and font holding it draws the new pixels: measured
    // now, decoded when next drawn; renderers drop their copies. False, with
    // nothing changed, for a render target, a picture whose pixels were set,
    // or a file that cannot be measured or has another size in points.
    bool switchToFile(const std::string& path, float contentScale);
    // Frees the CPU copy of a picture loaded from a file, unchanged since,
    // once a renderer holds its own (a window keeps pictures on the device,
    // not twice). Does nothing for made pictures and render targets.
    void releasePixels();
    // True while the pixels live only in the file (not decoded yet, or released).
    bool pixelsInFile() const { return inFile_; }
    // Replaces the picture's pixels (same size); renderers re-upload.
    void setPixels(const uint8_t* rgba);
    // Bumped whenever the CPU pixels change.
    unsigned getVersion() const { return version_; }

    // How the picture is sampled where it is drawn at another size than its
    // pixels: Linear (the default) blends neighbouring pixels; Nearest takes
    // the nearest one, exact and cheaper for a picture that lands on the
    // output pixel for pixel. Renderers apply a change at the next draw.
    enum class Filter { Linear, Nearest };
    void setFilter(Filter filter) { filter_ = filter; }
    Filter getFilter() const { return filter_; }

    // True when every pixel is known to be opaque: before decoding, a PNG
    // whose header has no alpha (no alpha channel, no transparent colour);
    // once decoded or set, pixels all at full alpha; a render target that its
    // renderer saw covered whole by such a picture since it was last made
    // see-through. A file that fails to decode (drawn transparent) is not.
    bool isOpaque() const { return opaque_; }
    // For renderers: what a render target holds now.
    void setTargetOpaque(bool opaque) {
        if (renderTarget_) opaque_ = opaque;
    }
    // How many rows at the picture's top and at its bottom are wholly
    // opaque, as last seen when its pixels were decoded or set (0 before).
    int opaqueRowsAtTop() const { return opaqueTop_; }
    int opaqueRowsAtBottom() const { return opaqueBottom_; }

  private:
    Texture() = default;

    int width_ = 0;
    int height_ = 0;
    bool renderTarget_ = false;
    unsigned version_ = 0;
    float contentScale_ = 1;
    Filter filter_ = Filter::Linear;
    mutable bool opaque_ = false;
    mutable int opaqueTop_ = 0, opaqueBottom_ = 0;
    void noteOpaqueRows(const uint8_t* rgba, int pitchBytes) const;
    std::string path_;
    // A PNG's file as read when it was measured, until its first decoding.
    mutable std::string fileBytes_;
    mutable std::vector<uint8_t> rgba_;
    mutable bool inFile_ = false;
};

} // namespace grove
