#pragma once
// Every picture of the game by its name pattern. A drawer gets the numbers that were put into
// the pattern ("Fruit%d.png" with {3} draws the grapes) and returns the finished image.

#include "tools/gen/Draw.h"
#include "tools/gen/PictureWords.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orchard_content {

using PictureDrawer = std::function<Image(const std::vector<int>& numbers)>;

// A picture with words: the drawer takes each English string through `tr`, which gives it in
// the picture's language. Its base name is the English picture, "L%d_" + base name the
// picture in the language of the first number.
using Translate = std::function<std::string(const std::string& english)>;
using LocalisedDrawer = std::function<Image(const std::vector<int>& numbers, const Translate& tr)>;

// Extra knowledge some pictures are drawn from (read from the authored content if present).
struct PictureContext {
    // Button centres of each map page, in design points (origin bottom left).
    std::vector<std::vector<std::pair<int, int>>> mapPages;
    // Words for a tutorial picture, by (level, tip).
    std::map<std::pair<int, int>, std::string> tutorialText;
    // Screen centres (design points) of the cells a tip points at, by (level, tip).
    std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> tutorialCells;
    // The words of the localised pictures; null: English only.
    const PictureWords* words = nullptr;
};

// Looks up the drawer of a pattern; a pattern "L%d_" + base is the localised drawer of base in
// the language its first number names.
std::optional<PictureDrawer> findPictureDrawer(const std::string& pattern,
                                               const PictureContext& context);

// True when the picture of a (base) pattern has words, so it must be drawn per language too.
bool drawsWords(const std::string& pattern, const PictureContext& context);

// Pictures the particle descriptions use as their texture (not named by the game).
std::vector<std::pair<std::string, Image>> particleTextures();

} // namespace orchard_content
