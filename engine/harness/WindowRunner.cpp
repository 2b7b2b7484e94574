#include "engine/harness/WindowRunner.h"
#include "engine/harness/FocusRing.h"
#include "engine/harness/PointerHover.h"
#include "engine/harness/WindowLifecycle.h"
#include "engine/harness/WindowPictureSet.h"
#include "engine/harness/WindowPlacement.h"
#include "engine/render/ParticleSystem.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/NullAudioEngine.h"
#include "engine/core/ApplicationDelegate.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/input/KeyInput.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/sdl/SdlInputBackend.h"
#include "engine/platform/Content.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/Random.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/SdlRenderer.h"

#include <SDL.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

namespace grove {

namespace {

// Longest frame the game is told about: a stall (dragging the window, a
// debugger) must not make timers and actions jump.
constexpr double kMaxFrameDtSec = 0.1;
// While the drawing is stopped the loop wakes this often to look again.
constexpr int kBackgroundWaitMs = 250;
// Longest sleep of a still screen: nothing is due, but a wake costs nothing.
constexpr double kMaxIdleWaitSec = 1.0;

// A frame whose changes come only from ambient animation (a breathing logo, a
// pulsing glow: nobody touching for a while) is stepped and drawn at most this
// often; a touch or key and what follows it run at the full frame rate.
constexpr double kAmbientIntervalSec = 1.0 / 20;
constexpr double kAfterInputFullRateSec = 2.0;

// The X11 window class, which the desktop entry's StartupWMClass names: docks
// group the window with its entry and show the entry's icon.
constexpr const char* kWindowClass = "orchard";
// Allocations from this size on are mapped on their own (see open()).
constexpr int kOwnMappingBytes = 256 * 1024;

// The window's own icon, in the content folder.
constexpr const char* kWindowIconName = "WindowIcon.png";

// Start-up time is counted from here (static initialisation, before main).
const auto processStart = std::chrono::steady_clock::now();

// The character a key types, for the game's key hook; "" for keys that type none.
std::string keyName(SDL_Keycode sym) {
    // Plus shares its key with "=" on most layouts: pressed without shift it is still "+".
    if (sym == SDLK_KP_PLUS || sym == SDLK_PLUS || sym == SDLK_EQUALS) return "+";
    if (sym == SDLK_KP_MINUS || sym == SDLK_MINUS) return "-";
    if (sym > 32 && sym < 127) return std::string(1, static_cast<char>(sym));
    return "";
}

} // namespace

struct WindowRunner::Impl {
    HarnessOptions options;
    // Taken before the store is opened; held until the runner ends.
    DataFolderLock lock;
    bool dataFolderInUse = false;
    SettingsStore store;
    std::unique_ptr<AudioEngine> audio;
    // Plays the part of the audio device until it is opened after the first
    // picture (probing a missing device takes a noticeable while).
    std::unique_ptr<NullAudioEngine> audioStandIn;
    std::unique_ptr<Director> director;
    // Keys, pads and the pointer; the ring over the buttons.
    std::unique_ptr<SdlInputBackend> inputBackend;
    std::unique_ptr<FocusRing> focusRing;
    std::unique_ptr<SdlRenderer> renderer;
    HarnessHooks hooks;
    ApplicationDelegate* app = nullptr;
    WindowPlacement placement;
    bool mouseDown = false;
    // Where the pointer rests (design points), while it is in the window.
    std::optional<Vec2> pointer;
    PointerHover hover;
    // When the player last pressed, released or typed (performance counter).
    Uint64 lastInput = 0;
    bool inBackground = false;
    WindowLifecycle lifecycle;
    bool quit = false;
    Uint32 windowId = 0;
    // Frame statistics for the title bar.
    int statsFrames = 0;
    Uint64 statsStart = 0;
    bool statsShown = false;

    void cancelTouch() {
        if (!mouseDown) return;
        mouseDown = false;
        director->getTouchDispatcher()->touchesCancelled({Touch{}});
    }

