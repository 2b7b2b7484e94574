/* frame_probe: a preloaded library that times a windowed game's frames from
 * the outside, so any build (this one or an older one) is measured alike:
 *
 *   LD_PRELOAD=frame_probe.so FRAME_PROBE_OUT=frames.tsv orchard ...
 *
 * A frame is one turn of the window loop that presented a picture, from its
 * start (waking from SDL_WaitEventTimeout or SDL_Delay, or its first
 * SDL_PollEvent after the last picture) to the present's return: events,
 * update, draw and present. Each is a line "frame START_NS DURATION_NS"; a
 * turn that sleeps without presenting counts for nothing. Each mouse button
 * the loop took from the event queue is "down T_NS" or "up T_NS"
 * (CLOCK_MONOTONIC). Lines are buffered and written when the process exits.
 *
 * It knows SDL only by the few symbols it wraps; their real versions are
 * found with dlsym(RTLD_NEXT). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef struct Probe_Event {
    uint32_t type; /* SDL_Event begins with its type */
    unsigned char rest[60];
} Probe_Event;

enum { kMouseButtonDown = 0x401, kMouseButtonUp = 0x402 };

static uint64_t nowNs(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint64_t)ts.tv_sec * 1000000000u + (uint64_t)ts.tv_nsec;
}

static char* lines;
static size_t used, capacity;
static uint64_t frameStart;
static int started;

static void record(const char* kind, uint64_t a, uint64_t b, int two) {
    if (used + 64 > capacity) {
        capacity = capacity ? capacity * 2 : (1u << 20);
        char* grown = realloc(lines, capacity);
        if (!grown) return;
        lines = grown;
    }
    if (two)
        used += (size_t)snprintf(lines + used, 64, "%s %llu %llu\n", kind, (unsigned long long)a,
                                 (unsigned long long)b);
    else
        used += (size_t)snprintf(lines + used, 64, "%s %llu\n", kind, (unsigned long long)a);
}

/* A frame starts when the loop wakes from a sleep, or (when it did not sleep)
 * with its first look at the event queue after the last picture. */
static void frameMayStart(void) {
    if (started) return;
    started = 1;
    frameStart = nowNs();
}

static void presented(void) {
    if (started) record("frame", frameStart, nowNs() - frameStart, 1);
    started = 0;
}

__attribute__((destructor)) static void writeOut(void) {
    const char* path = getenv("FRAME_PROBE_OUT");
    if (!path || !lines) return;
    FILE* out = fopen(path, "w");
    if (!out) return;
    fwrite(lines, 1, used, out);
    fclose(out);
}

/* The wrapped function's real version, looked up once, of the wrapper's own type. */
#define REAL(name)                                                                                 \
    static __typeof__(name)* real_##name;                                                          \
    if (!real_##name) *(void**)&real_##name = dlsym(RTLD_NEXT, #name)

int SDL_WaitEventTimeout(Probe_Event* event, int timeoutMs) {
    REAL(SDL_WaitEventTimeout);
    started = 0;
    const int got = real_SDL_WaitEventTimeout(event, timeoutMs);
    frameMayStart();
    if (got && event && (event->type == kMouseButtonDown || event->type == kMouseButtonUp))
        record(event->type == kMouseButtonDown ? "down" : "up", nowNs(), 0, 0);
    return got;
}

void SDL_Delay(uint32_t ms) {
    REAL(SDL_Delay);
    started = 0;
    real_SDL_Delay(ms);
    frameMayStart();
}

int SDL_PollEvent(Probe_Event* event) {
    REAL(SDL_PollEvent);
    frameMayStart();
    const int got = real_SDL_PollEvent(event);
    if (got && event && (event->type == kMouseButtonDown || event->type == kMouseButtonUp))
        record(event->type == kMouseButtonDown ? "down" : "up", nowNs(), 0, 0);
    return got;
}

int SDL_UpdateWindowSurface(void* window) {
    REAL(SDL_UpdateWindowSurface);
    const int result = real_SDL_UpdateWindowSurface(window);
    presented();
    return result;
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
    REAL(SDL_UpdateWindowSurfaceRects);
    const int result = real_SDL_UpdateWindowSurfaceRects(window, rects, count);
    presented();
    return result;
}

void SDL_RenderPresent(void* renderer) {
    REAL(SDL_RenderPresent);
    real_SDL_RenderPresent(renderer);
    presented();
}
