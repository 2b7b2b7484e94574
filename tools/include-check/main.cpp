// orchard-include-check: proves the game's includes run only down its layers.
//   orchard-include-check ROOT [-I DIR]...
//       reads every file in ROOT's layer folders and prints each include that
//       climbs a layer, goes sideways or leaves the layers, one a line with
//       the file and line; exit 1 when there is any, 2 on a usage error.
//       -I adds an include root (relative to ROOT), searched after ROOT.

#include "tools/include-check/IncludeCheck.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: orchard-include-check ROOT [-I DIR]...\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    if (!std::filesystem::is_directory(root)) {
        std::cerr << "orchard-include-check: " << root << " is no folder\n";
        return 2;
    }
    std::vector<std::filesystem::path> roots{root};
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-I" && i + 1 < argc) {
            roots.emplace_back(argv[++i]);
        } else {
            std::cerr << "orchard-include-check: unknown argument \"" << arg << "\"\n";
            return 2;
        }
    }
    const auto violations = includecheck::check(root, includecheck::gameLayers(), roots);
    for (const auto& v : violations)
        std::cout << includecheck::describe(v) << "\n";
    return violations.empty() ? 0 : 1;
}
