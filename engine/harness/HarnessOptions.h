#pragma once
// HarnessOptions: what the command line of the game binary chooses (window or
// headless, seed, folders, level file, frame rate, script). Both runners take
// it; the game may read the options of the running process through launched()
// (for instance the level file to play in place of the shipped one).

#include <optional>
#include <string>

namespace grove {

struct HarnessOptions {
    bool headless = false;
    // Random seed; unset: fixed in the harness, from the clock in a window.
    std::optional<long> seed;
    // Folder of the settings store; empty: defaultDataDir().
    std::string dataDir;
    // Content folder; empty: the build's generated content.
    std::string contentDir;
    // A level file to play instead of the shipped one; empty: the shipped one.
    std::string levelsFile;
    // Frames per second: the fixed step of the harness, the frame interval of
    // the window.
    int fps = 60;
    // In a window: wait for the display's refresh before showing a frame (no
    // tearing; the rate cannot then go above the display's). --vsync on|off.
    bool vsync = true;
    // Script to run headless; "-" is standard input. Setting it implies headless.
    std::string scriptPath;
    // With a script: every frame is also shown in a window, paced to the frame
    // rate, so a run can be watched; the run itself stays the headless one.
    bool watch = false;
    // In a window: the engine showcase (particles, an animation, a page view,
    // a video overlay) in place of the game.
    bool showcase = false;
    // Developer option: the phone edition's store and ads (tests, screenshots).
    bool showAds = false;
    // Notes such as the renderer in use go to standard error only with this.
    bool verbose = false;
    // Music and effects volume in percent (0..100) to set at launch; unset:
    // the stored setting stays.
    std::optional<int> musicVolume;
    std::optional<int> effectsVolume;
    // --language: "" leaves the stored language (the locale's on a first
    // start), "auto" takes the locale's again, a whole number is stored.
    std::string language;
    // --calm: turn calm mode on (no shaking, bouncing or flashing); the game
    // keeps it as the stored setting.
    bool calm = false;
    bool showVersion = false;
    bool showHelp = false;

    // Parses argv (argv[0] is the program). On a bad or unknown option returns
    // false with a one-line message in error naming the option and the value.
    static bool parse(int argc, const char* const* argv, HarnessOptions& out, std::string& error);
    // Usage text for --help.
    static std::string usage(const std::string& program);
    // $XDG_DATA_HOME/orchard-glow, else $HOME/.local/share/orchard-glow, else
    // ./orchard-glow-data.
    static std::string defaultDataDir();

    // The options the running process was started with (set by the runners;
    // defaults before that).
    static const HarnessOptions& launched();
    static void setLaunched(const HarnessOptions& options);
};

} // namespace grove
