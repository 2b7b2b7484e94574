#include "engine/render/BitmapFont.h"

#include "engine/core/Log.h"
#include "engine/platform/Content.h"
#include "engine/render/TextureCache.h"

#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace grove {

namespace {

std::unordered_map<std::string, RefPtr<BitmapFont>>& fontCache() {
    static std::unordered_map<std::string, RefPtr<BitmapFont>> cache;
    return cache;
}

// One "key=value" field of a line, as the exporters write it.
struct Field {
    std::string key;
    std::string value;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits `tag key=value key="quoted value" ...`. A quoted value ends at the
// quote that is followed by a blank or the end of the line, so exporters'
// `letter="""` (the double-quote glyph) reads as one quote. A piece that is
// not key=value is reported in `bad` and skipped; the rest of the line is kept.
void splitLine(std::string_view line, std::string& tag, std::vector<Field>& fields,
               std::vector<std::string>& bad) {
    fields.clear();
    bad.clear();
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < line.size() && isBlank(line[i]))
            ++i;
    };
    skipBlanks();
    const size_t tagStart = i;
    while (i < line.size() && !isBlank(line[i]))
        ++i;
    tag = std::string(line.substr(tagStart, i - tagStart));
    while (true) {
        skipBlanks();
        if (i >= line.size()) return;
        const size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && !isBlank(line[i]))
            ++i;
        if (i >= line.size() || line[i] != '=' || i == keyStart) {
            // A stray word: skip it up to the next blank.
            while (i < line.size() && !isBlank(line[i]))
                ++i;
            bad.push_back("\"" + std::string(line.substr(keyStart, i - keyStart)) +
                          "\" is not key=value");
            continue;
        }
        Field field{std::string(line.substr(keyStart, i - keyStart)), {}};
        ++i;
        if (i < line.size() && line[i] == '"') {
            size_t close = std::string_view::npos;
            for (size_t q = i + 1; q < line.size(); ++q) {
                if (line[q] == '"' && (q + 1 == line.size() || isBlank(line[q + 1]))) {
                    close = q;
                    break;
                }
            }
            if (close == std::string_view::npos) {
                // No closing quote: nothing after it can be told apart.
                bad.push_back("\"" + field.key + "\" has no closing quote");
                return;
            }
            field.value = std::string(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            const size_t valueStart = i;
            while (i < line.size() && !isBlank(line[i]))
                ++i;
            field.value = std::string(line.substr(valueStart, i - valueStart));
        }
        fields.push_back(std::move(field));
    }
}

// The fields each line kind may carry; anything else is reported and skipped.
bool isKnownField(const std::string& tag, const std::string& key) {
    static const std::map<std::string, std::set<std::string>> known = {
        {"info",
         {"face", "size", "bold", "italic", "charset", "unicode", "stretchH", "smooth", "aa",
          "padding", "spacing", "outline"}},
        {"common",
         {"lineHeight", "base", "scaleW", "scaleH", "pages", "packed", "alphaChnl", "redChnl",
          "greenChnl", "blueChnl"}},
        {"page", {"id", "file"}},
        {"chars", {"count"}},
        {"char",
         {"id", "x", "y", "width", "height", "xoffset", "yoffset", "xadvance", "page", "chnl",
          "letter"}},
        {"kernings", {"count"}},
        {"kerning", {"first", "second", "amount"}},
    };
    auto it = known.find(tag);
    return it != known.end() && it->second.count(key) > 0;
}

bool isIntegerField(const std::string& tag, const std::string& key) {
    // "info" is descriptive only; exporters leave some of its values empty.
    if (tag == "info") return false;
    if (tag == "page") return key == "id";
    if (tag == "char") return key != "letter";
    return tag == "common" || tag == "chars" || tag == "kernings" || tag == "kerning";
}

bool parseInteger(const std::string& text, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return end && *end == '\0';
}

std::string folderOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

} // namespace

namespace {
unsigned long gFontParses = 0;
} // namespace

unsigned long BitmapFont::parses() {
    return gFontParses;
}

