/*
 * Tries SDL modes in a fixed order of preference for the requested back end and ends with the null
 * renderer, so the caller gets an object whichever attempts fail.
 */
#include "engine/render/RendererFactory.h"

#include "engine/core/Log.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace grove {

std::unique_ptr<Renderer> createRenderer(const RendererOptions& options) {
    std::unique_ptr<Renderer> renderer;
    SdlRenderer::Options sdl;
    sdl.widthPx = options.widthPx;
    sdl.heightPx = options.heightPx;
    sdl.title = options.title;
    sdl.vsync = options.vsync;

    // Does nothing once a renderer exists, so the calls below read as a preference list: if Window
    // fails, accelerated Offscreen is tried, then unaccelerated Software. The shared options are
    // rewritten for each try.
    auto attempt = [&](SdlRenderer::Mode mode, bool accelerated) {
        if (renderer) return;
        sdl.mode = mode;
        sdl.accelerated = accelerated;
        renderer = SdlRenderer::create(sdl);
    };
    switch (options.backend) {
    case RendererBackend::Window:
        attempt(SdlRenderer::Mode::Window, true);
        attempt(SdlRenderer::Mode::Offscreen, true);
        attempt(SdlRenderer::Mode::Software, false);
        break;
    case RendererBackend::Offscreen:
        attempt(SdlRenderer::Mode::Offscreen, true);
        attempt(SdlRenderer::Mode::Software, false);
        break;
    case RendererBackend::Software:
        attempt(SdlRenderer::Mode::Software, false);
        break;
    case RendererBackend::Null:
        break;
    }
    if (!renderer) {
        if (options.backend != RendererBackend::Null) {
            logWarning("no drawing device; nothing will be drawn");
        }
        // A Null request arrives here with no attempt made, which is why the warning above leaves
        // it out.
        renderer = std::make_unique<NullRenderer>(options.widthPx, options.heightPx);
    }
    renderer->setDesignSize(options.designSize);
    logInfo("renderer: " + renderer->name());
    return renderer;
}

} // namespace grove
