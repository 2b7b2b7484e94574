#include "engine/harness/HeadlessRunner.h"
#include "engine/render/ParticleSystem.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/NullAudioEngine.h"
#include "engine/core/ApplicationDelegate.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/harness/ButtonReport.h"
#include "engine/harness/FocusRing.h"
#include "engine/input/KeyInput.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Content.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/Random.h"
#include "engine/platform/ServiceBridge.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/ui/DialogLayer.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

namespace grove {

namespace {

// Seed of a headless run when the command line gives none: runs repeat.
constexpr long kDefaultHeadlessSeed = 1;
// How long `chain` keeps the finger on each cell.
constexpr double kChainStepSec = 0.06;

// mkdtemp replaces the X's in place, so it needs the string's own writable buffer. An empty result
// means that no folder could be made.
std::string makeTempDataDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orchard-harness-XXXXXX").string();
    if (char* made = mkdtemp(tmpl.data())) return made;
    return {};
}

std::string sceneNameOf(Scene* scene) {
    for (const auto& child : scene->getChildren())
        if (!child->getName().empty()) return child->getName();
    return scene->getName();
}

} // namespace

struct HeadlessRunner::Impl {
    HarnessOptions options;
    std::string dataDir;
    bool ownsDataDir = false;
    // Taken before the store is opened; held until the runner ends.
    DataFolderLock lock;
    bool dataFolderInUse = false;
    SettingsStore store;
    NullAudioEngine audio;
    std::unique_ptr<Director> director;
    std::unique_ptr<Renderer> renderer;   // made by the first shot
    std::unique_ptr<FocusRing> focusRing; // goes before the director
    HarnessHooks hooks;
    ApplicationDelegate* app = nullptr;
    long long frame = 0;
    // The time asked for so far, which may lie ahead of the frame clock by less than a frame;
    // advanceSeconds carries that remainder over.
    double targetTimeSec = 0;
    bool quitRequested = false;
    std::map<int, Vec2> fingers;

    double timeSec() const { return static_cast<double>(frame) / options.fps; }

    // --watch: when the next frame is due on the wall clock, and whether the
    // window was closed (the rest of the run is then given up).
    std::chrono::steady_clock::time_point nextShowAt{};
    bool watchClosed = false;

    void step() {
        // Frames still count after the window is closed, without which the loop in advanceSeconds
        // would never end.
        if (watchClosed) {
            ++frame;
            return;
        }
        director->mainLoopStep(1.0f / static_cast<float>(options.fps));
        ++frame;
        if (options.watch) show();
    }

    // Draws the frame into the window and waits until it is due. Input in the
    // window is not read: the script alone plays.
    void show() {
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
            if (ev.type == SDL_QUIT) {
                watchClosed = true;
                quitRequested = true;
                return;
            }
        if (!ensureRenderer()) return;
        director->drawFrame();
        const auto now = std::chrono::steady_clock::now();
        const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1.0 / options.fps));
        // After a stall (a slow frame, the window dragged) pick up from now.
        if (nextShowAt < now - interval * 10) nextShowAt = now;
        // Counting on from the last due time, not from now, absorbs small delays: at 50 fps a
        // frame that is 5 ms late is followed by a wait aimed 15 ms ahead.
        nextShowAt += interval;
        std::this_thread::sleep_until(nextShowAt);
    }

    // Needs the director for the design size and hands it a raw pointer. A renderer that draws no
    // pixels is kept but returned as nullptr, so callers have one test for whether a picture can
    // be had.
    Renderer* ensureRenderer() {
        if (!renderer) {
            RendererOptions ro;
            ro.backend = options.watch ? RendererBackend::Window : RendererBackend::Offscreen;
            ro.widthPx = 480;
            ro.heightPx = 800;
            ro.designSize = director->getDesignResolution();
            renderer = createRenderer(ro);
            director->setRenderer(renderer.get());
        }
        return renderer && renderer->drawsPixels() ? renderer.get() : nullptr;
    }
};