    void toBackground() {
        if (inBackground) return;
        inBackground = true;
        cancelTouch();
        if (app) app->applicationDidEnterBackground();
    }

    void apply(WindowLifecycle::Event event) {
        if (lifecycle.apply(event))
            toBackground();
        else
            toForeground();
    }

    // The picture on screen was damaged (uncovered, resized, shown again):
    // draw it now, even while the game is in the background, so the window
    // never shows black or garbage.
    void repaint() {
        director->requestRedraw();
        if (!director->isAnimating() && director->getRenderer()) director->drawFrame();
    }

    // Opens the audio device once the first picture is up and lets it take
    // over from the stand-in. Silent when no device opens.
    void openAudio() {
        if (!audioStandIn) return;
        audio = AudioEngine::create(AudioEngine::Backend::Auto);
        audioStandIn->handOverTo(*audio);
        AudioEngine::setInstance(audio.get());
        audioStandIn.reset();
    }

    void toForeground() {
        if (!inBackground) return;
        inBackground = false;
        if (app) app->applicationWillEnterForeground();
    }

    Touch mouseTouch(int x, int y) const {
        Touch t;
        t.id = 0;
        t.location = renderer->windowToDesign(static_cast<float>(x), static_cast<float>(y));
        return t;
    }

    void handle(const SDL_Event& ev) {
        TouchDispatcher* input = director->getTouchDispatcher();
        if (ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP ||
            ev.type == SDL_KEYDOWN || ev.type == SDL_CONTROLLERBUTTONDOWN ||
            ev.type == SDL_CONTROLLERAXISMOTION || ev.type == SDL_MOUSEWHEEL)
            lastInput = SDL_GetPerformanceCounter();
        if (ev.type == SDL_CONTROLLERBUTTONDOWN || ev.type == SDL_CONTROLLERBUTTONUP ||
            ev.type == SDL_CONTROLLERAXISMOTION || ev.type == SDL_KEYUP)
            director->requestRedraw();
        // Fullscreen's keys are the window's own; everything else of the keys,
        // the pads and the pointer goes to the game's input too.
        if (!isFullscreenKey(ev)) {
            const bool pointerWasShown = inputBackend->isPointerShown();
            inputBackend->handle(ev);
            // The focus ring shows only while the pointer is hidden.
            if (inputBackend->isPointerShown() != pointerWasShown) director->requestRedraw();
        }
        switch (ev.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_WINDOWEVENT:
            windowId = ev.window.windowID;
            switch (ev.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // A drag cannot go on in a window that lost the pointer.
                cancelTouch();
                apply(WindowLifecycle::Event::FocusLost);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                apply(WindowLifecycle::Event::Minimised);
                break;
            case SDL_WINDOWEVENT_HIDDEN:
                apply(WindowLifecycle::Event::Hidden);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                apply(WindowLifecycle::Event::FocusGained);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                apply(WindowLifecycle::Event::Restored);
                repaint();
                break;
            case SDL_WINDOWEVENT_SHOWN:
                apply(WindowLifecycle::Event::Shown);
                repaint();
                break;
            case SDL_WINDOWEVENT_LEAVE:
                pointer.reset();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                pictureSetForWindowSize();
                repaint();
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                repaint();
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.button == SDL_BUTTON_LEFT && !mouseDown) {
                mouseDown = true;
                director->requestRedraw();
                input->touchesBegan({mouseTouch(ev.button.x, ev.button.y)});
            }
            break;
        case SDL_MOUSEMOTION:
            pointer = mouseTouch(ev.motion.x, ev.motion.y).location;
            if (mouseDown) {
                director->requestRedraw();
                input->touchesMoved({mouseTouch(ev.motion.x, ev.motion.y)});
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button == SDL_BUTTON_LEFT && mouseDown) {
                mouseDown = false;
                director->requestRedraw();
                input->touchesEnded({mouseTouch(ev.button.x, ev.button.y)});
            }
            break;
        case SDL_MOUSEWHEEL:
            // As the desktop reports it, so a "natural scrolling" setting holds.
            if (ev.wheel.y != 0) {
                director->requestRedraw();
                input->mouseWheel(static_cast<float>(ev.wheel.y));
            }
            break;
        case SDL_KEYDOWN:
            director->requestRedraw();
            if (isFullscreenKey(ev)) {
                if (!ev.key.repeat) toggleFullscreen();
                break;
            }
            // Escape and Backspace reach the back key through the key input.
            if (hooks.keyDown)
                if (std::string key = keyName(ev.key.keysym.sym); !key.empty()) hooks.keyDown(key);
            break;
        default:
            break;
        }
    }

