// The headless runner as other suites use it: a scene, input, the virtual
// clock, the dump and shots.

#include "engine/harness/HeadlessRunner.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/ApplicationDelegate.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/harness/Script.h"
#include "engine/platform/Clock.h"
#include "engine/platform/ServiceBridge.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "tests/engine/harness/GameBinary.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace grove;
using harnesstest::TempDir;

// Records every touch event it gets, as "began x y" etc.
class RecordingLayer : public Layer {
  public:
    // Grows for the life of the layer and is never cleared, so each expected list covers
    // everything since the scene began.
    std::vector<std::string> events;
    int backKeys = 0;

    // The mode decides which callbacks get called: the single-touch ones or those taking a vector.
    // Both end in record, so tests compare the same text in either mode.
    static RefPtr<RecordingLayer> create(TouchMode mode) {
        auto layer = makeRef<RecordingLayer>();
        layer->setTouchMode(mode);
        layer->setTouchEnabled(true);
        layer->setBackKeyEnabled(true);
        return layer;
    }
    // The comma operator records first and then returns true, which claims the touch so that its
    // later events come here as well.
    bool onTouchBegan(Touch& t) override { return record("began", t), true; }
    void onTouchMoved(Touch& t) override { record("moved", t); }
    void onTouchEnded(Touch& t) override { record("ended", t); }
    void onTouchesBegan(const std::vector<Touch>& ts) override { recordAll("began", ts); }
    void onTouchesMoved(const std::vector<Touch>& ts) override { recordAll("moved", ts); }
    void onTouchesEnded(const std::vector<Touch>& ts) override { recordAll("ended", ts); }
    void onBackKey() override { ++backKeys; }

  private:
    // Coordinates are cut to whole numbers, so a touch of finger 1 at (10, 20) reads "began 1 10
    // 20".
    void record(const char* what, const Touch& t) {
        events.push_back(std::string(what) + " " + std::to_string(t.id) + " " +
                         std::to_string(int(t.location.x)) + " " +
                         std::to_string(int(t.location.y)));
    }
    // Flattens a batch into one entry per finger, keeping the order in which the fingers were
    // delivered.
    void recordAll(const char* what, const std::vector<Touch>& ts) {
        for (const Touch& t : ts)
            record(what, t);
    }
};

// A scene holding one recording layer, named for the dump.
RefPtr<RecordingLayer> runRecordingScene(HeadlessRunner& runner, Layer::TouchMode mode) {
    // Runs one frame before returning, so the frame counter already stands at 1 when a test sends
    // its first input. The returned reference lets the test read the events afterwards.
    auto scene = Scene::create();
    auto layer = RecordingLayer::create(mode);
    layer->setName("TestLayer");
    scene->addChild(layer.get());
    runner.runScene(scene.get());
    runner.advanceFrames(1);
    return layer;
}

// Turns literals into the same vector type as the layer's events, so the two compare directly and
// print well on failure.
std::vector<std::string> events(std::initializer_list<const char*> list) {
    return {list.begin(), list.end()};
}

TEST(HeadlessRunnerTime, FramesAndWaitsAdvanceExactlyAtAnyRate) {
    // Most of these rates do not divide 0.06 s evenly. At 144 fps one wait is 8.64 frames;
    // rounding each to 9 would give 450 frames after fifty waits, where carrying the remainder
    // gives 432. At 7 fps a single wait is shorter than a frame, yet fifty must still add up to
    // 21.
    for (int fps : {60, 144, 30, 7}) {
        HeadlessRunner runner({.fps = fps});
        runner.runScene(Scene::create().get());
        runner.advanceFrames(3);
        EXPECT_EQ(runner.dump()["frame"], 3);
        EXPECT_DOUBLE_EQ(runner.dump()["t"].get<double>(), 3.0 / fps);
        // Fifty waits of 0.06 s carry their remainders: exactly 3 s in all.
        for (int i = 0; i < 50; ++i)
            runner.advanceSeconds(0.06);
        runner.advanceSeconds(1);
        // The dump's time must equal the frame count divided by the rate, while the director's own
        // total is allowed a small drift. After the 3 frames, 3 s of short waits and 1 s more make
        // 4 * fps further frames.
        nlohmann::json d = runner.dump();
        EXPECT_EQ(d["frame"], 3 + 4 * fps) << "fps " << fps;
        EXPECT_DOUBLE_EQ(d["t"].get<double>(), (3.0 + 4 * fps) / fps) << "fps " << fps;
        EXPECT_EQ(runner.director().getFrameCount(), uint64_t(3 + 4 * fps));
        EXPECT_NEAR(runner.director().getTotalTime(), (3.0 + 4 * fps) / fps, 1e-4);
    }
}

