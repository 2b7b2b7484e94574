#pragma once
// Every picture of the game by its name pattern. A drawer gets the numbers that were put into
// the pattern ("Fruit%d.png" with {3} draws the grapes) and returns the finished image.

#include "tools/gen/Draw.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orchard_content {

using PictureDrawer = std::function<Image(const std::vector<int>& numbers)>;

// Extra knowledge some pictures are drawn from (read from the authored content if present).
struct PictureContext {
    // Button centres of each map page, in design points (origin bottom left).
    std::vector<std::vector<std::pair<int, int>>> mapPages;
    // Words for a tutorial picture, by (level, tip).
    std::map<std::pair<int, int>, std::string> tutorialText;
    // Screen centres (design points) of the cells a tip points at, by (level, tip).
    std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> tutorialCells;
};

// Looks up the drawer of a pattern; patterns starting "L%d_" reuse the base picture with a
// small language tag.
std::optional<PictureDrawer> findPictureDrawer(const std::string& pattern,
                                               const PictureContext& context);

// Pictures the particle descriptions use as their texture (not named by the game).
std::vector<std::pair<std::string, Image>> particleTextures();

} // namespace orchard_content
