#include "tools/content-check/FruitSilhouetteCheck.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>

namespace {

constexpr uint8_t kSilhouetteAlpha = 128;

std::string fruitName(int kind) {
    return "Fruit" + std::to_string(kind) + ".png";
}

} // namespace

FruitSilhouetteCheck::FruitSilhouetteCheck(std::string pictureDir) : dir_(std::move(pictureDir)) {}

double FruitSilhouetteCheck::overlap(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    long both = 0, either = 0;
    for (size_t i = 3; i < a.size() && i < b.size(); i += 4) {
        const bool inA = a[i] > kSilhouetteAlpha, inB = b[i] > kSilhouetteAlpha;
        both += inA && inB;
        either += inA || inB;
    }
    return either == 0 ? 0.0 : static_cast<double>(both) / static_cast<double>(either);
}

void FruitSilhouetteCheck::check() {
    problems_.clear();
    worst_ = 0;
    struct Fruit {
        std::string name;
        grove::RefPtr<grove::Texture> picture;
    };
    std::vector<Fruit> fruits;
    for (int kind = 1; kind <= kKinds; ++kind) {
        const std::string name = fruitName(kind);
        const std::string path = dir_ + "/" + name;
        if (!std::filesystem::is_regular_file(path)) continue; // the content check names it
        grove::RefPtr<grove::Texture> t = grove::Texture::loadFile(path);
        if (t && !t->getPixels().empty()) fruits.push_back({name, t});
    }
    for (size_t i = 0; i < fruits.size(); ++i) {
        for (size_t j = i + 1; j < fruits.size(); ++j) {
            const grove::Texture& a = *fruits[i].picture;
            const grove::Texture& b = *fruits[j].picture;
            const std::string pair = fruits[i].name + " + " + fruits[j].name;
            if (a.getPixelsWide() != b.getPixelsWide() || a.getPixelsHigh() != b.getPixelsHigh()) {
                problems_.push_back({pair, "the fruit pictures differ in size, so their outlines "
                                           "cannot be compared"});
                continue;
            }
            const double o = overlap(a.getPixels(), b.getPixels());
            worst_ = std::max(worst_, o);
            if (o > kMaxOverlap) {
                char what[160];
                std::snprintf(what, sizeof what,
                              "silhouettes overlap %.2f (intersection over union of alpha above "
                              "%d), more than %.2f: the kinds are told apart only by colour",
                              o, kSilhouetteAlpha, kMaxOverlap);
                problems_.push_back({pair, what});
            }
        }
    }
}