HeadlessRunner::HeadlessRunner(HarnessOptions options) : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    options.headless = true;
    if (options.fps < 1) options.fps = 60;
    if (!options.seed) options.seed = kDefaultHeadlessSeed;
    if (options.dataDir.empty()) {
        d.dataDir = makeTempDataDir();
        d.ownsDataDir = !d.dataDir.empty();
    } else {
        d.dataDir = options.dataDir;
    }
    options.dataDir = d.dataDir;
    d.options = options;
    HarnessOptions::setLaunched(d.options);

    Random::seed(*options.seed);
    // Effects keep their own generator so they never shift the game's draws;
    // seeding it too makes two runs with one seed look the same.
    ParticleSystem::seedRandom(static_cast<uint32_t>(*options.seed));
    // Shots are the design size: always the normal picture set.
    Content::setPictureScale(1);
    Content::setRoot(options.contentDir.empty() ? Content::defaultRoot() : options.contentDir);
    // Another game on this folder: its store is left alone, not even read.
    d.dataFolderInUse = d.lock.acquire(d.dataDir) == DataFolderLock::Result::HeldElsewhere;
    if (!d.dataFolderInUse) d.store.open(d.dataDir);
    SettingsStore::setInstance(&d.store);
    AudioEngine::setInstance(&d.audio);
    // Calls and missing marks of an earlier run in this process are not ours.
    ServiceBridge::clearMissing();
    ServiceBridge::takeCalls();

    d.director = std::make_unique<Director>();
    d.director->setAnimationInterval(1.0f / static_cast<float>(options.fps));
    d.director->setDrawingEnabled(false);
    d.focusRing = std::make_unique<FocusRing>(*d.director);
    if (d.options.watch) d.ensureRenderer();
}

HeadlessRunner::~HeadlessRunner() {
    Impl& d = *impl_;
    // The scenes go first: game code may still read the store while it tears down.
    d.focusRing.reset();
    d.director.reset();
    d.renderer.reset();
    SettingsStore::setInstance(nullptr);
    // What could not be written is retried a little longer, else kept in
    // the recovery file; the store logs either way.
    d.store.finishPending();
    d.store.close();
    d.lock.release();
    AudioEngine::setInstance(nullptr);
    ServiceBridge::clearMissing();
    Clock::clearOverride();
    if (d.ownsDataDir) {
        std::error_code ec;
        std::filesystem::remove_all(d.dataDir, ec);
    }
    // A run's held-back warnings are summed up where the run ends.
    flushRepeatedWarnings();
}

const HarnessOptions& HeadlessRunner::options() const {
    return impl_->options;
}
HarnessHooks& HeadlessRunner::hooks() {
    return impl_->hooks;
}
Director& HeadlessRunner::director() {
    return *impl_->director;
}
const std::string& HeadlessRunner::dataDir() const {
    return impl_->dataDir;
}
bool HeadlessRunner::dataFolderInUse() const {
    return impl_->dataFolderInUse;
}

// The address is kept for the background and foreground calls, so app must outlive the last of
// them.
bool HeadlessRunner::launch(ApplicationDelegate& app) {
    impl_->app = &app;
    return app.applicationDidFinishLaunching();
}

void HeadlessRunner::runScene(Scene* scene) {
    if (impl_->director->getRunningScene())
        impl_->director->replaceScene(scene, 0);
    else
        impl_->director->runWithScene(scene);
}

void HeadlessRunner::enterBackground() {
    if (impl_->app) impl_->app->applicationDidEnterBackground();
}

void HeadlessRunner::enterForeground() {
    if (impl_->app) impl_->app->applicationWillEnterForeground();
}

float HeadlessRunner::dtSec() const {
    return 1.0f / static_cast<float>(impl_->options.fps);
}

// Raises the target to the current time, so a later advanceSeconds counts from the frame reached
// here and a smaller leftover is dropped.
void HeadlessRunner::advanceFrames(long long n) {
    for (long long i = 0; i < n; ++i)
        impl_->step();
    impl_->targetTimeSec = std::max(impl_->targetTimeSec, impl_->timeSec());
}

void HeadlessRunner::advanceSeconds(double seconds) {
    Impl& d = *impl_;
    // Adding to the target, not to the frame time, keeps repeated short waits right in total. At
    // 60 fps three waits of 0.06 s run 3, 4 and 3 frames: the targets 0.06, 0.12 and 0.18 s lie at
    // 3.6, 7.2 and 10.8 frames.
    d.targetTimeSec = std::max(d.targetTimeSec, d.timeSec()) + seconds;
    // The small slack keeps 0.1 s at 10 fps from losing its last frame to rounding.
    while (static_cast<double>(d.frame + 1) / d.options.fps <= d.targetTimeSec + 1e-9)
        d.step();
}

