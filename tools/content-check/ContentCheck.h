#pragma once
// ContentCheck: loads every content file a catalogue names from one content
// folder through the engine's own loaders, draws each once on an offscreen
// frame, and collects what is missing, refused or malformed. Warnings the
// loaders log while a file is loaded and drawn are that file's problems, so a
// message keeps the place the loader named (a line, a frame, a bone).
//
// A problem is an error when the game cannot use the file (missing, refused,
// a picture that cannot be decoded, a font or effect that draws nothing);
// then the loader's warnings for it are errors too, as they say why. When
// the game can use the file they stay warnings (a skipped glyph or field, a
// sheet whose declared format disagrees with its keys, a blank picture).
// Whether a node draws is judged over black and over white, so additive
// light and darkening blends count as drawn.
//
// It reads only; the process's content root, caches and log observer are
// set for the check and belong to it (a tool, not the game).

#include "tools/gen/CatalogueRanges.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace grove {
class Renderer;
class Node;
} // namespace grove

class ContentCheck {
  public:
    struct Problem {
        std::string file; // content name
        std::string what;
        bool warning = false; // the game can use the file; worth a look
    };

    explicit ContentCheck(const std::string& contentDir);
    ~ContentCheck();

    // Checks each name by its kind: picture files and sheet frames, sheets,
    // fonts, particle descriptions and skeletal-animation sets (with the
    // animation indices the game plays). Sounds and authored files are left
    // to their own checks.
    void check(const std::vector<orchard_content::CatalogueName>& names);

    const std::vector<Problem>& problems() const { return problems_; }
    int errorCount() const;
    int warningCount() const;
    int checkedCount() const { return checked_; }
    // "FILE: what" per error, "FILE: warning: what" per warning.
    static std::string format(const Problem& problem);

  private:
    // With the 2x set in use: the picture's "@2x/" twin is twice its size.
    void checkDoubleTwin(const std::string& name);
    void checkPicture(const std::string& name);
    void checkFrame(const std::string& name);
    void checkSheet(const std::string& name);
    void checkFont(const std::string& name);
    void checkParticle(const std::string& name);
    void checkArmature(const std::string& name, const std::vector<int>& indices);
    // Draws node on fresh frames cleared black and white; true when some
    // pixel of either differs from its clear.
    bool drawsSomething(grove::Node* node);
    bool drawsOver(grove::Node* node, grove::Color4B clear);
    void add(const std::string& file, const std::string& what, bool warning = false);
    // The file checked since problem `first` cannot be used: the warnings
    // logged since then become errors, and `what` is added as one when no
    // warning said why.
    void unusable(size_t first, const std::string& file, const std::string& what);

    std::string dir_;
    std::unique_ptr<grove::Renderer> renderer_;
    std::string current_; // file whose load is running, for the warnings
    std::vector<Problem> problems_;
    int checked_ = 0;
};
