#include "engine/render/sdl/SdlRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <filesystem>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace grove {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));

namespace {

// Large batches only cost memory; flushing now and then keeps it bounded.
constexpr size_t kMaxBatchVertices = 1 << 16;

// Target textures use the format both the GL and the software renderer keep.
constexpr Uint32 kTargetFormat = SDL_PIXELFORMAT_ARGB8888;

bool same(float a, float b) {
    return std::fabs(a - b) < 1e-4f;
}

// The pixel box around a quad's four corners.
struct Box {
    float x0, x1, y0, y1;
};
Box boxOf(const SDL_Vertex* v) {
    Box b{v[0].position.x, v[0].position.x, v[0].position.y, v[0].position.y};
    for (int i = 1; i < 4; ++i) {
        b.x0 = std::min(b.x0, v[i].position.x);
        b.x1 = std::max(b.x1, v[i].position.x);
        b.y0 = std::min(b.y0, v[i].position.y);
        b.y1 = std::max(b.y1, v[i].position.y);
    }
    return b;
}
// Whether every corner lies on the box's corners: an upright quad.
bool cornersOnBox(const SDL_Vertex* v, const Box& b) {
    for (int i = 0; i < 4; ++i) {
        if (!same(v[i].position.x, b.x0) && !same(v[i].position.x, b.x1)) return false;
        if (!same(v[i].position.y, b.y0) && !same(v[i].position.y, b.y1)) return false;
    }
    return true;
}

SDL_BlendMode sdlBlend(BlendMode mode, int eraseBlend) {
    switch (mode) {
    case BlendMode::Alpha:
        return SDL_BLENDMODE_BLEND;
    case BlendMode::Additive:
        return SDL_BLENDMODE_ADD;
    case BlendMode::None:
        return SDL_BLENDMODE_NONE;
    case BlendMode::Multiply:
        return SDL_BLENDMODE_MUL;
    case BlendMode::Erase:
        return static_cast<SDL_BlendMode>(eraseBlend);
    }
    return SDL_BLENDMODE_BLEND;
}

// Sanitizer builds only: the OpenGL driver keeps its allocations in its own
// globals, and once SDL unloads it the leak checker reports them as leaks of
// ours with no stack to tell. Pinning every library loaded so far keeps the
// driver's memory reachable, so the checker still catches our real leaks.
void pinDriverLibraries() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) -> int {
            if (info->dlpi_name && info->dlpi_name[0]) {
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
#endif
}

// Whether the machine has a graphics device OpenGL could draw with. Without
// one, Mesa's OpenGL rasterises on the CPU, and making its context alone
// takes a good part of the start-up.
bool hasGraphicsDevice() {
#if defined(__linux__)
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidia0", ec);
#else
    return true;
#endif
}

// Whether the current OpenGL context is drawn by a CPU rasteriser (a display
// without a graphics device, such as a virtual X server). Such an OpenGL
// copies and presents the whole window for every frame, which costs far more
// than SDL's software renderer showing only the rectangle that changed.
bool openGlDrawsOnCpu() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto* raw = reinterpret_cast<const char*>(getString(kGlRenderer));
    if (!raw) return false;
    std::string name(raw);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name.find("llvmpipe") != std::string::npos ||
           name.find("softpipe") != std::string::npos ||
           name.find("software rasterizer") != std::string::npos;
}

} // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::create(const Options& options) {
    std::unique_ptr<SdlRenderer> renderer(new SdlRenderer);
    if (!renderer->open(options)) return nullptr;
    return renderer;
}

bool SdlRenderer::open(const Options& options) {
    mode_ = options.mode;
    const int w = std::max(1, options.widthPx);
    const int h = std::max(1, options.heightPx);

    if (mode_ != Mode::Software) {
        const bool chooseDriver = !SDL_WasInit(SDL_INIT_VIDEO) && mode_ == Mode::Offscreen;
        if (chooseDriver) {
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        }
        const int initFailed = SDL_InitSubSystem(SDL_INIT_VIDEO);
        // Only this start-up wants the offscreen driver; a later window must
        // not inherit it.
        if (chooseDriver) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (initFailed != 0) {
            logWarning(std::string("video cannot start: ") + SDL_GetError());
            return false;
        }
        videoInitialised_ = true;
        // A window on a machine without a graphics device draws in software
        // from the start (see hasGraphicsDevice).
        const bool accelerated =
            options.accelerated &&
            !(mode_ == Mode::Window && options.softwareWhenGlOnCpu && !hasGraphicsDevice());
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
        if (mode_ == Mode::Offscreen)
            flags |= SDL_WINDOW_HIDDEN;
        else
            flags |= SDL_WINDOW_RESIZABLE;
        if (accelerated) flags |= SDL_WINDOW_OPENGL;
        if (mode_ == Mode::Window && options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        const int x = options.x.value_or(SDL_WINDOWPOS_CENTERED);
        const int y = options.y.value_or(SDL_WINDOWPOS_CENTERED);
        window_ = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
        if (!window_ && accelerated) {
            flags &= ~static_cast<Uint32>(SDL_WINDOW_OPENGL);
            window_ = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
        }
        if (!window_) {
            logWarning(std::string("window cannot be opened: ") + SDL_GetError());
            return false;
        }
        if (accelerated) {
            Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
            if (options.vsync && mode_ == Mode::Window) rflags |= SDL_RENDERER_PRESENTVSYNC;
            sdl_ = SDL_CreateRenderer(window_, -1, rflags);
            if (sdl_) pinDriverLibraries();
            if (!sdl_) {
                logInfo(std::string("no accelerated renderer, using software: ") + SDL_GetError());
            } else if (mode_ == Mode::Window && options.softwareWhenGlOnCpu && openGlDrawsOnCpu()) {
                logInfo("OpenGL draws on the CPU here, using the software renderer");
                SDL_DestroyRenderer(sdl_);
                sdl_ = nullptr;
            }
        }
    }

    if (!sdl_) {
        // Software: our own surface, so the CPU erase and shots can reach
        // the pixels; a window gets it copied in on endFrame.
        int sw = w, sh = h;
        if (window_) SDL_GetWindowSizeInPixels(window_, &sw, &sh);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, kTargetFormat);
        if (!surface_) {
            logWarning(std::string("software surface cannot be made: ") + SDL_GetError());
            return false;
        }
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        if (!sdl_) {
            logWarning(std::string("software renderer cannot start: ") + SDL_GetError());
            return false;
        }
        software_ = true;
        if (window_) {
            // The window's own shared-memory picture: SDL would otherwise
            // probe for an OpenGL context to show the surface through.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            // Shown by plain copy: the frame is opaque, and the window's
            // pixels have no alpha to blend with.
            SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
            SDL_GetWindowSurface(window_);
        }
    }

    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl_, &info);
    backendName_ = info.name ? info.name : "sdl";
    if (mode_ == Mode::Window) backendName_ = "window-" + backendName_;

    eraseBlend_ = static_cast<int>(SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD));
    deviceErase_ = SDL_SetRenderDrawBlendMode(sdl_, static_cast<SDL_BlendMode>(eraseBlend_)) == 0;
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    // A software window's surface is itself the kept frame.
    keepFrame_ = software_ ? mode_ == Mode::Window && options.keepFrame.value_or(true)
                           : options.keepFrame.value_or(mode_ == Mode::Window);
    // Only a window: shots and tests of the offscreen modes keep SDL's own
    // drawing, pixel for pixel.
    useScaledCopies_ = software_ && mode_ == Mode::Window;
    return true;
}