    static bool isFullscreenKey(const SDL_Event& ev) {
        if (ev.type != SDL_KEYDOWN && ev.type != SDL_KEYUP) return false;
        const SDL_Keycode sym = ev.key.keysym.sym;
        return sym == SDLK_F11 ||
               ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (ev.key.keysym.mod & KMOD_ALT));
    }

    // A window resized or made fullscreen across the 2x threshold redraws
    // with the other picture set.
    void pictureSetForWindowSize() {
        SDL_Window* window = renderer ? renderer->window() : nullptr;
        if (!window) return;
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(window, &w, &h);
        if (w <= 0 || h <= 0) return;
        const float scale = DesignFit::of(renderer->getDesignSize(), w, h).scale;
        if (WindowPictureSet::apply(scale)) director->requestRedraw();
    }

    // F11 and Alt+Enter: fullscreen on the window's display and back.
    void toggleFullscreen() {
        SDL_Window* window = renderer ? renderer->window() : nullptr;
        if (!window) return;
        const bool on = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (!on) rememberPlacement(); // the windowed size to come back to
        SDL_SetWindowFullscreen(window, on ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        placement.fullscreen = !on;
        placement.save(store);
    }

    // The windowed geometry, kept while not fullscreen.
    void rememberPlacement() {
        SDL_Window* window = renderer ? renderer->window() : nullptr;
        if (!window || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
        SDL_GetWindowPosition(window, &placement.x, &placement.y);
        SDL_GetWindowSize(window, &placement.width, &placement.height);
        // The position is the picture's; the window manager places the frame
        // there next time, so keep the frame's corner or the window creeps.
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0) {
            placement.x -= left;
            placement.y -= top;
        }
    }

    void updateStats(Uint64 now) {
        bool on = director->isDisplayStats();
        SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
        if (!window) return;
        if (!on) {
            if (statsShown) SDL_SetWindowTitle(window, "Orchard Glow");
            statsShown = false;
            return;
        }
        ++statsFrames;
        double elapsed = static_cast<double>(now - statsStart) / SDL_GetPerformanceFrequency();
        if (elapsed < 1.0) return;
        std::string title = "Orchard Glow - " +
                            std::to_string(static_cast<int>(statsFrames / elapsed + 0.5)) + " fps";
        SDL_SetWindowTitle(window, title.c_str());
        statsShown = true;
        statsFrames = 0;
        statsStart = now;
    }
};

WindowRunner::WindowRunner(HarnessOptions options) : impl_(std::make_unique<Impl>()) {
    if (options.fps < 1) options.fps = 60;
    if (options.dataDir.empty()) options.dataDir = HarnessOptions::defaultDataDir();
    impl_->options = options;
}

WindowRunner::~WindowRunner() {
    Impl& d = *impl_;
    d.focusRing.reset();
    d.hover.clear();
    d.director.reset();
    d.inputBackend.reset();
    d.renderer.reset();
    d.audio.reset();
    d.audioStandIn.reset();
    SettingsStore::setInstance(nullptr);
    d.store.close();
    d.lock.release();
}

void WindowRunner::requestQuit() {
    impl_->quit = true;
}

HarnessHooks& WindowRunner::hooks() {
    return impl_->hooks;
}
Director& WindowRunner::director() {
    return *impl_->director;
}
bool WindowRunner::dataFolderInUse() const {
    return impl_->dataFolderInUse;
}

bool WindowRunner::open(std::string& error) {
    Impl& d = *impl_;
    HarnessOptions::setLaunched(d.options);
    long seed =
        d.options.seed
            ? *d.options.seed
            : static_cast<long>(std::chrono::system_clock::now().time_since_epoch().count());
    Random::seed(seed);
    // Effects keep their own generator so they never shift the game's draws;
    // seeding it too makes two runs with one seed look the same.
    ParticleSystem::seedRandom(static_cast<uint32_t>(seed));
    Content::setRoot(d.options.contentDir.empty() ? Content::defaultRoot() : d.options.contentDir);

    // SDL reads the class from the environment when video starts; a class the
    // player set there wins.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
    // With no display SDL quietly falls back to its offscreen driver: that is
    // not a window anyone can see, unless it was asked for by name.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display could be opened (") + SDL_GetError() + ")";
        return false;
    }
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    bool invisible = driver == "offscreen" || driver == "dummy" || driver == "evdev";
    if (invisible && !(asked && driver == asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display found (set DISPLAY or WAYLAND_DISPLAY)";
        return false;
    }
    // The first window fits the usable display; later ones open as left.
    WindowPlacement::Area usable;
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(0, &bounds) == 0)
        usable = {bounds.x, bounds.y, bounds.w, bounds.h};
    // Video stays up for the renderer (SDL counts the uses): starting it
    // twice costs a second connection to the display at start-up.
    // Another game on this folder: its store is left alone, not even read.
    d.dataFolderInUse = d.lock.acquire(d.options.dataDir) == DataFolderLock::Result::HeldElsewhere;
    if (!d.dataFolderInUse) d.store.open(d.options.dataDir);
    SettingsStore::setInstance(&d.store);
    d.placement = WindowPlacement::remembered(d.store, usable, 480, 800);