TEST(HeadlessRunnerTime, ScriptWaitAndFramesShowInTheDump) {
    HeadlessRunner runner({.fps = 60});
    std::istringstream script("frames 3\ndump\nwait 1.5\ndump\nwait 0\nframes 0\ndump\n");
    std::ostringstream out, err;
    // The callback is the launch step: it puts up the scene and returns true through the comma to
    // say the game started.
    int status = Script::run(
        script, runner, [&] { return runner.runScene(Scene::create().get()), true; }, out, err);
    ASSERT_EQ(status, 0) << err.str();
    std::istringstream lines(out.str());
    std::string line;
    std::vector<nlohmann::json> dumps;
    // Each dump is one line of JSON, so the output splits cleanly by line.
    while (std::getline(lines, line))
        dumps.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["frame"], 3);
    EXPECT_DOUBLE_EQ(dumps[0]["t"].get<double>(), 0.05);
    // The 1.5 s wait is 90 frames on top of the first 3. Zero waits and zero frames are accepted
    // and leave the count alone.
    EXPECT_EQ(dumps[1]["frame"], 93);
    EXPECT_DOUBLE_EQ(dumps[1]["t"].get<double>(), 1.55);
    EXPECT_EQ(dumps[2]["frame"], 93);
}

TEST(HeadlessRunnerInput, TapReachesATargetedLayerAndFinishesBeforeReturning) {
    HeadlessRunner runner;
    auto layer = runRecordingScene(runner, Layer::TouchMode::Single);
    ASSERT_EQ(runner.tap({100, 200}), "");
    EXPECT_EQ(layer->events, events({"began 0 100 200", "ended 0 100 200"}));
    // One frame from the setup plus two for the tap, which is complete when the call returns.
    EXPECT_EQ(runner.frame(), 3);
}

TEST(HeadlessRunnerInput, FingersReachAMultiTouchLayerAfterTheNextFrame) {
    HeadlessRunner runner;
    auto layer = runRecordingScene(runner, Layer::TouchMode::Multi);
    // Input calls return an empty string on success and a message otherwise.
    EXPECT_EQ(runner.touchDown(1, {10, 20}), "");
    EXPECT_EQ(runner.touchDown(2, {30, 40}), "");
    EXPECT_TRUE(layer->events.empty()) << "input waits for the frame step";
    runner.advanceFrames(1);
    EXPECT_EQ(runner.touchMove(2, {35, 45}), "");
    // Without a position the finger lifts where it last was, here 10 20. The next call gives one,
    // and the layer sees it in the ended event with no extra move before it.
    EXPECT_EQ(runner.touchUp(1), "");
    EXPECT_EQ(runner.touchUp(2, Vec2{50, 60}), "");
    runner.backKey();
    runner.advanceFrames(1);
    EXPECT_EQ(layer->events, events({"began 1 10 20", "began 2 30 40", "moved 2 35 45",
                                     "ended 1 10 20", "ended 2 50 60"}));
    EXPECT_EQ(layer->backKeys, 1);
    // Lifting a finger twice, or moving one that never went down, is refused by name.
    EXPECT_EQ(runner.touchUp(2), "finger 2 is not down");
    EXPECT_EQ(runner.touchMove(7, {0, 0}), "finger 7 is not down");
}

TEST(HeadlessRunnerInput, ChainVisitsEachCellCentreForSixHundredthsOfASecond) {
    // At 100 fps the 0.06 s spent on a cell is exactly 6 frames, which keeps the count below
    // whole.
    HeadlessRunner runner({.fps = 100});
    auto layer = runRecordingScene(runner, Layer::TouchMode::Multi);
    EXPECT_EQ(runner.chain({1, 2}), "no board on screen");
    // Stands in for a board with cells up to 71. Before the hook is set the runner has no way to
    // place a cell and reports that there is no board.
    runner.hooks().cellCentre = [](int cell) -> std::optional<Vec2> {
        if (cell > 71) return std::nullopt;
        return Vec2{float(cell * 10), 500};
    };
    // Cell 3 is valid and 80 is not. The whole chain is checked before the finger goes down, so an
    // error leaves no half-made touch behind.
    EXPECT_EQ(runner.chain({3, 80}), "no board cell 80 on screen");
    EXPECT_TRUE(layer->events.empty()) << "a bad chain touches nothing";

    long long before = runner.frame();
    ASSERT_EQ(runner.chain({3, 4, 12}), "");
    EXPECT_EQ(layer->events,
              events({"began 0 30 500", "moved 0 40 500", "moved 0 120 500", "ended 0 120 500"}));
    // Three cells at 6 frames each, plus one frame for the release.
    EXPECT_EQ(runner.frame() - before, 3 * 6 + 1);
}