SdlRenderer::~SdlRenderer() {
    scaledCopies_.clear(); // before the renderer they belong to
    if (canvas_) SDL_DestroyTexture(canvas_);
    for (auto& [texture, up] : uploaded_) {
        if (up.sdlTexture) SDL_DestroyTexture(up.sdlTexture);
    }
    uploaded_.clear();
    if (scratch_) SDL_DestroyTexture(scratch_);
    if (patch_) SDL_DestroyTexture(patch_);
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlRenderer::name() const {
    return backendName_;
}

int SdlRenderer::pixelWidth() const {
    int w = 0, h = 0;
    if (surface_) return surface_->w;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    return w;
}

int SdlRenderer::pixelHeight() const {
    int w = 0, h = 0;
    if (surface_) return surface_->h;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    return h;
}

Vec2 SdlRenderer::windowToDesign(float x, float y) const {
    if (!window_) return Renderer::windowToDesign(x, y);
    // Mouse events come in window points, which a HiDPI output has more
    // pixels per; then through the same fit the drawing uses.
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    const float toPxX = static_cast<float>(pixelWidth()) / static_cast<float>(std::max(w, 1));
    const float toPxY = static_cast<float>(pixelHeight()) / static_cast<float>(std::max(h, 1));
    return Renderer::windowToDesign(x * toPxX, y * toPxY);
}

void SdlRenderer::currentMapping(float& scale, float& leftPx, float& topPx) const {
    int tw = 0, th = 0;
    currentTargetSize(tw, th);
    if (!targets_.empty()) {
        // A render target: its own points, one pixel each, y flipped.
        scale = 1;
        leftPx = 0;
        topPx = static_cast<float>(th);
        return;
    }
    const DesignFit fit = DesignFit::of(designSize_, tw, th);
    scale = fit.scale;
    leftPx = fit.leftPx;
    topPx = fit.topPx + designSize_.height * fit.scale;
}

void SdlRenderer::currentTargetSize(int& w, int& h) const {
    if (!targets_.empty()) {
        w = targets_.back().width;
        h = targets_.back().height;
    } else if (inFrame_) {
        w = frameWidth_;
        h = frameHeight_;
    } else {
        w = pixelWidth();
        h = pixelHeight();
    }
}

void SdlRenderer::beginFrame(Color4B clearColour) {
    if (inFrame_) endFrame();
    bool freshOutput = false;
    // A resized software window gets a surface of its new size.
    if (software_ && window_) {
        int ww = 0, wh = 0;
        SDL_GetWindowSizeInPixels(window_, &ww, &wh);
        if (ww > 0 && wh > 0 && (ww != surface_->w || wh != surface_->h)) {
            scaledCopies_.clear();
            for (auto& [texture, up] : uploaded_)
                SDL_DestroyTexture(up.sdlTexture);
            uploaded_.clear();
            if (scratch_) SDL_DestroyTexture(scratch_);
            if (patch_) SDL_DestroyTexture(patch_);
            scratch_ = patch_ = nullptr;
            SDL_DestroyRenderer(sdl_);
            SDL_FreeSurface(surface_);
            surface_ = SDL_CreateRGBSurfaceWithFormat(0, ww, wh, 32, kTargetFormat);
            SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
            sdl_ = SDL_CreateSoftwareRenderer(surface_);
            freshOutput = true;
        }
    }
    // The output keeps its size for the frame; asking SDL once is enough.
    frameWidth_ = pixelWidth();
    frameHeight_ = pixelHeight();
    inFrame_ = true;
    ++frameIndex_;
    PixelRect limit;
    limitedFrame_ = takeFrameLimit(limit) && !freshOutput;
    if (keepFrame_ && !software_ &&
        (!canvas_ || canvasW_ != frameWidth_ || canvasH_ != frameHeight_)) {
        // A new or resized output: the kept frame starts again, whole.
        if (canvas_) SDL_DestroyTexture(canvas_);
        canvas_ = SDL_CreateTexture(sdl_, kTargetFormat, SDL_TEXTUREACCESS_TARGET, frameWidth_,
                                    frameHeight_);
        canvasW_ = frameWidth_;
        canvasH_ = frameHeight_;
        limitedFrame_ = false;
        if (!canvas_) {
            logOnce("render.canvas", std::string("the kept frame cannot be made, drawing whole "
                                                 "frames: ") +
                                         SDL_GetError());
            keepFrame_ = false;
        }
    }
    if (!canvas_ && !(software_ && keepFrame_)) limitedFrame_ = false;
    lastFramePartial_ = limitedFrame_;
    SDL_SetRenderTarget(sdl_, outputTarget());
    clips_.assign(1, {});
    if (limitedFrame_) {
        // Only the limit is redrawn: cleared there, the rest kept.
        frameLimit_ = {limit.x, limit.y, std::max(0, limit.w), std::max(0, limit.h)};
        applyClip();
        const SDL_Rect r{frameLimit_.x, frameLimit_.y, frameLimit_.w, frameLimit_.h};
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl_, clearColour.r, clearColour.g, clearColour.b, clearColour.a);
        SDL_RenderFillRect(sdl_, &r);
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        return;
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, clearColour.r, clearColour.g, clearColour.b, clearColour.a);
    SDL_RenderClear(sdl_);
}