    SdlRenderer::Options ro;
    ro.mode = SdlRenderer::Mode::Window;
    ro.widthPx = d.placement.width;
    ro.heightPx = d.placement.height;
    if (usable.width > 0) { // else the window system centres it
        ro.x = d.placement.x;
        ro.y = d.placement.y;
    }
    ro.fullscreen = d.placement.fullscreen;
    ro.vsync = d.options.vsync;
    ro.iconPath = Content::resolve(kWindowIconName).value_or("");
    d.renderer = SdlRenderer::create(ro);
    SDL_QuitSubSystem(SDL_INIT_VIDEO); // the renderer holds its own use
    if (!d.renderer) {
        SettingsStore::setInstance(nullptr);
        d.store.close();
        error = "no display could be opened";
        return false;
    }
    logInfo("renderer: " + d.renderer->name());
    // Pictures and their scaled copies are large and come and go with the
    // screens: each gets memory of its own from the system and gives it back
    // when freed. Left to itself the allocator raises that threshold after
    // the first large free, and freed pictures then stay in the heap.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    // The window decodes a picture when it first draws it, straight to the
    // device: the file read when the picture was measured serves for that.
    Texture::setKeepFileBytes(true);
    // A large or HiDPI window draws the 2x picture set (and switches when
    // resized across the threshold: pictureSetForWindowSize).
    WindowPictureSet::apply(d.renderer->outputFit().scale);
    d.lifecycle =
        WindowLifecycle(d.store.getInteger(WindowLifecycle::kPauseOnFocusLossKey, 0) != 0);
    // The device opens after the first picture (openAudio).
    d.audioStandIn = std::make_unique<NullAudioEngine>();
    AudioEngine::setInstance(d.audioStandIn.get());
    d.director = std::make_unique<Director>();
    d.director->setDrawOnlyOnChange(true);
    d.director->setAnimationInterval(1.0f / static_cast<float>(d.options.fps));
    d.director->setRenderer(d.renderer.get());
    d.inputBackend = std::make_unique<SdlInputBackend>(*d.director->getKeyInput());
    d.director->getKeyInput()->setBackend(d.inputBackend.get());
    d.focusRing = std::make_unique<FocusRing>(*d.director);
    return true;
}

