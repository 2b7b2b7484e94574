#include "engine/platform/Content.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unordered_map>

namespace grove {

namespace {

// Filled on first use, so the search beside the binary has run before any caller can replace the
// result.
std::string& rootStorage() {
    static std::string root = Content::defaultRoot();
    return root;
}

} // namespace

std::string Content::findRootFrom(const std::string& binaryDir) {
    namespace fs = std::filesystem;
    static const char* const kCandidates[] = {"content", "../content", "../share/orchard-glow"};
    std::error_code ec;
    for (const char* candidate : kCandidates) {
        // With /opt/game/bin, "../content" normalises to /opt/game/content. The first candidate
        // that is a directory wins.
        fs::path dir = fs::path(binaryDir) / candidate;
        if (fs::is_directory(dir, ec)) return dir.lexically_normal().string();
    }
    return "content";
}

std::string Content::defaultRoot() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) return "content";
    return findRootFrom(self.parent_path().string());
}

namespace {
int gPictureScale = 1;
}

void Content::setPictureScale(int scale) {
    gPictureScale = scale == 2 ? 2 : 1;
}

int Content::getPictureScale() {
    return gPictureScale;
}

std::string Content::scaledName(const std::string& name) {
    // A name already under the prefix is returned as it is, so scaling twice cannot stack
    // prefixes.
    if (gPictureScale != 2 || scaleOfName(name) == 2) return name;
    std::string doubled = kDoublePrefix + name;
    return exists(doubled) ? doubled : name;
}

int Content::scaleOfName(std::string_view name) {
    return name.substr(0, std::char_traits<char>::length(kDoublePrefix)) == kDoublePrefix ? 2 : 1;
}

namespace {

struct LanguagePictures {
    std::string prefix;
    // name -> whether prefix + name exists, so each name costs one look at the folder.
    std::unordered_map<std::string, bool> known;
};

LanguagePictures& languagePictures() {
    static LanguagePictures pictures;
    return pictures;
}

} // namespace

void Content::setLanguagePrefix(std::string prefix) {
    languagePictures().prefix = std::move(prefix);
    languagePictures().known.clear();
}

const std::string& Content::getLanguagePrefix() {
    return languagePictures().prefix;
}

std::string Content::localName(const std::string& name) {
    LanguagePictures& pictures = languagePictures();
    if (pictures.prefix.empty()) return name;
    auto it = pictures.known.find(name);
    // The prefix goes on the file name: "Export/a0.png" -> "Export/L1_a0.png".
    const size_t slash = name.rfind('/');
    const size_t at = slash == std::string::npos ? 0 : slash + 1;
    std::string local = name.substr(0, at) + pictures.prefix + name.substr(at);
    if (it == pictures.known.end()) it = pictures.known.emplace(name, exists(local)).first;
    return it->second ? local : name;
}

void Content::setRoot(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    rootStorage() = std::move(dir);
    languagePictures().known.clear();
}

const std::string& Content::getRoot() {
    return rootStorage();
}

bool Content::isSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return false;
    // Segment by segment: "..", "." and empty segments ("a//b", trailing "/")
    // are refused so a name always denotes one file below the root.
    size_t start = 0;
    // The bound is inclusive so that "a/" gets one more pass, at start 2, where the empty last
    // segment is seen and refused.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view segment = name.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> Content::resolve(std::string_view name) {
    if (!isSafeName(name)) return std::nullopt;
    std::string path = getRoot();
    if (!path.empty() && path.back() != '/') path += '/';
    path.append(name);
    return path;
}

bool Content::exists(std::string_view name) {
    auto path = resolve(name);
    if (!path) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(*path, ec);
}

std::optional<std::string> Content::readFile(std::string_view name) {
    auto path = resolve(name);
    if (!path) return std::nullopt;
    return readWholeFile(*path);
}

std::optional<std::string> readWholeFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string data;
    char buffer[65536];
    size_t n;
    // A zero count means either end of file or an error; ferror below tells them apart. An empty
    // file gives an empty string, not nullopt.
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        data.append(buffer, n);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return data;
}

} // namespace grove
