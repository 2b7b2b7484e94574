#pragma once
// StartupContent: the look at launch for the content files the game cannot be
// played without: the main sprite sheet (its description and picture), the
// bitmap fonts, the level file being played (the shipped one or the
// harness's --levels file) and the level map's positions file. Each is read the way its loader
// reads it, without touching any cache, so the look changes nothing the game loads later.
//
// A file is reported when it is missing, empty, or its loader would refuse it
// (a sheet without frames, a font without its "common" or "page" line, a
// level file that is no property list or holds no levels, a positions file
// without a single level centre). Only the first
// problem of each file is reported. Main thread only.

#include <string>
#include <vector>

class StartupContent {
  public:
    struct Problem {
        std::string file; // content name, or the level file's path
        std::string what; // "missing", "empty", or what the loader found
        // False for the harness's --levels file: the player's own, not the
        // installation's.
        bool installed = true;
    };

    // The main sheet's description; its picture is named by its metadata.
    static constexpr const char* kMainSheet = "OrchardGlowPNG.plist";
    // The level map's button centres.
    static constexpr const char* kMapPositions = "Mode1_Level.plist";
    // Every bitmap font the screens draw with.
    static const std::vector<std::string>& fonts();

    // The problems found now, in the order above; empty when all is well.
    static std::vector<Problem> check();
    // "FILE (what)" for the player and the log.
    static std::string format(const Problem& problem);
    // Whether any of the problems is with the installed content.
    static bool anyInstalled(const std::vector<Problem>& problems);
};