int WindowRunner::run(ApplicationDelegate& app) {
    Impl& d = *impl_;
    if (!d.director) return 1;
    d.app = &app;
    if (!app.applicationDidFinishLaunching()) return 1;

    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    d.statsStart = last;
    SDL_Event ev;
    // How long the loop chose to sleep after the last step: real time the
    // game's clock must see in full (only stalls beyond it are cut).
    double plannedWaitSec = 0;
    bool firstPictureShown = false;
    while (!d.quit) {
        if (!d.director->isAnimating()) {
            // Drawing stopped (in the background): sleep in the event queue.
            if (SDL_WaitEventTimeout(&ev, kBackgroundWaitMs)) d.handle(ev);
            while (!d.quit && SDL_PollEvent(&ev))
                d.handle(ev);
            last = SDL_GetPerformanceCounter();
            plannedWaitSec = 0;
            continue;
        }
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        while (!d.quit && SDL_PollEvent(&ev))
            d.handle(ev);
        if (d.quit) break;
        double dt = static_cast<double>(frameStart - last) / freq;
        last = frameStart;
        // Hover is the state the step then draws; a held button shows its press instead.
        d.hover.update(*d.director, d.mouseDown ? std::nullopt : d.pointer);
        d.director->mainLoopStep(static_cast<float>(std::min(dt, kMaxFrameDtSec + plannedWaitSec)));
        d.updateStats(SDL_GetPerformanceCounter());
        if (!firstPictureShown && d.director->didDrawLastStep()) {
            firstPictureShown = true;
            auto sinceStart = std::chrono::steady_clock::now() - processStart;
            logInfo("first picture shown " +
                    std::to_string(
                        std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count()) +
                    " ms after start");
            d.openAudio();
            // Opening the device is no time the game should see pass.
            last = SDL_GetPerformanceCounter();
        }

        // Animating: vsync usually waited already; otherwise sleep out the
        // rest of the frame. Still: sleep in the event queue until the next
        // timer is due (an event wakes it at once), never less than a frame.
        double intervalSec = d.director->getAnimationInterval();
        const Uint64 now = SDL_GetPerformanceCounter();
        const double sinceInputSec =
            now > d.lastInput ? static_cast<double>(now - d.lastInput) / freq : 0.0;
        if (!d.mouseDown && sinceInputSec > kAfterInputFullRateSec)
            intervalSec = std::max(intervalSec, kAmbientIntervalSec);
        const double spentSec =
            static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / freq;
        const double idleSec = d.director->secondsUntilNextWork();
        plannedWaitSec = 0;
        if (idleSec > 0) {
            double waitSec = std::min(std::max(idleSec, intervalSec - spentSec), kMaxIdleWaitSec);
            plannedWaitSec = waitSec;
            auto ms = static_cast<int>(std::ceil(waitSec * 1000.0));
            if (ms > 0 && SDL_WaitEventTimeout(&ev, ms)) d.handle(ev);
        } else if (spentSec < intervalSec) {
            auto ms = static_cast<Uint32>((intervalSec - spentSec) * 1000.0);
            if (ms > 0) SDL_Delay(ms);
        }
    }
    d.rememberPlacement();
    d.placement.save(d.store);
    // The player hears of progress that could not be saved before the
    // window goes (the store logs the details).
    const SettingsStore::ExitOutcome outcome = d.store.finishPending();
    if (outcome != SettingsStore::ExitOutcome::Saved && d.renderer) {
        const char* title = SDL_GetWindowTitle(d.renderer->window());
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title && *title ? title : "Saving",
                                 SettingsStore::describe(outcome).c_str(), d.renderer->window());
    }
    return 0;
}

} // namespace grove
