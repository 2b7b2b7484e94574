#pragma once
// ArmatureSets: the game's list of skeletal-animation file sets and the one
// place that registers them with the engine. A set named N is the triple
// "Export/N0.png" (sheet picture), "Export/N0.plist" (sheet description) and
// "Export/N.ExportJson" (animations); animated nodes are later created by the
// names the set defines. Registering a set twice is harmless (the engine
// skips a set it already holds). Main thread only.

#include <string>
#include <vector>

class ArmatureSets {
  public:
    // The sets the logo screen registers at start, in their order.
    static const std::vector<std::string>& startupSets();
    // Registers set N with the engine's skeletal-animation data.
    static void registerSet(const std::string& name);
    // Sets registered so far in this process, in order (for tests and dumps).
    static const std::vector<std::string>& registered();
    // Content names of the three files of set N: picture, sheet, animations.
    static std::vector<std::string> filesOf(const std::string& name);
};
