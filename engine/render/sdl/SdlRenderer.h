#pragma once
// SdlRenderer: draws through SDL_Renderer and SDL_RenderGeometry.
//
// Modes:
// - Window: a window with an accelerated renderer when there is one,
//   otherwise SDL's software renderer drawing into a surface that is copied to
//   the window on endFrame (only the redrawn rectangle of a partial frame).
//   OpenGL that rasterises on the CPU counts as no accelerated renderer.
// - Offscreen: SDL's "offscreen" video driver (OpenGL through EGL, no display
//   needed); the frame stays readable after endFrame.
// - Software: SDL's software renderer on a memory surface; needs no video
//   subsystem at all.
// Where the SDL renderer refuses the erase blend (the software one does),
// erasing is done on the CPU, so every mode gives the same pixels.
//
// Draws are batched while texture and blend stay the same.

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/ScaledPictureCache.h"
#include "engine/render/sdl/SdlCpuEraser.h"
#include "engine/render/sdl/SdlTextureStore.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace grove {

class SdlRenderer : public Renderer {
  public:
    enum class Mode { Window, Offscreen, Software };
    struct Options {
        Mode mode = Mode::Offscreen;
        int widthPx = 480;
        int heightPx = 800;
        // Window: where it opens (screen pixels; centred when unset) and
        // whether fullscreen on its display.
        std::optional<int> x, y;
        bool fullscreen = false;
        std::string title = "Orchard Glow";
        // Window: a picture file shown as the window's own icon (task bars,
        // docks, the window switcher); none when empty or unreadable (logged).
        std::string iconPath;
        bool vsync = true;
        // Window and Offscreen: false forces SDL's software renderer.
        bool accelerated = true;
        // Window: when OpenGL would rasterise on the CPU (no graphics device),
        // use SDL's software renderer instead; it shows only what changed.
        bool softwareWhenGlOnCpu = true;
        // Draw into a kept copy of the output and show that, so a frame may
        // redraw only a part (keepsLastFrame). Default: a window with a device
        // renderer, where redrawing the whole window is the cost of a frame.
        std::optional<bool> keepFrame;
    };

    // Null (reason logged) when the device cannot be opened.
    static std::unique_ptr<SdlRenderer> create(const Options& options);
    ~SdlRenderer() override;

    std::string name() const override;
    // True when the erase blend runs on the graphics device (not the CPU).
    bool hasDeviceErase() const { return deviceErase_; }
    bool keepsLastFrame() const override { return keepFrame_; }
    // Device targets do; the software renderer fills its targets' edges by
    // other rules than its output's.
    bool targetsMatchOutput() const override { return !software_ && targets_.empty(); }
    // Whether the last frame begun redrew only a part of the output.
    bool lastFrameWasPartial() const { return lastFramePartial_; }
    Mode mode() const { return mode_; }
    // The window (Window mode; null otherwise), for the runner's fullscreen
    // toggle and remembered geometry.
    SDL_Window* window() const { return window_; }
    // Pictures and targets with a copy on the device now (tests, benchmarks).
    size_t uploadedTextureCount() const { return textures_.size(); }
    // A software window: pictures kept scaled to the size they are drawn at.
    size_t scaledCopyCount() const { return scaledCopies_.size(); }

    int pixelWidth() const override;
    int pixelHeight() const override;
    Vec2 windowToDesign(float x, float y) const override;