RefPtr<BitmapFont> BitmapFont::parse(std::string_view text, const std::string& fileName,
                                     std::string& error) {
    ++gFontParses;
    RefPtr<BitmapFont> font(new BitmapFont);
    std::string tag;
    std::vector<Field> fields;
    std::vector<std::string> bad;
    std::map<std::string, long> ints;
    std::map<std::string, std::string> strings;
    bool sawCommon = false;
    int lineNo = 0;
    size_t pos = 0;
    // A bad line or field costs only itself: the rest of the font still draws.
    auto warn = [&](const std::string& what) {
        logWarning("font " + fileName + ":" + std::to_string(lineNo) + ": " + what);
    };
    std::set<std::string> unknownTags;
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        const std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        splitLine(line, tag, fields, bad);
        for (const std::string& b : bad)
            warn(b + ", skipped");
        const bool knownTag = tag == "info" || tag == "common" || tag == "page" || tag == "chars" ||
                              tag == "char" || tag == "kernings" || tag == "kerning";
        if (!knownTag) {
            if (unknownTags.insert(tag).second) warn("unknown line \"" + tag + "\", skipped");
            continue;
        }
        ints.clear();
        strings.clear();
        for (const Field& f : fields) {
            if (!isKnownField(tag, f.key)) {
                warn("unknown field \"" + f.key + "\" on \"" + tag + "\", skipped");
                continue;
            }
            if (isIntegerField(tag, f.key)) {
                long v = 0;
                if (!parseInteger(f.value, v)) {
                    warn("\"" + f.key + "=" + f.value + "\" is not an integer, skipped");
                    continue;
                }
                ints[f.key] = v;
            } else {
                strings[f.key] = f.value;
            }
        }
        auto has = [&ints](std::initializer_list<const char*> keys) {
            for (const char* k : keys)
                if (!ints.count(k)) return false;
            return true;
        };
        auto get = [&ints](const char* key) {
            auto it = ints.find(key);
            return it == ints.end() ? 0L : it->second;
        };
        if (tag == "common") {
            if (!has({"lineHeight"}) || get("lineHeight") <= 0) {
                warn("\"common\" needs a positive lineHeight, line skipped");
                continue;
            }
            font->lineHeight_ = static_cast<float>(get("lineHeight"));
            font->base_ = static_cast<float>(get("base"));
            sawCommon = true;
        } else if (tag == "page") {
            auto file = strings.find("file");
            const long id = get("id");
            if (!has({"id"}) || id < 0 || id > 255 || file == strings.end() ||
                file->second.empty()) {
                warn("\"page\" needs an id 0..255 and a file, line skipped");
                continue;
            }
            if (font->pages_.size() <= static_cast<size_t>(id)) font->pages_.resize(id + 1);
            font->pages_[id] =
                TextureCache::getInstance()->addImage(folderOf(fileName) + file->second);
        } else if (tag == "char") {
            if (!has({"id", "x", "y", "width", "height", "xadvance"})) {
                warn("\"char\" needs id, x, y, width, height and xadvance as integers, glyph "
                     "skipped");
                continue;
            }
            if (get("id") < 0 || get("width") < 0 || get("height") < 0 || get("x") < 0 ||
                get("y") < 0 || get("page") < 0) {
                warn("\"char\" has a negative value, glyph skipped");
                continue;
            }
            // Pages are numbered 0..255 (see "page"); a larger number would not
            // survive the narrowing to int below.
            if (get("page") > 255) {
                warn("\"char\" is on page " + std::to_string(get("page")) +
                     ", beyond 255, glyph skipped");
                continue;
            }
            Glyph g;
            g.rectPx = {static_cast<float>(get("x")), static_cast<float>(get("y")),
                        static_cast<float>(get("width")), static_cast<float>(get("height"))};
            g.xOffset = static_cast<float>(get("xoffset"));
            g.yOffset = static_cast<float>(get("yoffset"));
            g.xAdvance = static_cast<float>(get("xadvance"));
            g.page = static_cast<int>(get("page"));
            font->glyphs_[static_cast<uint32_t>(get("id"))] = g;
        } else if (tag == "kerning") {
            if (!has({"first", "second", "amount"})) {
                warn("\"kerning\" needs first, second and amount, line skipped");
                continue;
            }
            font->kerning_[(static_cast<uint64_t>(get("first")) << 32) |
                           static_cast<uint32_t>(get("second"))] =
                static_cast<float>(get("amount"));
        }
        // "info", "chars" and "kernings" carry nothing we use.
    }
    if (!sawCommon) {
        error = fileName + ": no usable \"common\" line";
        return nullptr;
    }
    if (font->pages_.empty()) {
        error = fileName + ": no usable \"page\" line";
        return nullptr;
    }
    for (const auto& [id, g] : font->glyphs_) {
        if (g.page >= static_cast<int>(font->pages_.size()) || !font->pages_[g.page]) {
            logOnce("font-page:" + fileName + ":" + std::to_string(g.page),
                    "font " + fileName + ": glyphs on page " + std::to_string(g.page) +
                        " have no picture and draw nothing");
        }
    }
    return font;
}

BitmapFont* BitmapFont::get(const std::string& fntName) {
    auto& cache = fontCache();
    auto it = cache.find(fntName);
    if (it != cache.end()) return it->second.get();
    RefPtr<BitmapFont> font;
    const std::optional<std::string> text = Content::readFile(fntName);
    if (!text) {
        logOnce("font:" + fntName, "font \"" + fntName + "\" is missing; text drawn as nothing");
    } else {
        std::string error;
        font = parse(*text, fntName, error);
        if (!font) logOnce("font:" + fntName, "font skipped: " + error);
    }
    cache[fntName] = font;
    return font.get();
}

void BitmapFont::clearCache() {
    fontCache().clear();
}

const BitmapFont::Glyph* BitmapFont::findGlyph(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

float BitmapFont::getKerning(uint32_t first, uint32_t second) const {
    if (kerning_.empty()) return 0;
    auto it = kerning_.find((static_cast<uint64_t>(first) << 32) | second);
    return it == kerning_.end() ? 0.f : it->second;
}

Texture* BitmapFont::getPage(int page) const {
    if (page < 0 || page >= static_cast<int>(pages_.size())) return nullptr;
    return pages_[static_cast<size_t>(page)].get();
}

} // namespace grove