void SdlRenderer::endFrame() {
    if (!inFrame_) return;
    flush();
    if (!targets_.empty()) {
        logOnce("render.unpopped-target", "a render target was still pushed at the end of a frame");
        targets_.clear();
        SDL_SetRenderTarget(sdl_, outputTarget());
    }
    if (clips_.size() != 1 || !clips_[0].empty()) {
        logOnce("render.unpopped-clip", "a clip was still pushed at the end of a frame");
        clips_.assign(1, {});
        SDL_RenderSetClipRect(sdl_, nullptr);
    }
    limitedFrame_ = false;
    if (useScaledCopies_) {
        // Room for a few screens' worth of scaled pictures.
        const size_t outputBytes = static_cast<size_t>(frameWidth_) * frameHeight_ * 4;
        scaledCopies_.trim(frameIndex_, 120, std::max<size_t>(16u << 20, 3 * outputBytes));
    }
    if (canvas_) {
        // Show the kept frame: copied whole onto the output.
        SDL_SetRenderTarget(sdl_, nullptr);
        SDL_RenderSetClipRect(sdl_, nullptr);
        SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(sdl_, canvas_, nullptr, nullptr);
    }
    if (mode_ == Mode::Window) {
        if (software_)
            presentSoftwareWindow();
        else
            SDL_RenderPresent(sdl_);
    } else {
        // Nothing to show: the frame stays in the buffer for readPixels.
        SDL_RenderFlush(sdl_);
    }
    inFrame_ = false;
}

void SdlRenderer::presentSoftwareWindow() {
    SDL_Surface* windowSurface = SDL_GetWindowSurface(window_);
    if (!windowSurface) return;
    if (windowSurface->w == surface_->w && windowSurface->h == surface_->h) {
        if (lastFramePartial_) {
            // Only the redrawn rectangle goes to the window.
            const SDL_Rect limit{frameLimit_.x, frameLimit_.y, frameLimit_.w, frameLimit_.h};
            const SDL_Rect whole{0, 0, surface_->w, surface_->h};
            SDL_Rect r{};
            if (!SDL_IntersectRect(&limit, &whole, &r)) return;
            SDL_Rect shown = r;
            SDL_BlitSurface(surface_, &r, windowSurface, &shown);
            SDL_UpdateWindowSurfaceRects(window_, &r, 1);
            return;
        }
        SDL_BlitSurface(surface_, nullptr, windowSurface, nullptr);
    } else {
        SDL_BlitScaled(surface_, nullptr, windowSurface, nullptr);
    }
    SDL_UpdateWindowSurface(window_);
}

namespace {
SDL_ScaleMode sdlScaleMode(Texture::Filter filter) {
    return filter == Texture::Filter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
}
} // namespace