TEST(HeadlessRunnerDump, NamesTheSceneAndAddsTheGamesKeys) {
    HeadlessRunner runner;
    nlohmann::json d = runner.dump();
    EXPECT_TRUE(d["scene"].is_null()) << "no screen yet";
    EXPECT_EQ(d["dialogs"], nlohmann::json::array());

    // Without a hook the scene is known by the name of its layer; once the sceneName hook is set
    // below, its answer replaces that.
    runRecordingScene(runner, Layer::TouchMode::Single);
    EXPECT_EQ(runner.dump()["scene"], "TestLayer");

    runner.hooks().sceneName = [] { return std::string("PlayingGameScene"); };
    // A writer receives the dump object and adds its own keys. The doubled braces make nlohmann
    // build an object with one key rather than an array.
    runner.hooks().dumpWriters.push_back([](nlohmann::json& j) { j["board"] = {{"score", 5}}; });
    d = runner.dump();
    EXPECT_EQ(d["scene"], "PlayingGameScene");
    EXPECT_EQ(d["board"]["score"], 5);
}

TEST(HeadlessRunnerDump, MusicSoundsAndServiceCallsSinceThePreviousDump) {
    // Declared before the runner, so the folder outlives the runner that reads from it.
    TempDir content;
    std::filesystem::create_directories(content.path / "Music");
    // The content is only a few bytes: the checks look at which paths were played, not at any
    // sound.
    content.write("Music/theme.mp3", "RIFF");
    content.write("Music/click.mp3", "RIFF");
    HeadlessRunner runner({.contentDir = content.path.string()});
    // The signature is in JNI form: one int in, nothing back. The call below must match class,
    // method and signature.
    ServiceBridge::registerVoidMethod("test/Sdk", "Rate", "(I)V",
                                      [](const ServiceBridge::Args&) {});

    AudioEngine* audio = AudioEngine::getInstance();
    audio->playBackgroundMusic("Music/theme.mp3", true);
    audio->playEffect("Music/click.mp3");
    audio->playEffect("Music/click.mp3");
    ServiceBridge::callStaticVoid("test/Sdk", "Rate", "(I)V", 3);
    nlohmann::json d = runner.dump();
    EXPECT_EQ(d["music"], nlohmann::json({{"track", "Music/theme.mp3"}, {"playing", true}}));
    // The same effect played twice is listed twice, in playing order.
    EXPECT_EQ(d["sounds"], nlohmann::json({"Music/click.mp3", "Music/click.mp3"}));
    ASSERT_EQ(d["services"].size(), 1u);
    EXPECT_EQ(d["services"][0]["method"], "Rate");
    EXPECT_EQ(d["services"][0]["args"], nlohmann::json({3}));

    audio->pauseBackgroundMusic();
    // Makes the lookup of this one method fail. The call after it is still recorded, marked as
    // skipped.
    EXPECT_EQ(runner.setService("missing", "Rate"), "");
    ServiceBridge::callStaticVoid("test/Sdk", "Rate", "(I)V", 4);
    // Sounds and service calls start afresh with each dump, but music is a state and stays: the
    // paused track is still reported, now as not playing.
    d = runner.dump();
    EXPECT_EQ(d["music"]["playing"], false);
    EXPECT_EQ(d["sounds"], nlohmann::json::array()) << "only what played since the last dump";
    ASSERT_EQ(d["services"].size(), 1u);
    EXPECT_EQ(d["services"][0]["skipped"], true) << "the lookup was made to fail";
    // Registrations are static, so they are dropped here to keep them from later tests.
    ServiceBridge::clear();
}

TEST(HeadlessRunnerDump, GotoGoesThroughTheGamesHook) {
    HeadlessRunner runner;
    // With no hook installed any target gives an error.
    EXPECT_NE(runner.gotoScreen("menu"), "");
    std::string seen;
    runner.hooks().gotoScreen = [&](const std::string& target, int arg) {
        seen = target + " " + std::to_string(arg);
        // Returning false is how the game refuses a screen; the runner turns that into the message
        // checked below.
        return target != "map";
    };
    EXPECT_EQ(runner.gotoScreen("level", 4), "");
    EXPECT_EQ(seen, "level 4");
    EXPECT_EQ(runner.gotoScreen("map"), "cannot go to map");
}