long long HeadlessRunner::frame() const {
    return impl_->frame;
}
double HeadlessRunner::timeSec() const {
    return impl_->timeSec();
}

std::string HeadlessRunner::touchDown(int id, Vec2 point) {
    Impl& d = *impl_;
    if (d.fingers.count(id)) return "finger " + std::to_string(id) + " is already down";
    d.fingers[id] = point;
    Touch t;
    t.id = id;
    t.location = t.previousLocation = t.startLocation = point;
    d.director->getTouchDispatcher()->touchesBegan({t});
    return {};
}

std::string HeadlessRunner::touchMove(int id, Vec2 point) {
    Impl& d = *impl_;
    auto it = d.fingers.find(id);
    if (it == d.fingers.end()) return "finger " + std::to_string(id) + " is not down";
    it->second = point;
    Touch t;
    t.id = id;
    t.location = point;
    d.director->getTouchDispatcher()->touchesMoved({t});
    return {};
}

std::string HeadlessRunner::touchUp(int id, std::optional<Vec2> point) {
    Impl& d = *impl_;
    auto it = d.fingers.find(id);
    if (it == d.fingers.end()) return "finger " + std::to_string(id) + " is not down";
    Touch t;
    t.id = id;
    t.location = point.value_or(it->second);
    // Must follow the read of it->second; erasing before the dispatch means that the id is free
    // again while handlers run.
    d.fingers.erase(it);
    d.director->getTouchDispatcher()->touchesEnded({t});
    return {};
}

// Uses finger 0, as chain does, so it fails while that finger is held. The frame between press and
// release lets the game update with the finger down.
std::string HeadlessRunner::tap(Vec2 point) {
    if (std::string e = touchDown(0, point); !e.empty()) return e;
    advanceFrames(1);
    touchUp(0, point);
    // One more frame so that what the tap does has happened when tap returns.
    advanceFrames(1);
    return {};
}

// Only sets a flag: frames still advance if asked, so whoever drives the runner has to read
// quitRequested and stop.
void HeadlessRunner::requestQuit() {
    impl_->quitRequested = true;
}
bool HeadlessRunner::quitRequested() const {
    return impl_->quitRequested;
}

void HeadlessRunner::backKey() {
    impl_->director->getTouchDispatcher()->backKey();
}

void HeadlessRunner::keyEvent(Key key, bool down) {
    Impl& d = *impl_;
    d.director->getKeyInput()->keyEvent(key, down);
    if (down && d.hooks.keyDown)
        if (std::string typed = typedCharacter(key); !typed.empty()) d.hooks.keyDown(typed);
}

void HeadlessRunner::padButton(PadButton button, bool down) {
    impl_->director->getKeyInput()->padButton(button, down);
}

void HeadlessRunner::padAxis(PadAxis axis, float value) {
    impl_->director->getKeyInput()->padAxis(axis, value);
}

void HeadlessRunner::mouseWheel(float notches) {
    impl_->director->getTouchDispatcher()->mouseWheel(notches);
}

std::string HeadlessRunner::chain(const std::vector<int>& cells) {
    Impl& d = *impl_;
    if (cells.empty()) return "no cells given";
    if (!d.hooks.cellCentre) return "no board on screen";
    // All centres are looked up before the finger goes down, so an unknown cell returns an error
    // with no touch sent. The points are not looked up again if cells move during the drag.
    std::vector<Vec2> centres;
    for (int cell : cells) {
        std::optional<Vec2> c = d.hooks.cellCentre(cell);
        if (!c) return "no board cell " + std::to_string(cell) + " on screen";
        centres.push_back(*c);
    }
    // The finger rests for one step on each cell, the first and last included, and one frame
    // follows the release: three cells take 10 + 1 frames at 60 fps when no remainder is carried
    // in.
    if (std::string e = touchDown(0, centres[0]); !e.empty()) return e;
    advanceSeconds(kChainStepSec);
    for (size_t i = 1; i < centres.size(); ++i) {
        touchMove(0, centres[i]);
        advanceSeconds(kChainStepSec);
    }
    touchUp(0, centres.back());
    advanceFrames(1);
    return {};
}