SDL_Texture* SdlRenderer::sdlTextureFor(Texture* texture) {
    if (!texture) return nullptr;
    auto it = uploaded_.find(texture);
    if (it != uploaded_.end() && it->second.filter != texture->getFilter()) {
        if (batchTexture_ == it->second.sdlTexture) flush();
        it->second.filter = texture->getFilter();
        SDL_SetTextureScaleMode(it->second.sdlTexture, sdlScaleMode(it->second.filter));
    }
    if (texture->isRenderTarget()) {
        if (it != uploaded_.end()) return it->second.sdlTexture;
        SDL_Texture* t = SDL_CreateTexture(sdl_, kTargetFormat, SDL_TEXTUREACCESS_TARGET,
                                           texture->getPixelsWide(), texture->getPixelsHigh());
        if (!t) {
            logOnce("render.target-create",
                    std::string("render target cannot be made: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureScaleMode(t, sdlScaleMode(texture->getFilter()));
        // A new target starts transparent.
        SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
        SDL_SetRenderTarget(sdl_, t);
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
        SDL_RenderClear(sdl_);
        SDL_SetRenderTarget(sdl_, previous);
        uploaded_[texture] = {t, 0, screen_, texture->getFilter()};
        return t;
    }
    if (it != uploaded_.end() && it->second.version == texture->getVersion()) {
        it->second.lastDrawnScreen = screen_;
        return it->second.sdlTexture;
    }
    SDL_Texture* t = it != uploaded_.end() ? it->second.sdlTexture : nullptr;
    if (t) scaledCopies_.forget(t); // the picture changed
    if (!t) {
        t = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32,
                              useScaledCopies_ ? SDL_TEXTUREACCESS_STREAMING
                                               : SDL_TEXTUREACCESS_STATIC,
                              texture->getPixelsWide(), texture->getPixelsHigh());
        if (!t) {
            logOnce("render.upload:" + texture->getPath(),
                    "picture " + texture->getPath() + " cannot be uploaded: " + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureScaleMode(t, sdlScaleMode(texture->getFilter()));
    }
    if (mode_ == Mode::Window) {
        // A window keeps its pictures on the device; a copy in memory would
        // only wait for a device reset, so none is kept (a picture not yet
        // decoded goes from its file straight to the device).
        const bool decoded = texture->withPixels(
            [t](const uint8_t* rgba, int pitch) { SDL_UpdateTexture(t, nullptr, rgba, pitch); });
        // A file that no longer decodes (logged) is drawn transparent, not as
        // whatever the new device texture held.
        if (!decoded)
            SDL_UpdateTexture(t, nullptr, texture->getPixels().data(),
                              texture->getPixelsWide() * 4);
        texture->releasePixels();
    } else {
        // Offscreen (the harness) keeps them, for shots and tests.
        SDL_UpdateTexture(t, nullptr, texture->getPixels().data(), texture->getPixelsWide() * 4);
    }
    uploaded_[texture] = {t, texture->getVersion(), screen_, texture->getFilter()};
    return t;
}

void SdlRenderer::screenReplaced() {
    dropUnusedPictures();
    ++screen_;
}

void SdlRenderer::dropUnusedPictures() {
    // What the screen just gone drew (its dialogs too) stays while the next
    // one runs: a replay or the next level draws much of it again.
    if (mode_ != Mode::Window) return;
    for (auto it = uploaded_.begin(); it != uploaded_.end();) {
        const Texture* texture = it->first;
        // Only the cache holds it (no sprite, frame or font can draw it without
        // asking the cache again) and its file can give it back.
        const bool unused = !texture->isRenderTarget() && texture->getReferenceCount() == 1 &&
                            texture->pixelsInFile() && it->second.lastDrawnScreen < screen_;
        if (unused) {
            if (batchTexture_ == it->second.sdlTexture) flush();
            scaledCopies_.forget(it->second.sdlTexture);
            SDL_DestroyTexture(it->second.sdlTexture);
            it = uploaded_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::forgetTexture(const Texture* texture) {
    auto it = uploaded_.find(texture);
    if (it == uploaded_.end()) return;
    if (batchTexture_ == it->second.sdlTexture) flush();
    for (const Target& target : targets_) {
        if (target.texture == texture) {
            // Drawing into a dying target: drop the draws from here on.
            logOnce("render.target-died", "a render target was destroyed while pushed");
        }
    }
    scaledCopies_.forget(it->second.sdlTexture);
    SDL_DestroyTexture(it->second.sdlTexture);
    uploaded_.erase(it);
}

void SdlRenderer::applyBlend(SDL_Texture* texture, BlendMode mode) {
    const SDL_BlendMode blend = sdlBlend(mode, eraseBlend_);
    if (texture)
        SDL_SetTextureBlendMode(texture, blend);
    else
        SDL_SetRenderDrawBlendMode(sdl_, blend);
}

void SdlRenderer::flush() {
    if (batchIndices_.empty()) {
        batchVertices_.clear();
        return;
    }
    applyBlend(batchTexture_, batchMode_);
    SDL_RenderGeometry(sdl_, batchTexture_, batchVertices_.data(),
                       static_cast<int>(batchVertices_.size()), batchIndices_.data(),
                       static_cast<int>(batchIndices_.size()));
    batchVertices_.clear();
    batchIndices_.clear();
}

void SdlRenderer::drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                                const int* indices, int indexCount, BlendMode mode) {
    if (!inFrame_ || !vertices || vertexCount <= 0 || !indices || indexCount <= 0) return;
    SDL_Texture* sdlTexture = nullptr;
    if (texture) {
        sdlTexture = sdlTextureFor(texture);
        if (!sdlTexture) return;
        if (!targets_.empty() && targets_.back().texture == texture) {
            logOnce("render.self-draw", "a render target cannot be drawn into itself");
            return;
        }
    }

    // Design points (or target points) -> pixels of the current target:
    // x * scale + left, bottom - y * scale.
    float scale = 1, left = 0, bottom = 0;
    currentMapping(scale, left, bottom);

    if (mode == BlendMode::Erase && !deviceErase_) {
        if (!targets_.empty()) targets_.back().texture->setTargetOpaque(false);
        flush();
        std::vector<SDL_Vertex> mapped(static_cast<size_t>(vertexCount));
        for (int i = 0; i < vertexCount; ++i) {
            mapped[i].position = {left + vertices[i].position.x * scale,
                                  bottom - vertices[i].position.y * scale};
            mapped[i].color = {vertices[i].color.r, vertices[i].color.g, vertices[i].color.b,
                               vertices[i].color.a};
            mapped[i].tex_coord = {vertices[i].uv.x, vertices[i].uv.y};
        }
        eraseOnCpu(sdlTexture, mapped.data(), vertexCount, indices, indexCount);
        return;
    }

    if (sdlTexture != batchTexture_ || mode != batchMode_ ||
        batchVertices_.size() + static_cast<size_t>(vertexCount) > kMaxBatchVertices) {
        flush();
        batchTexture_ = sdlTexture;
        batchMode_ = mode;
    }
    const int base = static_cast<int>(batchVertices_.size());
    batchVertices_.resize(batchVertices_.size() + static_cast<size_t>(vertexCount));
    SDL_Vertex* out = batchVertices_.data() + base;
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        out[i].position.x = left + v.position.x * scale;
        out[i].position.y = bottom - v.position.y * scale;
        out[i].color = {v.color.r, v.color.g, v.color.b, v.color.a};
        out[i].tex_coord.x = v.uv.x;
        out[i].tex_coord.y = v.uv.y;
    }
    if (!targets_.empty()) noteTargetOpacity(texture, out, vertexCount, mode);
    if (software_ && sdlTexture && vertexCount == 4) {
        bool upright = false;
        if (!clipSoftwareQuad(out, upright)) {
            batchVertices_.resize(static_cast<size_t>(base));
            return;
        }
        if (upright && useScaledCopies_) {
            SDL_Vertex quad[4];
            std::copy(out, out + 4, quad);
            batchVertices_.resize(static_cast<size_t>(base));
            if (drawScaledCopy(texture, sdlTexture, quad, indices, indexCount, mode)) return;
            // Drawn as triangles after all; the batch is as it was.
            batchVertices_.insert(batchVertices_.end(), quad, quad + 4);
            out = batchVertices_.data() + base;
        }
    }
    for (int i = 0; i < indexCount; ++i) {
        const int index = indices[i];
        if (index < 0 || index >= vertexCount) {
            // Drop the whole call rather than read out of bounds.
            batchVertices_.resize(static_cast<size_t>(base));
            batchIndices_.resize(batchIndices_.size() - static_cast<size_t>(i));
            logOnce("render.bad-index", "a draw call had an index out of range; dropped");
            return;
        }
        batchIndices_.push_back(base + index);
    }
    if (software_ && sdlTexture) splitTurnedRectangles(batchIndices_.size() - indexCount);
}

void SdlRenderer::noteTargetOpacity(const Texture* texture, const SDL_Vertex* v, int vertexCount,
                                    BlendMode mode) {
    Target& target = targets_.back();
    bool opaqueDraw = texture && texture->isOpaque() && vertexCount == 4;
    for (int i = 0; i < vertexCount && opaqueDraw; ++i)
        opaqueDraw = v[i].color.a == 255;
    if (!opaqueDraw) {
        // Blending keeps an opaque pixel opaque; erasing and a see-through
        // plain copy do not.
        if (mode == BlendMode::Erase || mode == BlendMode::None)
            target.texture->setTargetOpaque(false);
        return;
    }
    if (mode != BlendMode::Alpha && mode != BlendMode::None) return;
    if (!clips_.back().empty()) return;
    // An upright quad over the whole target.
    const Box b = boxOf(v);
    if (cornersOnBox(v, b) && b.x0 <= 0 && b.y0 <= 0 && b.x1 >= static_cast<float>(target.width) &&
        b.y1 >= static_cast<float>(target.height))
        target.texture->setTargetOpaque(true);
}

// SDL's software renderer scales a picture that reaches past the output's
// edge whole into a temporary picture first, and still works through one
// that lies outside the clip: for a large background that is most of a
// frame's cost. An upright quad is cut to the output here (the same cut in
// every frame, so a partial frame matches a whole one), and one outside the
// clip is dropped. False: nothing of it shows.
bool SdlRenderer::clipSoftwareQuad(SDL_Vertex* v, bool& upright) const {
    upright = false;
    const Box box = boxOf(v);
    const float x0 = box.x0, x1 = box.x1, y0 = box.y0, y1 = box.y1;
    if (!(x1 - x0 > 1e-3f) || !(y1 - y0 > 1e-3f)) return true;
    // Upright: every corner on the box, u following x alone and v y alone.
    float uAt[2] = {0, 0}, vAt[2] = {0, 0};
    bool seenU[2] = {false, false}, seenV[2] = {false, false};
    for (int i = 0; i < 4; ++i) {
        const bool left = same(v[i].position.x, x0), top = same(v[i].position.y, y0);
        if (!left && !same(v[i].position.x, x1)) return true;
        if (!top && !same(v[i].position.y, y1)) return true;
        const int cu = left ? 0 : 1, cv = top ? 0 : 1;
        if (seenU[cu] && !same(uAt[cu], v[i].tex_coord.x)) return true;
        if (seenV[cv] && !same(vAt[cv], v[i].tex_coord.y)) return true;
        uAt[cu] = v[i].tex_coord.x;
        vAt[cv] = v[i].tex_coord.y;
        seenU[cu] = seenV[cv] = true;
    }
    upright = true;
    int tw = 0, th = 0;
    currentTargetSize(tw, th);
    // The clip in force (as applyClip sets it); outside it nothing is drawn.
    int cx0 = 0, cy0 = 0, cx1 = tw, cy1 = th;
    if (!clips_.back().empty()) {
        const ClipRect& c = clips_.back().back();
        cx0 = c.x, cy0 = c.y, cx1 = c.x + c.w, cy1 = c.y + c.h;
    }
    if (limitedFrame_ && targets_.empty()) {
        cx0 = std::max(cx0, frameLimit_.x);
        cy0 = std::max(cy0, frameLimit_.y);
        cx1 = std::min(cx1, frameLimit_.x + frameLimit_.w);
        cy1 = std::min(cy1, frameLimit_.y + frameLimit_.h);
    }
    if (x1 <= static_cast<float>(cx0) || x0 >= static_cast<float>(cx1) ||
        y1 <= static_cast<float>(cy0) || y0 >= static_cast<float>(cy1))
        return false;
    const float nx0 = std::max(x0, 0.0f), nx1 = std::min(x1, static_cast<float>(tw));
    const float ny0 = std::max(y0, 0.0f), ny1 = std::min(y1, static_cast<float>(th));
    if (nx0 >= nx1 || ny0 >= ny1) return false;
    if (nx0 == x0 && nx1 == x1 && ny0 == y0 && ny1 == y1) return true;
    auto along = [](float a, float b, float t) { return a + (b - a) * t; };
    const float nu0 = along(uAt[0], uAt[1], (nx0 - x0) / (x1 - x0));
    const float nu1 = along(uAt[0], uAt[1], (nx1 - x0) / (x1 - x0));
    const float nv0 = along(vAt[0], vAt[1], (ny0 - y0) / (y1 - y0));
    const float nv1 = along(vAt[0], vAt[1], (ny1 - y0) / (y1 - y0));
    for (int i = 0; i < 4; ++i) {
        const bool left = same(v[i].position.x, x0), top = same(v[i].position.y, y0);
        v[i].position.x = left ? nx0 : nx1;
        v[i].tex_coord.x = left ? nu0 : nu1;
        v[i].position.y = top ? ny0 : ny1;
        v[i].tex_coord.y = top ? nv0 : nv1;
    }
    return true;
}

// SDL's software renderer fills a pair of triangles pixel by pixel, and a
// scaled copy of its own rounds the source to the clip, so a partly redrawn
// frame would not match a whole one. A scaled copy of the picture made once
// and copied 1:1 is exact and several times cheaper; small quads that would
// need a copy of their own stay triangles.
bool SdlRenderer::drawScaledCopy(Texture* texture, SDL_Texture* sdlTexture, const SDL_Vertex* q,
                                 const int* indices, int indexCount, BlendMode mode) {
    constexpr int kMinScaledAreaPx = 64 * 64;
    if (!texture || texture->isRenderTarget() || mode == BlendMode::Erase || indexCount != 6)
        return false;
    // The two triangles must be the quad's: each corner used, none twice in
    // one triangle.
    int uses[4] = {0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        if (indices[i] < 0 || indices[i] > 3) return false;
        ++uses[indices[i]];
    }
    for (int t = 0; t < 6; t += 3) {
        if (indices[t] == indices[t + 1] || indices[t] == indices[t + 2] ||
            indices[t + 1] == indices[t + 2])
            return false;
    }
    for (int u : uses)
        if (u == 0) return false;
    // SDL tints a copy with one colour.
    const SDL_Color c = q[0].color;
    for (int i = 1; i < 4; ++i) {
        const SDL_Color& o = q[i].color;
        if (o.r != c.r || o.g != c.g || o.b != c.b || o.a != c.a) return false;
    }
    const Box box = boxOf(q);
    const float x0 = box.x0, x1 = box.x1, y0 = box.y0, y1 = box.y1;
    // The picture coordinates at the left and right edge, the top and bottom.
    float uLeft = 0, uRight = 0, vTop = 0, vBottom = 0;
    for (int i = 0; i < 4; ++i) {
        (same(q[i].position.x, x0) ? uLeft : uRight) = q[i].tex_coord.x;
        (same(q[i].position.y, y0) ? vTop : vBottom) = q[i].tex_coord.y;
    }
    const int dx0 = static_cast<int>(std::lround(x0)), dx1 = static_cast<int>(std::lround(x1));
    const int dy0 = static_cast<int>(std::lround(y0)), dy1 = static_cast<int>(std::lround(y1));
    const int w = dx1 - dx0, h = dy1 - dy0;
    if (w <= 0 || h <= 0) return false;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(sdlTexture, nullptr, nullptr, &tw, &th) != 0) return false;
    const bool mirrorX = uLeft > uRight, mirrorY = vTop > vBottom;
    const auto texel = [](float t, int size) {
        return std::clamp(static_cast<int>(std::lround(t * static_cast<float>(size))), 0, size);
    };
    const int sx0 = texel(std::min(uLeft, uRight), tw), sx1 = texel(std::max(uLeft, uRight), tw);
    const int sy0 = texel(std::min(vTop, vBottom), th), sy1 = texel(std::max(vTop, vBottom), th);
    const int sw = sx1 - sx0, sh = sy1 - sy0;
    if (sw <= 0 || sh <= 0) return false;

    SDL_Texture* source = sdlTexture;
    SDL_Rect sourceRect{sx0, sy0, sw, sh};
    if (sw != w || sh != h || mirrorX || mirrorY) {
        if (static_cast<long long>(w) * h < kMinScaledAreaPx) return false;
        source = scaledCopies_.get(sdl_, sdlTexture, sx0, sy0, sw, sh, w, h, mirrorX, mirrorY,
                                   frameIndex_);
        if (!source) return false;
        sourceRect = {0, 0, w, h};
    }
    flush();
    SDL_SetTextureColorMod(source, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(source, c.a);
    SDL_SetTextureBlendMode(source, sdlBlend(mode, eraseBlend_));
    const SDL_Rect dst{dx0, dy0, w, h};
    SDL_RenderCopy(sdl_, source, &sourceRect, &dst);
    // The picture's own tint stays plain for the triangles drawn with it.
    if (source == sdlTexture) {
        SDL_SetTextureColorMod(source, 255, 255, 255);
        SDL_SetTextureAlphaMod(source, 255);
    }
    return true;
}

// SDL's software renderer draws two triangles that form an axis-aligned
// rectangle as a plain copy, which loses a texture turned by 90 degrees
// (a sprite rotated a quarter turn, or a frame stored turned). Such pairs
// get a centre vertex so they are drawn as real triangles.
void SdlRenderer::splitTurnedRectangles(size_t firstIndex) {
    std::vector<int> out;
    bool changed = false;
    size_t i = firstIndex;
    for (; i + 6 <= batchIndices_.size(); i += 6) {
        const int* t = &batchIndices_[i];
        // The four distinct corners of the pair, if it is one quad.
        int corners[4];
        int n = 0;
        for (int k = 0; k < 6 && n <= 4; ++k) {
            bool seen = false;
            for (int m = 0; m < n; ++m)
                seen = seen || corners[m] == t[k];
            if (!seen) {
                if (n == 4) {
                    n = 5;
                    break;
                }
                corners[n++] = t[k];
            }
        }
        bool turned = false;
        if (n == 4) {
            // Any two corners on one horizontal screen line: if u stays the
            // same along it while v changes, the texture runs sideways.
            for (int a = 0; a < 4 && !turned; ++a) {
                for (int b = a + 1; b < 4 && !turned; ++b) {
                    const SDL_Vertex& va = batchVertices_[corners[a]];
                    const SDL_Vertex& vb = batchVertices_[corners[b]];
                    if (same(va.position.y, vb.position.y) && !same(va.position.x, vb.position.x) &&
                        same(va.tex_coord.x, vb.tex_coord.x) &&
                        !same(va.tex_coord.y, vb.tex_coord.y)) {
                        turned = true;
                    }
                }
            }
        }
        if (!turned) {
            out.insert(out.end(), t, t + 6);
            continue;
        }
        changed = true;
        SDL_Vertex centre{};
        float cx = 0, cy = 0, cu = 0, cv = 0;
        int r = 0, g = 0, bl = 0, al = 0;
        for (int c : corners) {
            const SDL_Vertex& v = batchVertices_[c];
            cx += v.position.x / 4;
            cy += v.position.y / 4;
            cu += v.tex_coord.x / 4;
            cv += v.tex_coord.y / 4;
            r += v.color.r;
            g += v.color.g;
            bl += v.color.b;
            al += v.color.a;
        }
        centre.position = {cx, cy};
        centre.tex_coord = {cu, cv};
        centre.color = {static_cast<Uint8>(r / 4), static_cast<Uint8>(g / 4),
                        static_cast<Uint8>(bl / 4), static_cast<Uint8>(al / 4)};
        const int ci = static_cast<int>(batchVertices_.size());
        batchVertices_.push_back(centre);
        // Each triangle of the pair becomes two around the centre; the
        // triangle's edge that is the quad's diagonal is left out.
        for (int tri = 0; tri < 2; ++tri) {
            for (int e = 0; e < 3; ++e) {
                const int p = t[tri * 3 + e];
                const int q = t[tri * 3 + (e + 1) % 3];
                // The diagonal is the edge shared with the other triangle.
                const int* u = &t[(1 - tri) * 3];
                const bool shared =
                    (p == u[0] || p == u[1] || p == u[2]) && (q == u[0] || q == u[1] || q == u[2]);
                if (shared) continue;
                out.push_back(p);
                out.push_back(q);
                out.push_back(ci);
            }
        }
    }
    if (!changed) return;
    out.insert(out.end(), batchIndices_.begin() + static_cast<std::ptrdiff_t>(i),
               batchIndices_.end());
    batchIndices_.resize(firstIndex);
    batchIndices_.insert(batchIndices_.end(), out.begin(), out.end());
}

// The software renderer has no custom blend, so an erase draw is done by
// hand: the source is drawn alone into a scratch target to get its coverage,
// and the affected pixels of the current target are scaled by 1 - coverage.
void SdlRenderer::eraseOnCpu(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount) {
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] < 0 || indices[i] >= vertexCount) return;
    }
    int tw = 0, th = 0;
    currentTargetSize(tw, th);
    float minX = vertices[0].position.x, maxX = minX;
    float minY = vertices[0].position.y, maxY = minY;
    for (int i = 1; i < vertexCount; ++i) {
        minX = std::min(minX, vertices[i].position.x);
        maxX = std::max(maxX, vertices[i].position.x);
        minY = std::min(minY, vertices[i].position.y);
        maxY = std::max(maxY, vertices[i].position.y);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int x1 = std::min(tw, static_cast<int>(std::ceil(maxX)));
    const int y1 = std::min(th, static_cast<int>(std::ceil(maxY)));
    if (x1 <= x0 || y1 <= y0) return;
    const SDL_Rect box{x0, y0, x1 - x0, y1 - y0};

    if (!scratch_ || scratchW_ < tw || scratchH_ < th) {
        if (scratch_) SDL_DestroyTexture(scratch_);
        scratchW_ = std::max(tw, scratchW_);
        scratchH_ = std::max(th, scratchH_);
        scratch_ =
            SDL_CreateTexture(sdl_, kTargetFormat, SDL_TEXTUREACCESS_TARGET, scratchW_, scratchH_);
        if (!scratch_) return;
    }
    if (!patch_ || patchW_ < box.w || patchH_ < box.h) {
        if (patch_) SDL_DestroyTexture(patch_);
        patchW_ = std::max(box.w, patchW_);
        patchH_ = std::max(box.h, patchH_);
        patch_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                   patchW_, patchH_);
        if (!patch_) return;
    }
    SDL_Texture* target = targets_.empty() ? outputTarget() : targets_.back().sdlTexture;

    // Coverage of the source alone.
    SDL_SetRenderTarget(sdl_, scratch_);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderFillRect(sdl_, &box);
    if (texture)
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    else
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(sdl_, texture, vertices, vertexCount, indices, indexCount);
    const size_t bytes = static_cast<size_t>(box.w) * box.h * 4;
    srcPixels_.resize(bytes);
    dstPixels_.resize(bytes);
    SDL_RenderReadPixels(sdl_, &box, SDL_PIXELFORMAT_RGBA32, srcPixels_.data(), box.w * 4);

    SDL_SetRenderTarget(sdl_, target);
    applyClip();
    SDL_RenderReadPixels(sdl_, &box, SDL_PIXELFORMAT_RGBA32, dstPixels_.data(), box.w * 4);
    for (size_t p = 0; p < bytes; p += 4) {
        const unsigned keep = 255u - srcPixels_[p + 3];
        for (size_t c = 0; c < 4; ++c) {
            dstPixels_[p + c] = static_cast<uint8_t>((dstPixels_[p + c] * keep + 127u) / 255u);
        }
    }
    const SDL_Rect patchRect{0, 0, box.w, box.h};
    SDL_UpdateTexture(patch_, &patchRect, dstPixels_.data(), box.w * 4);
    SDL_SetTextureBlendMode(patch_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdl_, patch_, &patchRect, &box);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

bool SdlRenderer::pushTarget(Texture* target) {
    if (!target || !target->isRenderTarget()) return false;
    SDL_Texture* t = sdlTextureFor(target);
    if (!t) return false;
    flush();
    SDL_SetRenderTarget(sdl_, t);
    targets_.push_back({target, t, target->getPixelsWide(), target->getPixelsHigh()});
    clips_.emplace_back();
    applyClip();
    return true;
}

void SdlRenderer::popTarget() {
    if (targets_.empty()) return;
    flush();
    targets_.pop_back();
    clips_.pop_back();
    SDL_SetRenderTarget(sdl_, targets_.empty() ? outputTarget() : targets_.back().sdlTexture);
    applyClip();
}

void SdlRenderer::applyClip() {
    const auto& stack = clips_.back();
    // A partial frame clips everything drawn on the output to its limit.
    const bool onLimitedOutput = limitedFrame_ && targets_.empty();
    if (stack.empty() && !onLimitedOutput) {
        SDL_RenderSetClipRect(sdl_, nullptr);
        return;
    }
    ClipRect c = stack.empty() ? frameLimit_ : stack.back();
    if (onLimitedOutput && !stack.empty()) {
        const int x0 = std::max(c.x, frameLimit_.x), y0 = std::max(c.y, frameLimit_.y);
        const int x1 = std::min(c.x + c.w, frameLimit_.x + frameLimit_.w);
        const int y1 = std::min(c.y + c.h, frameLimit_.y + frameLimit_.h);
        c = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    const SDL_Rect r{c.x, c.y, c.w, c.h};
    if (r.w <= 0 || r.h <= 0) {
        // SDL reads an empty rectangle as "no clip"; a one-pixel rectangle
        // outside the target clips everything instead.
        const SDL_Rect outside{-2, -2, 1, 1};
        SDL_RenderSetClipRect(sdl_, &outside);
        return;
    }
    SDL_RenderSetClipRect(sdl_, &r);
}

void SdlRenderer::pushClip(const Rect& rect) {
    flush();
    float scale = 1, left = 0, bottom = 0;
    currentMapping(scale, left, bottom);
    // Design rectangle (y up) -> pixel rectangle (y down), whole pixels.
    int x0 = static_cast<int>(std::lround(left + rect.minX() * scale));
    int x1 = static_cast<int>(std::lround(left + rect.maxX() * scale));
    int y0 = static_cast<int>(std::lround(bottom - rect.maxY() * scale));
    int y1 = static_cast<int>(std::lround(bottom - rect.minY() * scale));
    auto& stack = clips_.back();
    if (!stack.empty()) {
        const ClipRect& outer = stack.back();
        x0 = std::max(x0, outer.x);
        y0 = std::max(y0, outer.y);
        x1 = std::min(x1, outer.x + outer.w);
        y1 = std::min(y1, outer.y + outer.h);
    }
    stack.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    applyClip();
}

void SdlRenderer::popClip() {
    if (clips_.back().empty()) return;
    flush();
    clips_.back().pop_back();
    applyClip();
}

void SdlRenderer::clear(Color4B colour) {
    flush();
    // SDL clears a target whole, past any clip.
    if (!targets_.empty()) targets_.back().texture->setTargetOpaque(colour.a == 255);
    SDL_SetRenderDrawColor(sdl_, colour.r, colour.g, colour.b, colour.a);
    if (limitedFrame_ && targets_.empty()) {
        // SDL clears past any clip; a partial frame keeps what lies outside.
        const SDL_Rect r{frameLimit_.x, frameLimit_.y, frameLimit_.w, frameLimit_.h};
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(sdl_, &r);
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        return;
    }
    SDL_RenderClear(sdl_);
}

bool SdlRenderer::readPixels(Image& out) {
    flush();
    int w = 0, h = 0;
    currentTargetSize(w, h);
    out.width = w;
    out.height = h;
    out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0) {
        logWarning(std::string("pixels cannot be read: ") + SDL_GetError());
        return false;
    }
    if (useScaledCopies_ && targets_.empty()) {
        // A window's frame is opaque; SDL's fast blend copy leaves its alpha
        // a step short of full where pictures were translucent.
        for (size_t a = 3; a < out.rgba.size(); a += 4)
            out.rgba[a] = 255;
    }
    return true;
}

bool SdlRenderer::readWindowPixels(Image& out) {
    if (!software_ || !window_) return false;
    SDL_Surface* shown = SDL_GetWindowSurface(window_);
    if (!shown) return false;
    out.width = shown->w;
    out.height = shown->h;
    out.rgba.assign(static_cast<size_t>(shown->w) * shown->h * 4, 0);
    if (SDL_ConvertPixels(shown->w, shown->h, shown->format->format, shown->pixels, shown->pitch,
                          SDL_PIXELFORMAT_RGBA32, out.rgba.data(), shown->w * 4) != 0)
        return false;
    // The window's pixels carry no alpha: opaque, as the frame is.
    for (size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = 255;
    return true;
}

void SdlRenderer::finish() {
    flush();
    // Reading a pixel waits for the device to finish what was queued.
    uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(sdl_, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

void SdlRenderer::submitRawGeometry(Texture* texture, const Vertex* pixelVertices, int vertexCount,
                                    const int* indices, int indexCount) {
    flush();
    SDL_Texture* t = sdlTextureFor(texture);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(sdl_, t, reinterpret_cast<const SDL_Vertex*>(pixelVertices), vertexCount,
                       indices, indexCount);
}

} // namespace grove
