#pragma once
// Content: where the game's shipped files live. Every picture, sound, font
// and data file is named relative to one content folder ("Export/anim10.png",
// "Music/buttonSub.mp3"); this class turns such a name into a path and
// refuses names that would reach outside the folder, so no name read from a
// data file can open an arbitrary file. Main thread only.

#include <optional>
#include <string>
#include <string_view>

namespace grove {

class Content {
  public:
    // Folder that names are relative to. Starts as defaultRoot();
    // `--content DIR` changes it.
    static void setRoot(std::string dir);
    static const std::string& getRoot();
    // The shipped content, found beside the running binary: "content" next
    // to it or one folder up (a build tree, its tests and tools), else
    // "../share/orchard-glow" (an installed bin/ or games/). No path is
    // compiled in, so an installed copy can move. "content" when none is
    // there.
    static std::string defaultRoot();
    // The same search from a given folder of the binary (for tests).
    static std::string findRootFrom(const std::string& binaryDir);

    // The 2x picture set: "@2x/NAME" holds NAME drawn at twice the pixels,
    // for outputs of more than 1.5 pixels per design point. With scale 2,
    // pictures and sheet descriptions are taken from there when it has them
    // (else the normal ones); with 1 (the default, headless and shots) never.
    static constexpr const char* kDoublePrefix = "@2x/";
    static void setPictureScale(int scale);
    static int getPictureScale();
    // The name to load for a picture or sheet description: "@2x/" + name
    // when the picture scale is 2 and that file exists, else name.
    static std::string scaledName(const std::string& name);
    // Pixels per point of a content name: 2 inside "@2x/", else 1.
    static int scaleOfName(std::string_view name);

    // Pictures in the player's language: with a language prefix set (such as
    // "L1_"), a picture or sheet frame is taken from the file of the same
    // name with the prefix before its file name when the content has it. Empty (the default):
    // never. Set once the player's language is known; the answers are remembered until the prefix
    // or the root changes.
    static void setLanguagePrefix(std::string prefix);
    static const std::string& getLanguagePrefix();
    // The name with the prefix before its file name ("Export/L1_a0.png" for
    // "Export/a0.png") when that file exists, else name.
    static std::string localName(const std::string& name);

    // True for a plain relative name: not empty, not absolute, no "..",
    // "." or empty segment, no backslash, no NUL.
    static bool isSafeName(std::string_view name);
    // Full path of a content name (root + "/" + name); nullopt when the name
    // is not safe. Does not check that the file exists.
    static std::optional<std::string> resolve(std::string_view name);
    // True when the name is safe and names a regular file.
    static bool exists(std::string_view name);
    // Whole file as bytes; nullopt when unsafe, missing or unreadable.
    static std::optional<std::string> readFile(std::string_view name);
};

// Reads a whole file by path (not a content name); nullopt when unreadable.
std::optional<std::string> readWholeFile(const std::string& path);

} // namespace grove
