#pragma once
// The non-picture content: sprite sheets, bitmap fonts, particle descriptions, skeletal
// animation sets and sounds. Each writer puts its files under `outDir` and returns false with
// a message naming the file when something cannot be written.

#include "tools/gen/Draw.h"
#include "tools/gen/PictureWords.h"

#include <string>
#include <utility>
#include <vector>

namespace orchard_content {

struct SheetFrame {
    std::string name;
    const Image* image;
};

// Packs frames into one picture (shelves, widest first) and writes `pngName` and `plistName`
// (frames dictionary, format 2) into outDir.
bool writeSheet(const std::string& outDir, const std::string& pngName, const std::string& plistName,
                std::vector<SheetFrame> frames, std::string* error);

bool writeFonts(const std::string& outDir, const std::vector<std::string>& fontNames,
                std::string* error);
bool writeParticle(const std::string& outDir, const std::string& name, std::string* error);
// Writes Export/<set>0.png, Export/<set>0.plist and Export/<set>.ExportJson. A set whose
// pictures have words also gets Export/L<code>_<set>0.png (and its description, which must
// match the English one frame for frame) for each language `words` has, drawn from its
// catalogue; `hasWords` (may be null) tells whether it did.
bool writeArmatureSet(const std::string& outDir, const std::string& setName,
                      const PictureWords* words, bool* hasWords, std::string* error);
bool writeSound(const std::string& outDir, const std::string& name, std::string* error);

bool writeTextFile(const std::string& path, const std::string& text, std::string* error);
bool makeParentDirs(const std::string& path, std::string* error);

} // namespace orchard_content