    void beginFrame(Color4B clear) override;
    void endFrame() override;
    void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount, BlendMode mode) override;
    bool pushTarget(Texture* target) override;
    void popTarget() override;
    void clear(Color4B colour) override;
    void pushClip(const Rect& rect) override;
    void popClip() override;
    bool readPixels(Image& out) override;
    // A software window: what the window itself shows now (its own copy of
    // the frames presented). False for other modes.
    bool readWindowPixels(Image& out);
    void finish() override;
    void screenReplaced(bool sameKind) override;

    // For benchmarks that compare against raw SDL: submits vertices already in
    // output pixels straight to SDL_RenderGeometry, untouched by the engine.
    void submitRawGeometry(Texture* texture, const Vertex* pixelVertices, int vertexCount,
                           const int* indices, int indexCount);

  protected:
    void forgetTexture(const Texture* texture) override;

  private:
    struct Target {
        Texture* texture;
        SDL_Texture* sdlTexture;
        int width, height;
    };
    // Window: drops the device copies of pictures that only the texture cache
    // still holds and that neither the running screen nor the one before drew
    // (sameKind), or all that only the cache holds.
    void dropUnusedPictures(bool sameKind);
    uint64_t screen_ = 0;

    SdlRenderer() = default;
    bool open(const Options& options);
    // Window: path's picture as the window's icon.
    void showIcon(const std::string& path);
    SDL_Texture* sdlTextureFor(Texture* texture);
    void flush();
    void splitTurnedRectangles(size_t firstIndex);
    // False: nothing of the quad shows. upright: it is an upright rectangle
    // (cut to the output now) whose picture runs along its edges.
    bool clipSoftwareQuad(SDL_Vertex* vertices, bool& upright) const;
    // A software window draws an upright, one-coloured quad as a copy of its
    // picture scaled to its size. False: not such a quad; nothing was drawn.
    bool drawScaledCopy(Texture* texture, SDL_Texture* sdlTexture, const SDL_Vertex* quad,
                        const int* indices, int indexCount, BlendMode mode);
    void applyBlend(SDL_Texture* texture, BlendMode mode);
    // Drawing into a render target: whether the draw leaves it opaque
    // (Texture::setTargetOpaque). v: the draw's corners in target pixels.
    void noteTargetOpacity(const Texture* texture, const SDL_Vertex* v, int vertexCount,
                           BlendMode mode);
    void eraseOnCpu(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                    const int* indices, int indexCount);
    void currentTargetSize(int& w, int& h) const;
    // Point -> pixel mapping of the current target: x * scale + leftPx,
    // bottomPx - y * scale (the design fit on the output, 1:1 on a target).
    void currentMapping(float& scale, float& leftPx, float& bottomPx) const;
    void applyClip();
    void presentSoftwareWindow();
    // The output's SDL target: the kept frame, or the default (nullptr).
    SDL_Texture* outputTarget() const { return canvas_; }

    Mode mode_ = Mode::Offscreen;
    bool videoInitialised_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    // Software modes: what the renderer draws into; a window's own picture
    // when drawsInWindow_ (SDL owns it then).
    bool makeSoftwareOutput(int widthPx, int heightPx);
    SDL_Surface* surface_ = nullptr;
    bool drawsInWindow_ = false;
    int surfaceW_ = 0, surfaceH_ = 0; // its size when the renderer was made for it
    bool software_ = false;
    bool deviceErase_ = false;
    int eraseBlend_ = 0; // the composed SDL_BlendMode
    std::string backendName_;

    int frameWidth_ = 0, frameHeight_ = 0;
    std::vector<Target> targets_;
    // Clip rectangles in pixels: one stack for the output, one per target.
    struct ClipRect {
        int x, y, w, h;
    };
    std::vector<std::vector<ClipRect>> clips_{1};
    bool keepFrame_ = false;
    SDL_Texture* canvas_ = nullptr; // the kept frame (keepFrame_)
    int canvasW_ = 0, canvasH_ = 0;
    bool limitedFrame_ = false;
    bool lastFramePartial_ = false;
    ClipRect frameLimit_{};
    // A software window's scaled pictures; their sources are uploaded
    // streaming, so their pixels can be read.
    bool useScaledCopies_ = false;
    ScaledPictureCache scaledCopies_;
    SdlTextureStore textures_{scaledCopies_};

    // Batch of pending geometry with its state.
    std::vector<SDL_Vertex> batchVertices_;
    std::vector<int> batchIndices_;
    SDL_Texture* batchTexture_ = nullptr;
    BlendMode batchMode_ = BlendMode::Alpha;

    // Erasing where the SDL renderer refuses the erase blend.
    SdlCpuEraser eraser_;
};

} // namespace grove
