// The game binary: a window by default, the headless harness with --headless
// or --script.

#include "app/AlreadyRunningNotice.h"
#include "app/HarnessGlue.h"
#include "app/WindowScreenshot.h"
#include "engine/core/ApplicationDelegate.h"
#include "engine/harness/HarnessOptions.h"
#include "engine/harness/HeadlessRunner.h"
#include "engine/harness/Script.h"
#include "engine/harness/WindowRunner.h"
#include "services/DesktopServices.h"
#include "services/ServiceOverlays.h"
#include "services/VolumeIndicator.h"

#include "app/AppDelegate.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/ShowcaseLayer.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace orchard {
const char* gameVersion();
}

namespace {

// Exit status when no window can be opened, so scripts/play can tell "no
// usable display" from a game that failed.
constexpr int kNoWindowStatus = 3;
// Exit status when another game holds the data folder (nothing was saved).
constexpr int kAlreadyRunningStatus = 4;

// Runs the engine showcase instead of the game; its video button plays the
// desktop video overlay and shows how it ended.
class ShowcaseDelegate : public grove::ApplicationDelegate {
  public:
    explicit ShowcaseDelegate(orchard::ServiceOverlays& overlays) : overlays_(overlays) {}
    bool applicationDidFinishLaunching() override {
        grove::ShowcaseContent content{"Select_Font_StageNo.fnt", "Portal_Light.plist",
                                       "Fireworks.plist", "TargetEffect", "TargetEffect"};
        auto scene = grove::ShowcaseLayer::scene(content, [this](grove::ShowcaseLayer* layer) {
            overlays_.playVideo("Demo video", [keep = grove::RefPtr<grove::ShowcaseLayer>(layer)](
                                                  int status) { keep->showVideoResult(status); });
        });
        grove::Director::getInstance()->runWithScene(scene.get());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

  private:
    orchard::ServiceOverlays& overlays_;
};

// What a second game on a held data folder shows in its window: the notice
// alone; closing it ends the run.
class AlreadyRunningDelegate : public grove::ApplicationDelegate {
  public:
    AlreadyRunningDelegate(grove::WindowRunner& runner, std::string dataDir)
        : runner_(runner), dataDir_(std::move(dataDir)) {}
    bool applicationDidFinishLaunching() override {
        grove::Director* director = grove::Director::getInstance();
        director->setDesignResolution(480, 800);
        auto scene = grove::Scene::create();
        auto notice = AlreadyRunningNotice::create(dataDir_);
        notice->setOnClose([this](int) { runner_.requestQuit(); });
        notice->openIn(scene.get(), 1);
        director->runWithScene(scene.get());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

  private:
    grove::WindowRunner& runner_;
    std::string dataDir_;
};

// The desktop stand-ins for the platform services: analytics in the data
// folder, the exit service ends the run, and the script's `service` answers.
template <class Runner> void installServices(Runner& runner, const std::string& dataDir) {
    orchard::DesktopServices& services = orchard::DesktopServices::instance();
    services.install(dataDir);
    // The phone edition's store and ads only when a developer asks for them.
    services.setShowAds(grove::HarnessOptions::launched().showAds);
    services.setExitHandler([&runner] { runner.requestQuit(); });
    if (!runner.hooks().serviceAnswer)
        runner.hooks().serviceAnswer = [](const std::string& name, const std::string& value) {
            std::string error;
            return orchard::applyScriptedService(name, value, &error) ? std::string() : error;
        };
}

int runHeadless(const grove::HarnessOptions& options) {
    // The script is opened first so that a wrong path touches no store.
    std::ifstream file;
    bool fromStdin = options.scriptPath == "-";
    if (!options.scriptPath.empty() && !fromStdin) {
        // A folder opens as a stream that reads nothing: it would run as an
        // empty script and launch the game as if all were well.
        std::error_code ec;
        if (std::filesystem::is_directory(options.scriptPath, ec)) {
            std::cerr << "orchard: --script: '" << options.scriptPath
                      << "' is a folder, not a script\n";
            return 2;
        }
        file.open(options.scriptPath);
        if (!file) {
            std::cerr << "orchard: cannot read the script '" << options.scriptPath << "'\n";
            return 2;
        }
    }
    grove::HeadlessRunner runner(options);
    // Before the script's first line: not even its pre-launch `store` lines run.
    if (runner.dataFolderInUse()) {
        grove::logWarning(AlreadyRunningNotice::logLine(runner.dataDir()));
        return kAlreadyRunningStatus;
    }
    orchard::installHarnessHooks(runner.hooks());
    installServices(runner, runner.dataDir());
    // The share button's screenshot: the frame on view, drawn off screen.
    orchard::DesktopServices::instance().setScreenCapture(
        [&runner](const std::string& path, std::function<void(const std::string&)> done) {
            done(runner.shot(path));
        });
    AppDelegate app;
    auto launch = [&]() { return runner.launch(app); };
    int status =
        options.scriptPath.empty()
            ? (launch() ? 0 : 1)
            : grove::Script::run(fromStdin ? std::cin : file, runner, launch, std::cout, std::cerr);
    orchard::DesktopServices::instance().setExitHandler(nullptr);
    return status;
}

int runWindow(const grove::HarnessOptions& options) {
    grove::WindowRunner runner(options);
    std::string error;
    if (!runner.open(error)) {
        std::cerr << "orchard: cannot open a window: " << error
                  << " (use --headless to run without a display)\n";
        return kNoWindowStatus;
    }
    if (runner.dataFolderInUse()) {
        grove::logWarning(AlreadyRunningNotice::logLine(options.dataDir));
        AlreadyRunningDelegate notice(runner, options.dataDir);
        runner.run(notice);
        return kAlreadyRunningStatus;
    }
    orchard::installHarnessHooks(runner.hooks());
    installServices(runner, options.dataDir);
    orchard::DesktopServices::instance().setScreenCapture(WindowScreenshot::capture);
    // In a window the services show themselves; they need the director, and
    // go before it.
    orchard::ServiceOverlays overlays(options.showAds);
    orchard::DesktopServices::instance().setPresenter(&overlays);
    orchard::VolumeIndicator volume;
    orchard::installVolumeKeys(runner.hooks(), &volume);
    AppDelegate game;
    ShowcaseDelegate showcase(overlays);
    int status = options.showcase ? runner.run(showcase) : runner.run(game);
    orchard::DesktopServices::instance().setPresenter(nullptr);
    orchard::DesktopServices::instance().setExitHandler(nullptr);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    grove::HarnessOptions options;
    std::string error;
    if (!grove::HarnessOptions::parse(argc, argv, options, error)) {
        std::cerr << "orchard: " << error << '\n';
        return 2;
    }
    if (options.showHelp) {
        std::cout << grove::HarnessOptions::usage("orchard");
        return 0;
    }
    if (options.showVersion) {
        std::cout << "orchard " << orchard::gameVersion() << '\n';
        return 0;
    }
    // Paths the game only reads are checked now, so a typo is named before launch.
    std::error_code ec;
    if (!options.levelsFile.empty() && !std::filesystem::is_regular_file(options.levelsFile, ec)) {
        std::cerr << "orchard: --levels: no level file at '" << options.levelsFile << "'\n";
        return 2;
    }
    if (!options.contentDir.empty() && !std::filesystem::is_directory(options.contentDir, ec)) {
        std::cerr << "orchard: --content: no folder at '" << options.contentDir << "'\n";
        return 2;
    }
    if (options.dataDir.empty()) options.dataDir = grove::HarnessOptions::defaultDataDir();
    // Warnings always show; notes (the renderer, fallbacks) only when asked.
    grove::setLogQuiet(!options.verbose);
    return options.headless ? runHeadless(options) : runWindow(options);
}
