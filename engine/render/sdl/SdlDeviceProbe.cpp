#include "engine/render/sdl/SdlDeviceProbe.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace grove {

// The leak checker would otherwise report the driver's globals as leaks of
// ours with no stack to tell, hiding our real ones among them.
void SdlDeviceProbe::pinDriverLibraries() {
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

bool SdlDeviceProbe::hasGraphicsDevice() {
#if defined(__linux__)
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidia0", ec);
#else
    return true;
#endif
}

// Such an OpenGL copies and presents the whole window for every frame, which
// costs far more than SDL's software renderer showing only the rectangle that
// changed.
bool SdlDeviceProbe::openGlDrawsOnCpu() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto* raw = reinterpret_cast<const char*>(getString(kGlRenderer));
    if (!raw) return false;
    return namesCpuRasteriser(raw);
}

bool SdlDeviceProbe::namesCpuRasteriser(const std::string& glRenderer) {
    std::string name = glRenderer;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name.find("llvmpipe") != std::string::npos ||
           name.find("softpipe") != std::string::npos ||
           name.find("software rasterizer") != std::string::npos;
}

} // namespace grove
