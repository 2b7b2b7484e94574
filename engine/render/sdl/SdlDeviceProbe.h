#pragma once
// SdlDeviceProbe: what the machine's graphics can do, asked before and just
// after the renderer opens a device. A window on a machine whose OpenGL
// rasterises on the CPU is better served by SDL's software renderer, which
// shows only what changed, than by an OpenGL that copies the whole window
// every frame; these checks tell the two apart.
//
// Every method is static and safe to call at any time; openGlDrawsOnCpu needs
// a current OpenGL context (an accelerated SDL renderer just made).

#include <string>

namespace grove {

class SdlDeviceProbe {
  public:
    // Whether the machine has a graphics device OpenGL could draw with. Without
    // one, Mesa's OpenGL rasterises on the CPU, and making its context alone
    // takes a good part of the start-up.
    static bool hasGraphicsDevice();
    // Whether the current OpenGL context is drawn by a CPU rasteriser (a
    // display without a graphics device, such as a virtual X server).
    static bool openGlDrawsOnCpu();
    // Whether an OpenGL renderer string (GL_RENDERER) names a CPU rasteriser;
    // case does not matter.
    static bool namesCpuRasteriser(const std::string& glRenderer);
    // Sanitizer builds only (elsewhere nothing): keeps every library loaded so
    // far loaded for good, so the OpenGL driver's own allocations stay
    // reachable once SDL unloads it and are not reported as our leaks.
    static void pinDriverLibraries();
};

} // namespace grove
