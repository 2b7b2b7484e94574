#include "engine/audio/sdl/AlsaMessageCatcher.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

namespace grove {

namespace {

// The ALSA library's error hook, looked up at run time: SDL loads the
// library itself, and linking it here would make it a hard dependency.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                              const char* fmt, ...);
using SetErrorHandler = int (*)(ErrorHandler);

int gCount = 0;
std::string gFirst;
SetErrorHandler gSetHandler = nullptr;

void catchMessage(const char*, int, const char*, int, const char* fmt, ...) {
    if (gCount++ > 0) return;
    char text[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    gFirst = text;
}

SetErrorHandler findSetHandler() {
    // RTLD_NOLOAD: only a library that is already there; never load one.
    void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return nullptr;
    auto set = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
    // The library stays loaded by SDL; this handle only raised its count.
    dlclose(library);
    return set;
}

} // namespace

AlsaMessageCatcher::AlsaMessageCatcher() {
    gCount = 0;
    gFirst.clear();
    gSetHandler = findSetHandler();
    if (gSetHandler) gSetHandler(&catchMessage);
}

AlsaMessageCatcher::~AlsaMessageCatcher() {
    // A null handler is the library's own default: print to standard error.
    if (gSetHandler) gSetHandler(nullptr);
    gSetHandler = nullptr;
}

int AlsaMessageCatcher::count() const {
    return gCount;
}

std::string AlsaMessageCatcher::first() const {
    return gFirst;
}

std::string AlsaMessageCatcher::summary() const {
    if (gCount == 0) return "";
    return std::to_string(gCount) + (gCount == 1 ? " ALSA message" : " ALSA messages") +
           " held back, the first: " + gFirst;
}

} // namespace grove
