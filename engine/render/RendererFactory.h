#pragma once
// Picks a drawing back end at start-up, falling back step by step so a run
// always gets a renderer: Window -> software window -> offscreen -> null;
// Offscreen -> software surface -> null; Software -> null.

#include "engine/render/Renderer.h"

#include <memory>
#include <string>

namespace grove {

enum class RendererBackend {
    Window,    // a window, accelerated when possible
    Offscreen, // no display: OpenGL through SDL's offscreen driver
    Software,  // no display, no GPU: SDL's software renderer on a surface
    Null,      // draws nothing
};

struct RendererOptions {
    RendererBackend backend = RendererBackend::Offscreen;
    int widthPx = 480;
    int heightPx = 800;
    Size designSize{480, 800};
    std::string title = "Orchard Glow";
    bool vsync = true;
};

// Never null: the null back end is the last resort. The choice is logged.
std::unique_ptr<Renderer> createRenderer(const RendererOptions& options);

} // namespace grove
