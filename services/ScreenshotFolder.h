#pragma once
// ScreenshotFolder: where a shared screenshot goes on the desktop and under
// which name. The folder is the desktop's pictures folder as the XDG user
// directories name it (XDG_PICTURES_DIR in the environment, else in
// user-dirs.dirs under XDG_CONFIG_HOME or ~/.config), else ~/Pictures, else
// the game's data folder; the first that exists as a folder is taken. A
// headless run (tests, bots, the monkey) looks only at the environment's
// XDG_PICTURES_DIR, so no test run fills a player's pictures folder. The
// file is "orchard-glow-YYYYMMDD-HHMMSS.png" by the local wall clock, with
// "-2", "-3", ... added when a file of that name is there already, so a
// screenshot never replaces another. Pure file-system reads; main thread.

#include <ctime>
#include <functional>
#include <string>

namespace orchard {

class ScreenshotFolder {
  public:
    // Reads an environment variable (nullptr when unset); std::getenv by default.
    using Env = std::function<const char*(const char* name)>;

    // The folder to save in (dataDir when nothing better exists); headless:
    // the environment's pictures folder or dataDir.
    static std::string choose(const std::string& dataDir, const Env& env, bool headless = false);
    // A file path in folder for a screenshot taken at `now` that names no
    // existing file.
    static std::string freshPath(const std::string& folder, std::time_t now);
    // The pictures folder the user-dirs file names, with $HOME expanded;
    // "" when the file has no such line. contents: the file's text.
    static std::string picturesFromUserDirs(const std::string& contents, const std::string& home);
};

} // namespace orchard
