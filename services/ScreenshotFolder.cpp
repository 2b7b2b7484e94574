#include "services/ScreenshotFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace orchard {

namespace {

bool isFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::string ScreenshotFolder::picturesFromUserDirs(const std::string& contents,
                                                   const std::string& home) {
    std::istringstream lines(contents);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(lines, line)) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        // The file quotes its values: XDG_PICTURES_DIR="$HOME/Pictures".
        if (value.size() >= 2 && value.front() == '"') {
            const size_t close = value.find('"', 1);
            value = value.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        }
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        return value;
    }
    return {};
}

std::string ScreenshotFolder::choose(const std::string& dataDir, const Env& env, bool headless) {
    const char* homeVar = env("HOME");
    const std::string home = homeVar ? homeVar : "";
    if (const char* pictures = env("XDG_PICTURES_DIR"); pictures && isFolder(pictures))
        return pictures;
    if (headless) return dataDir;
    std::string config;
    if (const char* c = env("XDG_CONFIG_HOME"); c && *c)
        config = c;
    else if (!home.empty())
        config = home + "/.config";
    if (!config.empty()) {
        const std::string named = picturesFromUserDirs(readFile(config + "/user-dirs.dirs"), home);
        if (isFolder(named)) return named;
    }
    if (!home.empty() && isFolder(home + "/Pictures")) return home + "/Pictures";
    return dataDir;
}

std::string ScreenshotFolder::freshPath(const std::string& folder, std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const fs::path base = fs::path(folder) / ("orchard-glow-" + std::string(stamp));
    std::error_code ec;
    std::string path = base.string() + ".png";
    for (int n = 2; fs::exists(path, ec); ++n)
        path = base.string() + "-" + std::to_string(n) + ".png";
    return path;
}

} // namespace orchard
