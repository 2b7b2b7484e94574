#pragma once
// FruitSilhouetteCheck: the six fruit kinds must be told apart by their outline
// alone, not only by colour (a colour-blind player, a grayscale screen). It
// reads "Fruit1.png" ... "Fruit6.png" from one picture folder (the normal set
// or the 2x set), takes each picture's silhouette (alpha above 128) and
// reports every pair of kinds whose silhouettes overlap by more than
// kMaxOverlap, measured as intersection over union.
//
// It reads only. A missing or unreadable fruit is left to the content check,
// which already names it; pictures of unequal sizes are reported here.

#include <cstdint>
#include <string>
#include <vector>

class FruitSilhouetteCheck {
  public:
    static constexpr double kMaxOverlap = 0.7;
    static constexpr int kKinds = 6;

    struct Problem {
        std::string file; // picture name, "FruitA.png + FruitB.png" for a pair
        std::string what;
    };

    // pictureDir: the folder holding the fruit pictures (a content folder, or its "@2x").
    explicit FruitSilhouetteCheck(std::string pictureDir);

    // Measures every pair; problems() holds what is wrong afterwards.
    void check();
    const std::vector<Problem>& problems() const { return problems_; }
    // The largest overlap measured by the last check (0 before one).
    double worstOverlap() const { return worst_; }

    // Intersection over union of the silhouettes of two RGBA pictures (straight
    // alpha, rows top first) of the same size; 0 when both are empty.
    static double overlap(const std::vector<uint8_t>& rgbaA, const std::vector<uint8_t>& rgbaB);

  private:
    std::string dir_;
    std::vector<Problem> problems_;
    double worst_ = 0;
};