// A delegate that notes what the store held when it launched.
class ProbeApp : public ApplicationDelegate {
  public:
    // Two separate markers: -100 means the launch never ran, and -1, the fallback in the read
    // below, means it ran but the store had no such key.
    int levelAtLaunch = -100;
    bool applicationDidFinishLaunching() override {
        levelAtLaunch = SettingsStore::getInstance()->getInteger("Mode1_Level", -1);
        Director::getInstance()->runWithScene(Scene::create().get());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST(HeadlessRunnerScript, StoreLinesBeforeTheFirstCommandAreThereAtLaunchAndStay) {
    TempDir dir;
    {
        // The inner scope ends the first runner before a second one opens the same data folder.
        // The date override must be gone by then as well, since the clock is shared by the whole
        // process.
        HeadlessRunner runner({.dataDir = dir.file("data")});
        ProbeApp app;
        // The store and date lines are all applied before the delegate launches, which the dump,
        // as the first real command, brings about. Comments and blank lines do not count as
        // commands.
        std::istringstream script(
            "# set up a player\nstore Mode1_Level 7\n\nstore m_iQianBi -3\ndate 2025-06-01\n"
            "store TOOLNUM_1 2\ndump\n");
        std::ostringstream out, err;
        ASSERT_EQ(Script::run(
                      script, runner, [&] { return runner.launch(app); }, out, err),
                  0)
            << err.str();
        EXPECT_EQ(app.levelAtLaunch, 7);
        EXPECT_EQ(Clock::today(), (CalendarDate{2025, 6, 1}));
        nlohmann::json d = nlohmann::json::parse(out.str());
        EXPECT_EQ(d["store"],
                  nlohmann::json({{"Mode1_Level", 7}, {"m_iQianBi", -3}, {"TOOLNUM_1", 2}}));
    }
    // Nothing is launched or stored here, so the value can only have come from the folder.
    HeadlessRunner again({.dataDir = dir.file("data")});
    EXPECT_EQ(again.dump()["store"]["TOOLNUM_1"], 2) << "written to the data folder";
    EXPECT_FALSE(Clock::hasOverride()) << "the runner clears the date it set";
}

TEST(HeadlessRunnerScript, AGameThatDeclinesToLaunchEndsTheRun) {
    HeadlessRunner runner;
    std::istringstream script("store a 1\nwait 1\n");
    std::ostringstream out, err;
    // Status 1 sets a refused launch apart from a bad script, which ends with 2. The wait after it
    // never runs, so no frame is counted.
    EXPECT_EQ(Script::run(
                  script, runner, [] { return false; }, out, err),
              1);
    EXPECT_EQ(runner.frame(), 0);
}

TEST(HeadlessRunnerShot, WritesWhatAWindowWouldShow) {
    TempDir dir;
    HeadlessRunner runner;
    auto scene = Scene::create();
    scene->addChild(LayerColor::create({200, 0, 0, 255}).get());
    auto square = LayerColor::create({0, 0, 255, 255}, 100, 50);
    // The square covers x from 20 to 119 and y from 30 to 79. The probes below sit just inside and
    // just outside those edges, so a shift or a flipped picture shows up.
    square->setPosition(20, 30); // bottom left, in design points
    scene->addChild(square.get());
    runner.runScene(scene.get());
    runner.advanceFrames(1);

    ASSERT_EQ(runner.shot(dir.file("tiny.png")), "");
    RefPtr<Texture> png = Texture::loadFile(dir.file("tiny.png"));
    // These must stop the test on failure, as the pixel reads below depend on a picture of exactly
    // 480 by 800.
    ASSERT_TRUE(png);
    ASSERT_EQ(png->getPixelsWide(), 480);
    ASSERT_EQ(png->getPixelsHigh(), 800);
    // Scene heights grow upwards but picture rows run from the top, so height 55 is read from row
    // 799 - 55 = 744. Each pixel is four bytes.
    auto at = [&](int x, int yFromBottom) {
        const uint8_t* p = &png->getPixels()[(size_t(799 - yFromBottom) * 480 + x) * 4];
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(70, 55), (Color4B{0, 0, 255, 255})) << runner.rendererName();
    EXPECT_EQ(at(21, 31), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(at(119, 79), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(at(121, 55), (Color4B{200, 0, 0, 255}));
    EXPECT_EQ(at(70, 81), (Color4B{200, 0, 0, 255}));
    EXPECT_EQ(at(400, 700), (Color4B{200, 0, 0, 255}));
    EXPECT_EQ(runner.frame(), 1) << "a shot takes no time";
}

} // namespace
