#pragma once
// ContentCheck: loads every content file a catalogue names from one content
// folder through the engine's own loaders, draws each once on an offscreen
// frame, and collects what is missing, refused or malformed. Warnings the
// loaders log while a file is loaded and drawn are that file's problems, so a
// message keeps the place the loader named (a line, a frame, a bone).
//
// It reads only; the process's content root, caches and log observer are
// set for the check and belong to it (a tool, not the game).

#include "tools/gen/CatalogueRanges.h"

#include <memory>
#include <string>
#include <vector>

namespace grove {
class Renderer;
class Node;
} // namespace grove

class ContentCheck {
  public:
    struct Problem {
        std::string file; // content name
        std::string what;
        bool note = false; // worth a look but not an error (a blank picture)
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
    int checkedCount() const { return checked_; }
    // "FILE: what" per problem ("FILE: note: what" for a note).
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
    // Draws node on a fresh frame; true when some pixel differs from the clear.
    bool drawsSomething(grove::Node* node);
    void add(const std::string& file, const std::string& what, bool note = false);

    std::string dir_;
    std::unique_ptr<grove::Renderer> renderer_;
    std::string current_; // file whose load is running, for the warnings
    std::vector<Problem> problems_;
    int checked_ = 0;
};
