#include "engine/harness/HarnessOptions.h"

#include "engine/core/Log.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <string_view>

namespace grove {

namespace {

// A function-local static is built on first use, so launched works even when called during static
// initialisation elsewhere.
HarnessOptions& launchedOptions() {
    static HarnessOptions options;
    return options;
}

// Accepts the text only if from_chars consumes all of it: "-5" passes, while "12x", "+5", " 5" and
// a number too large for long fail.
bool parseWhole(std::string_view text, long& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

} // namespace

bool HarnessOptions::parse(int argc, const char* const* argv, HarnessOptions& out,
                           std::string& error) {
    HarnessOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string name(arg);
        std::optional<std::string> inlineValue;
        if (arg.starts_with("--")) {
            if (auto eq = arg.find('='); eq != std::string_view::npos) {
                name = std::string(arg.substr(0, eq));
                inlineValue = std::string(arg.substr(eq + 1));
            }
        }
        bool takesValue = name == "--seed" || name == "--data" || name == "--content" ||
                          name == "--levels" || name == "--fps" || name == "--script" ||
                          name == "--music-volume" || name == "--effects-volume" ||
                          name == "--language" || name == "--vsync";
        if (!takesValue && inlineValue) {
            error = "option " + shortenedForMessage(name) + " takes no value";
            return false;
        }
        std::string value;
        if (takesValue) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < argc) {
                value = argv[++i];
            } else {
                error = "option " + name + " needs a value";
                return false;
            }
        }
        if (name == "--headless") {
            o.headless = true;
        } else if (name == "--watch") {
            o.watch = true;
        } else if (name == "--showcase") {
            o.showcase = true;
        } else if (name == "--show-ads") {
            o.showAds = true;
        } else if (name == "--calm") {
            o.calm = true;
        } else if (name == "--verbose") {
            o.verbose = true;
        } else if (name == "--version") {
            o.showVersion = true;
        } else if (name == "--help" || name == "-h") {
            o.showHelp = true;
        } else if (name == "--seed") {
            long seed = 0;
            if (!parseWhole(value, seed)) {
                error = "--seed: expected a whole number, got '" + shortenedForMessage(value) + "'";
                return false;
            }
            o.seed = seed;
        } else if (name == "--fps") {
            long fps = 0;
            if (!parseWhole(value, fps) || fps < 1 || fps > 1000) {
                error = "--fps: expected a whole number from 1 to 1000, got '" +
                        shortenedForMessage(value) + "'";
                return false;
            }
            o.fps = static_cast<int>(fps);
        } else if (name == "--vsync") {
            if (value != "on" && value != "off") {
                error = "--vsync: expected 'on' or 'off', got '" + value + "'";
                return false;
            }
            o.vsync = value == "on";
        } else if (name == "--music-volume" || name == "--effects-volume") {
            long percent = 0;
            if (!parseWhole(value, percent) || percent < 0 || percent > 100) {
                error = name + ": expected a whole number from 0 to 100, got '" +
                        shortenedForMessage(value) + "'";
                return false;
            }
            (name == "--music-volume" ? o.musicVolume : o.effectsVolume) =
                static_cast<int>(percent);
        } else if (name == "--language") {
            long code = 0;
            if (value != "auto" && (!parseWhole(value, code) || code < INT_MIN || code > INT_MAX)) {
                error = "--language: expected a language code or 'auto', got '" +
                        shortenedForMessage(value) + "'";
                return false;
            }
            o.language = value;
        } else if (takesValue && value.empty()) {
            error = name + ": expected a path, got an empty value";
            return false;
        } else if (name == "--data") {
            o.dataDir = value;
        } else if (name == "--content") {
            o.contentDir = value;
        } else if (name == "--levels") {
            o.levelsFile = value;
        } else if (name == "--script") {
            o.scriptPath = value;
            o.headless = true;
        } else if (arg.starts_with("-")) {
            error = "unknown option '" + shortenedForMessage(arg) + "' (see --help)";
            return false;
        } else {
            error = "unexpected argument '" + shortenedForMessage(arg) + "' (see --help)";
            return false;
        }
    }
    out = std::move(o);
    return true;
}

std::string HarnessOptions::usage(const std::string& program) {
    return "usage: " + program +
           " [--headless] [--seed N] [--data DIR] [--content DIR] [--levels FILE]\n"
           "       [--fps N] [--vsync on|off] [--script FILE|-] [--watch] [--music-volume N]\n"
           "       [--effects-volume N] [--language CODE|auto] [--calm] [--showcase]\n"
           "       [--show-ads] [--verbose] [--version] [--help]\n"
           "\n"
           "  --headless       run without a window or audio device, on a virtual clock\n"
           "  --seed N         seed of the random numbers (default: 1 headless, the clock "
           "in a window)\n"
           "  --data DIR       folder of the settings store (default: " +
           defaultDataDir() +
           ")\n"
           "  --content DIR    content folder (default: content/ beside the game, else\n"
           "                   ../share/orchard-glow)\n"
           "  --levels FILE    play this level file instead of the shipped one\n"
           "  --fps N          frames per second, 1 to 1000 (default 60): the fixed step\n"
           "                   headless; in a window the most it draws (a still screen\n"
           "                   draws nothing). With vsync on, the display's refresh holds\n"
           "                   the rate down: above it N is not reached, below it frames\n"
           "                   snap to whole refreshes\n"
           "  --vsync on|off   in a window, wait for the display's refresh before showing\n"
           "                   a frame (default on); off lets --fps N above the refresh\n"
           "                   rate through, at the cost of tearing\n"
           "  --script FILE    run a harness script headless; '-' reads standard input\n"
           "  --watch          with --script: show the run in a window at its frame rate\n"
           "                   (the same run as headless; closing the window ends it)\n"
           "  --music-volume N music volume in percent, 0 to 100, kept for later runs\n"
           "  --effects-volume N\n"
           "                   effects volume in percent, 0 to 100, kept for later runs\n"
           "                   (in a window the - and + keys step both by 10)\n"
           "  --language CODE  store this language code (0 English, 1 to 6 the others);\n"
           "                   'auto' takes it from the locale again (default: the stored\n"
           "                   one, from the locale on a first start)\n"
           "  --calm           calm mode: no shaking, bouncing or flashing, fewer particles\n"
           "                   (kept for later runs; the switch in the menu turns it off)\n"
           "  --showcase       open the engine showcase in a window instead of the game\n"
           "  --show-ads       the phone edition's store and ads (a developer option)\n"
           "  --verbose        print notes such as the renderer in use on standard error\n"
           "  --version        print the version and exit\n"
           "  --help           print this text and exit\n";
}

// An empty variable is treated as unset, as otherwise the folder would land in the root as
// /orchard-glow. The last fallback is relative to the working directory.
std::string HarnessOptions::defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/orchard-glow";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/orchard-glow";
    return "orchard-glow-data";
}

// The reference is to the one shared object, so a caller that holds it sees later calls of
// setLaunched.
const HarnessOptions& HarnessOptions::launched() {
    return launchedOptions();
}

void HarnessOptions::setLaunched(const HarnessOptions& options) {
    launchedOptions() = options;
}

} // namespace grove
