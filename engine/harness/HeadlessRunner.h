#pragma once
// HeadlessRunner: the game with no window and no audio device, on a virtual
// clock. Every frame advances exactly dtSec() = 1/fps, so a run is a pure
// function of its seed, its script and its settings. Tests drive it directly;
// `orchard --headless` drives it through Script.
//
// One runner at a time: it creates the process's director, locks the data
// folder against a second game (DataFolderLock), opens the settings store in
// it (SettingsStore::getInstance()), installs the silent audio back end
// (AudioEngine::getInstance()), starts the service bridge's record afresh and
// seeds the random numbers. All of that is undone by the destructor, as is a
// date the script set. Nothing is drawn unless shot() or renderFrame() asks
// for a frame, or options.watch shows every frame in a window, paced to the
// frame rate (the game runs exactly as without it; closing the window gives
// up the rest of the run and asks to quit).
//
// Coordinates are design points (480 x 800, origin bottom left). Input is
// handed to the director at once and handled in the next frame step, as a
// window's events would be. Calls that can fail return "" or a one-line
// description of what is wrong.

#include "engine/core/Geometry.h"
#include "engine/harness/HarnessHooks.h"
#include "engine/harness/HarnessOptions.h"
#include "engine/input/Key.h"
#include "engine/input/PadControl.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace grove {

class ApplicationDelegate;
class Director;
class Scene;
struct Image;

class HeadlessRunner {
  public:
    // options.dataDir empty: a fresh temporary folder, removed with the
    // runner. options.contentDir empty: the build's generated content. An
    // unset seed is 1.
    explicit HeadlessRunner(HarnessOptions options = {});
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    const HarnessOptions& options() const;
    // What the game gives the harness (goto, chain, dump sections). Fill in
    // before using the commands that need them.
    HarnessHooks& hooks();
    // The director this runner created; valid for the runner's lifetime.
    Director& director();
    // Folder of the settings store in use.
    const std::string& dataDir() const;
    // True when another process holds the data folder's lock (DataFolderLock):
    // the store was then never opened, and writes only reach memory. The
    // caller ends the run without launching.
    bool dataFolderInUse() const;

    // --- launch -------------------------------------------------------------
    // Calls app.applicationDidFinishLaunching(); false when it declines. app
    // is not owned and must outlive the runner.
    bool launch(ApplicationDelegate& app);
    // Without a delegate: runs scene as the first scene, or replaces the
    // running one at once.
    void runScene(Scene* scene);
    // Life-cycle calls, as a window would make them on losing / regaining
    // focus (need a launched delegate; otherwise nothing happens).
    void enterBackground();
    void enterForeground();

    // --- time ---------------------------------------------------------------
    float dtSec() const;
    // Steps the director n frames of dtSec() each.
    void advanceFrames(long long n);
    // Steps as many frames as fit in the script time reached after adding
    // seconds: time carries over, so 0.06 s waits at 60 fps come out right on
    // average and never drift.
    void advanceSeconds(double seconds);
    long long frame() const;
    // frame() * dtSec(), computed without accumulated rounding.
    double timeSec() const;

    // --- input --------------------------------------------------------------
    // Finger id goes down / moves / lifts. Errors: a finger that is already
    // down, or not down.
    std::string touchDown(int id, Vec2 point);
    std::string touchMove(int id, Vec2 point);
    // point unset: lifts where the finger last was.
    std::string touchUp(int id, std::optional<Vec2> point = std::nullopt);
    // Finger 0 down, one frame, up.
    std::string tap(Vec2 point);
    // The back key.
    void backKey();
    // A key goes down or up, handled in the next frame step as a window's
    // key would be (KeyInput); a key going down that types a character also
    // goes to hooks().keyDown at once, as in a window.
    void keyEvent(Key key, bool down);
    // A game-controller button, or an axis moved to value (-1 to 1).
    void padButton(PadButton button, bool down);
    void padAxis(PadAxis axis, float value);
    // The mouse wheel turned by notches (positive away from the player), as
    // a window reports it; delivered in the next frame.
    void mouseWheel(float notches);
    // The game asked to end (its exit service); a script stops after the
    // command that caused it.
    void requestQuit();
    bool quitRequested() const;
    // Finger 0 down on the centre of the first cell, then to each next cell's
    // centre, 0.06 s on each, then up. Needs hooks().cellCentre and a board.
    std::string chain(const std::vector<int>& cells);
    // Through hooks().gotoScreen: "menu", "map", or "level" with index arg.
    std::string gotoScreen(const std::string& target, int arg = -1);

    // --- platform -----------------------------------------------------------
    // Restarts the random numbers (the game's and the effects') from seed, as
    // the seed option does at construction; options().seed follows.
    void reseed(long seed);
    // Writes an integer into the settings store (durable on return).
    std::string storeInteger(const std::string& key, int value);
    // The calendar date the game sees from now on.
    void setDate(int year, int month, int day);
    // A scripted answer of the desktop services (the `service` command).
    std::string setService(const std::string& name, const std::string& value);

    // --- state --------------------------------------------------------------
    // The state dump: t, frame, scene (null without a screen), dialogs (every
    // DialogLayer of the running scene by class name, bottom to top), buttons
    // (what a tap would reach, see ButtonReport), focus (the picture name
    // of the button the focus ring is on, null when it is down), store
    // (every key), music ({"track": name or null, "playing"}), sounds
    // (effects played), services (bridge calls) and the keys of
    // hooks().dumpWriters. sounds and services hold what happened since the
    // previous dump.
    nlohmann::json dump();
    // Draws the current frame as a window would show it (without advancing
    // time) and saves it as a 480 x 800 PNG, making missing folders.
    std::string shot(const std::string& path);
    // Draws the current frame and reads its pixels back; false when no
    // renderer that keeps pixels could be made.
    bool renderFrame(Image& out);
    // Name of the renderer used for shots ("" before the first shot).
    std::string rendererName() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace grove