std::string HeadlessRunner::gotoScreen(const std::string& target, int arg) {
    Impl& d = *impl_;
    std::string shown = target == "level" ? "level " + std::to_string(arg) : target;
    if (!d.hooks.gotoScreen) return "the game offers no screens to go to (" + shown + ")";
    if (!d.hooks.gotoScreen(target, arg)) return "cannot go to " + shown;
    return {};
}

// Restarts both generators from the new seed and publishes it; the scene and the frame count stay
// as they are.
void HeadlessRunner::reseed(long seed) {
    impl_->options.seed = seed;
    HarnessOptions::setLaunched(impl_->options);
    Random::seed(seed);
    ParticleSystem::seedRandom(static_cast<uint32_t>(seed));
}

std::string HeadlessRunner::storeInteger(const std::string& key, int value) {
    // A failed file write is logged by the store and the value is kept for the run.
    impl_->store.setInteger(key, value);
    return {};
}

void HeadlessRunner::setDate(int year, int month, int day) {
    Clock::setOverride(year, month, day);
}

// With a hook its answer is final. Without one, "missing" marks the service in value and "present"
// unmarks it, and any other name is accepted without effect.
std::string HeadlessRunner::setService(const std::string& name, const std::string& value) {
    Impl& d = *impl_;
    if (d.hooks.serviceAnswer) return d.hooks.serviceAnswer(name, value);
    // Without the game's services only the bridge's own switches mean anything.
    if (name == "missing" || name == "present") ServiceBridge::setMissing(value, name == "missing");
    return {};
}

nlohmann::json HeadlessRunner::dump() {
    Impl& d = *impl_;
    nlohmann::json j = nlohmann::json::object();
    j["t"] = d.timeSec();
    j["frame"] = d.frame;
    std::string scene;
    if (d.hooks.sceneName)
        scene = d.hooks.sceneName();
    else if (Scene* running = d.director->getRunningScene())
        scene = sceneNameOf(running);
    j["scene"] = scene.empty() ? nlohmann::json(nullptr) : nlohmann::json(scene);
    // Dialogs come from the tree itself, so no screen has to list its own.
    nlohmann::json dialogs = nlohmann::json::array();
    if (Scene* running = d.director->getRunningScene())
        for (DialogLayer* dialog : DialogLayer::openDialogs(running))
            dialogs.push_back(dialog->getClassName());
    j["dialogs"] = std::move(dialogs);
    j["buttons"] = ButtonReport::toJson(ButtonReport::collect(*d.director));
    std::optional<ReachableButton> focused = d.focusRing->focused();
    j["focus"] = focused ? nlohmann::json(focused->name) : nlohmann::json(nullptr);
    nlohmann::json store = nlohmann::json::object();
    for (const auto& [key, value] : d.store.all())
        store[key] = value;
    j["store"] = std::move(store);
    std::string track = d.audio.currentTrack();
    j["music"] = {{"track", track.empty() ? nlohmann::json(nullptr) : nlohmann::json(track)},
                  {"playing", d.audio.isBackgroundMusicPlaying()}};
    j["sounds"] = d.audio.takePlayedEffects();
    j["services"] = ServiceBridge::takeCallsJson();
    for (const auto& writer : d.hooks.dumpWriters)
        if (writer) writer(j);
    return j;
}

std::string HeadlessRunner::shot(const std::string& path) {
    Renderer* r = impl_->ensureRenderer();
    if (!r) return "no renderer that keeps pixels could be opened";
    impl_->director->drawFrame();
    // Scripts name folders that may not exist yet (build/demo/...).
    std::error_code ec;
    // A bare file name has no parent, and create_directories is then skipped. A folder that cannot
    // be made is not reported here but through savePng failing below.
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!r->savePng(path)) return "cannot write '" + path + "'";
    return {};
}

bool HeadlessRunner::renderFrame(Image& out) {
    Renderer* r = impl_->ensureRenderer();
    if (!r) return false;
    impl_->director->drawFrame();
    return r->readPixels(out);
}

// Empty until the first picture or the watch window has made a renderer.
std::string HeadlessRunner::rendererName() const {
    return impl_->renderer ? impl_->renderer->name() : std::string();
}

} // namespace grove
