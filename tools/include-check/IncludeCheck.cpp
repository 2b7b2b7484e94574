#include "tools/include-check/IncludeCheck.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <regex>

namespace fs = std::filesystem;

namespace includecheck {

const std::vector<Layer>& gameLayers() {
    static const std::vector<Layer> layers = {
        {"engine", 0}, {"record", 1}, {"services", 2}, {"common", 3},
        {"level", 4},  {"board", 5},  {"meta", 5},     {"app", 6},
    };
    return layers;
}

namespace {

bool isSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inl";
}

// The file as the compiler would open it, with links and ".." resolved; none
// when it is not there.
std::optional<fs::path> existing(const fs::path& p) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return std::nullopt;
    fs::path real = fs::weakly_canonical(p, ec);
    if (ec) return std::nullopt;
    return real;
}

std::optional<fs::path> resolve(const fs::path& includer, const std::string& name, bool quoted,
                                const std::vector<fs::path>& roots) {
    if (quoted)
        if (auto found = existing(includer.parent_path() / name)) return found;
    for (const fs::path& root : roots)
        if (auto found = existing(root / name)) return found;
    return std::nullopt;
}

// The top folder of p below root ("" when p is root's own file, none when p
// lies outside root).
std::optional<std::string> topFolder(const fs::path& root, const fs::path& p) {
    const fs::path rel = p.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") return std::nullopt;
    if (std::distance(rel.begin(), rel.end()) < 2) return std::string();
    return rel.begin()->string();
}

const Layer* layerOf(const std::vector<Layer>& layers, const std::string& folder) {
    for (const Layer& layer : layers)
        if (layer.folder == folder) return &layer;
    return nullptr;
}

} // namespace

std::vector<Violation> check(const fs::path& rootIn, const std::vector<Layer>& layers,
                             std::vector<fs::path> includeRoots) {
    const fs::path root = fs::weakly_canonical(rootIn);
    if (includeRoots.empty()) includeRoots.push_back(root);
    for (fs::path& r : includeRoots)
        r = fs::weakly_canonical(r.is_relative() ? root / r : r);

    std::vector<fs::path> files;
    for (const Layer& layer : layers) {
        const fs::path dir = root / layer.folder;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file() && isSource(entry.path())) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());

    // Directives only: a commented-out include (// #include) is no include.
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::vector<Violation> out;
    for (const fs::path& file : files) {
        const std::string from = *topFolder(root, file);
        const Layer* own = layerOf(layers, from);
        std::ifstream in(file);
        std::string text;
        for (int lineNo = 1; std::getline(in, text); ++lineNo) {
            std::smatch m;
            if (!std::regex_search(text, m, directive)) continue;
            const bool quoted = m[1] == "\"";
            const std::string name = m[2];
            Violation v{file.lexically_relative(root).string(), lineNo,
                        (quoted ? "\"" : "<") + name + (quoted ? "\"" : ">"), ""};
            if (from != "engine" && name.rfind("SDL", 0) == 0) {
                v.why = "SDL is the engine's alone";
                out.push_back(v);
                continue;
            }
            const auto found = resolve(file, name, quoted, includeRoots);
            if (!found) continue; // not the tree's: the standard library, a package
            const auto to = topFolder(root, *found);
            if (!to) continue; // found outside the tree (an include root elsewhere)
            if (*to == from) continue;
            const Layer* target = layerOf(layers, *to);
            if (!target) {
                v.why = from + "/ includes " + found->lexically_relative(root).string() +
                        ", which is in no layer";
            } else if (target->height == own->height) {
                v.why = from + "/ includes " + *to + "/ (side by side: neither is below)";
            } else if (target->height > own->height) {
                v.why = from + "/ includes " + *to + "/ (a layer above)";
            } else {
                continue;
            }
            out.push_back(v);
        }
    }
    return out;
}

std::string describe(const Violation& v) {
    return v.file + ":" + std::to_string(v.line) + ": #include " + v.include + ": " + v.why;
}

} // namespace includecheck
