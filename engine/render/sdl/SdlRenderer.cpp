#include "engine/render/sdl/SdlRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/SdlCpuEraser.h"
#include "engine/render/sdl/SdlDeviceProbe.h"
#include "engine/render/sdl/SoftwareQuad.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace grove {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));

namespace {

// Large batches only cost memory; flushing now and then keeps it bounded.
constexpr size_t kMaxBatchVertices = 1 << 16;

// Target textures use the format both the GL and the software renderer keep.
constexpr Uint32 kTargetFormat = SDL_PIXELFORMAT_ARGB8888;

// What SDL_RenderGeometry accepts of a textured vertex (NaN fails too).
bool pictureCoordinateOk(const SDL_Vertex& v) {
    return v.tex_coord.x >= 0 && v.tex_coord.x <= 1 && v.tex_coord.y >= 0 && v.tex_coord.y <= 1;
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

// SoftwareQuad reads and cuts the batch's vertices in the engine's layout,
// which the asserts above hold the same as SDL's.
Vertex* asVertices(SDL_Vertex* v) {
    return reinterpret_cast<Vertex*>(v);
}
const Vertex* asVertices(const SDL_Vertex* v) {
    return reinterpret_cast<const Vertex*>(v);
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
            options.accelerated && !(mode_ == Mode::Window && options.softwareWhenGlOnCpu &&
                                     !SdlDeviceProbe::hasGraphicsDevice());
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
        if (mode_ == Mode::Window && !options.iconPath.empty()) showIcon(options.iconPath);
        if (accelerated) {
            Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
            if (options.vsync && mode_ == Mode::Window) rflags |= SDL_RENDERER_PRESENTVSYNC;
            sdl_ = SDL_CreateRenderer(window_, -1, rflags);
            if (sdl_) SdlDeviceProbe::pinDriverLibraries();
            if (!sdl_) {
                logInfo(std::string("no accelerated renderer, using software: ") + SDL_GetError());
            } else if (mode_ == Mode::Window && options.softwareWhenGlOnCpu &&
                       SdlDeviceProbe::openGlDrawsOnCpu()) {
                logInfo("OpenGL draws on the CPU here, using the software renderer");
                SDL_DestroyRenderer(sdl_);
                sdl_ = nullptr;
            }
        }
    }

    if (!sdl_) {
        int sw = w, sh = h;
        if (window_) SDL_GetWindowSizeInPixels(window_, &sw, &sh);
        if (!makeSoftwareOutput(sw, sh)) return false;
        software_ = true;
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
    textures_.attach(sdl_, mode_ == Mode::Window, useScaledCopies_, [this](SDL_Texture* t) {
        if (batchTexture_ == t) flush();
    });
    return true;
}

void SdlRenderer::showIcon(const std::string& path) {
    SDL_Surface* icon = IMG_Load(path.c_str());
    if (!icon) {
        logInfo("window icon " + path + " cannot be loaded (" + IMG_GetError() +
                "); the window shows the desktop's default");
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

bool SdlRenderer::makeSoftwareOutput(int widthPx, int heightPx) {
    surface_ = nullptr;
    drawsInWindow_ = false;
    if (window_) {
        // The window's own picture (its shared-memory image): drawn there, the
        // frame is kept where the window shows it and never copied. Without
        // this hint SDL would probe for an OpenGL context to show it through.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        surface_ = SDL_GetWindowSurface(window_);
        drawsInWindow_ = surface_ != nullptr;
        if (!surface_)
            logInfo(std::string("no window surface to draw in, drawing beside it: ") +
                    SDL_GetError());
    }
    if (!surface_) {
        // Our own surface, so the CPU erase and shots can reach the pixels; a
        // window gets it copied in on endFrame, by plain copy (the frame is
        // opaque, and the window's pixels have no alpha to blend with).
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, widthPx, heightPx, 32, kTargetFormat);
        if (!surface_) {
            logWarning(std::string("software surface cannot be made: ") + SDL_GetError());
            return false;
        }
        SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
    }
    surfaceW_ = surface_->w;
    surfaceH_ = surface_->h;
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        logWarning(std::string("software renderer cannot start: ") + SDL_GetError());
        return false;
    }
    return true;
}

SdlRenderer::~SdlRenderer() {
    scaledCopies_.clear(); // before the renderer they belong to
    if (canvas_) SDL_DestroyTexture(canvas_);
    textures_.clear();
    eraser_.release();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_ && !drawsInWindow_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlRenderer::name() const {
    return backendName_;
}

int SdlRenderer::pixelWidth() const {
    int w = 0, h = 0;
    if (software_) return surface_ ? surface_->w : 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    return w;
}

int SdlRenderer::pixelHeight() const {
    int w = 0, h = 0;
    if (software_) return surface_ ? surface_->h : 0;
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
        bool remake = ww > 0 && wh > 0 && (!surface_ || ww != surfaceW_ || wh != surfaceH_);
        if (drawsInWindow_ && surface_) {
            // SDL makes the window's picture anew after a resize (the old one
            // is gone then): that picture is the one to follow.
            SDL_Surface* shown = SDL_GetWindowSurface(window_);
            remake = !shown || shown != surface_ || shown->w != surfaceW_ || shown->h != surfaceH_;
        }
        if (remake) {
            scaledCopies_.clear();
            textures_.clear();
            eraser_.release();
            SDL_DestroyRenderer(sdl_);
            sdl_ = nullptr;
            if (!drawsInWindow_) SDL_FreeSurface(surface_);
            // The window's picture of the old size is gone with the resize.
            // On failure (logged) the frames draw nothing until a later one
            // makes it.
            makeSoftwareOutput(ww, wh);
            textures_.attach(sdl_, mode_ == Mode::Window, useScaledCopies_, [this](SDL_Texture* t) {
                if (batchTexture_ == t) flush();
            });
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
    if (drawsInWindow_) {
        // The frame is in the window's picture already: only shown.
        if (lastFramePartial_) {
            const SDL_Rect limit{frameLimit_.x, frameLimit_.y, frameLimit_.w, frameLimit_.h};
            const SDL_Rect whole{0, 0, surface_->w, surface_->h};
            SDL_Rect r{};
            if (SDL_IntersectRect(&limit, &whole, &r)) SDL_UpdateWindowSurfaceRects(window_, &r, 1);
            return;
        }
        SDL_UpdateWindowSurface(window_);
        return;
    }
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

SDL_Texture* SdlRenderer::sdlTextureFor(Texture* texture) {
    return textures_.textureFor(texture, screen_);
}

void SdlRenderer::screenReplaced(bool sameKind) {
    dropUnusedPictures(sameKind);
    ++screen_;
}

void SdlRenderer::dropUnusedPictures(bool sameKind) {
    // What the screen just gone drew (its dialogs too) stays while the next
    // one of its kind runs: a replay or the next level draws much of it
    // again. Another kind of screen keeps only what its nodes hold.
    textures_.dropUnusedBefore(sameKind ? screen_ : screen_ + 1);
}

void SdlRenderer::forgetTexture(const Texture* texture) {
    if (!textures_.holds(texture)) return;
    for (const Target& target : targets_) {
        if (target.texture == texture) {
            // Drawing into a dying target: drop the draws from here on.
            logOnce("render.target-died", "a render target was destroyed while pushed");
        }
    }
    textures_.forget(texture);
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
    // SDL refuses a whole geometry call, the batch it joins included, when
    // one picture coordinate lies outside 0..1: such triangles are left out
    // alone (below), and a quad with one is not copied whole.
    bool uvInRange = true;
    for (int i = 0; i < vertexCount && sdlTexture && uvInRange; ++i)
        uvInRange = pictureCoordinateOk(out[i]);
    if (software_ && sdlTexture && vertexCount == 4 && uvInRange) {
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
    // Whole triangles only, each checked: one bad corner costs its triangle,
    // not the call or the batch.
    const size_t firstIndex = batchIndices_.size();
    bool dropped = false;
    for (int t = 0; t + 2 < indexCount; t += 3) {
        bool ok = true;
        for (int k = 0; k < 3 && ok; ++k) {
            const int index = indices[t + k];
            ok = index >= 0 && index < vertexCount &&
                 (uvInRange || !sdlTexture || pictureCoordinateOk(out[index]));
        }
        if (!ok) {
            dropped = true;
            continue;
        }
        for (int k = 0; k < 3; ++k)
            batchIndices_.push_back(base + indices[t + k]);
    }
    // SDL checks every vertex of a call, used or not: the left-out corners
    // get harmless coordinates.
    for (int i = 0; i < vertexCount && sdlTexture && !uvInRange; ++i) {
        if (pictureCoordinateOk(out[i])) continue;
        SDL_FPoint& uv = out[i].tex_coord;
        uv.x = uv.x > 1 ? 1.f : (uv.x >= 0 ? uv.x : 0.f);
        uv.y = uv.y > 1 ? 1.f : (uv.y >= 0 ? uv.y : 0.f);
    }
    if (dropped || indexCount % 3 != 0)
        logOnce("render.bad-triangle", "a draw call had triangles with an index out of range or "
                                       "a picture coordinate outside 0..1; those were left out");
    if (software_ && sdlTexture) splitTurnedRectangles(firstIndex);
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
    const QuadBox b = SoftwareQuad::boxOf(asVertices(v));
    if (SoftwareQuad::cornersOnBox(asVertices(v), b) && b.x0 <= 0 && b.y0 <= 0 &&
        b.x1 >= static_cast<float>(target.width) && b.y1 >= static_cast<float>(target.height))
        target.texture->setTargetOpaque(true);
}

// SDL's software renderer scales a picture that reaches past the output's
// edge whole into a temporary picture first, and still works through one
// that lies outside the clip: for a large background that is most of a
// frame's cost (see SoftwareQuad::clipToOutput).
bool SdlRenderer::clipSoftwareQuad(SDL_Vertex* v, bool& upright) const {
    int tw = 0, th = 0;
    currentTargetSize(tw, th);
    // The clip in force (as applyClip sets it); outside it nothing is drawn.
    PixelBounds clip{0, 0, tw, th};
    if (!clips_.back().empty()) {
        const ClipRect& c = clips_.back().back();
        clip = {c.x, c.y, c.x + c.w, c.y + c.h};
    }
    if (limitedFrame_ && targets_.empty()) {
        clip.x0 = std::max(clip.x0, frameLimit_.x);
        clip.y0 = std::max(clip.y0, frameLimit_.y);
        clip.x1 = std::min(clip.x1, frameLimit_.x + frameLimit_.w);
        clip.y1 = std::min(clip.y1, frameLimit_.y + frameLimit_.h);
    }
    return SoftwareQuad::clipToOutput(asVertices(v), tw, th, clip, upright);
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
    const QuadBox box = SoftwareQuad::boxOf(asVertices(q));
    const float x0 = box.x0, x1 = box.x1, y0 = box.y0, y1 = box.y1;
    // The picture coordinates at the left and right edge, the top and bottom.
    float uLeft = 0, uRight = 0, vTop = 0, vBottom = 0;
    for (int i = 0; i < 4; ++i) {
        (SoftwareQuad::same(q[i].position.x, x0) ? uLeft : uRight) = q[i].tex_coord.x;
        (SoftwareQuad::same(q[i].position.y, y0) ? vTop : vBottom) = q[i].tex_coord.y;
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
    std::vector<Vertex> centres;
    SoftwareQuad::splitTurnedRectangles(asVertices(batchVertices_.data()), batchVertices_.size(),
                                        batchIndices_, firstIndex, centres);
    for (const Vertex& c : centres)
        batchVertices_.push_back(SDL_Vertex{{c.position.x, c.position.y},
                                            {c.color.r, c.color.g, c.color.b, c.color.a},
                                            {c.uv.x, c.uv.y}});
}

// The software renderer has no custom blend (SdlCpuEraser).
void SdlRenderer::eraseOnCpu(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount) {
    int tw = 0, th = 0;
    currentTargetSize(tw, th);
    SDL_Texture* target = targets_.empty() ? outputTarget() : targets_.back().sdlTexture;
    eraser_.erase(
        sdl_, target, tw, th, [this] { applyClip(); }, texture, vertices, vertexCount, indices,
        indexCount);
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
