#include "engine/render/BmfontFieldReader.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <initializer_list>
#include <map>
#include <set>

namespace grove {

namespace {

// The fields each tag may carry; anything else is reported and skipped.
const std::map<std::string, std::set<std::string>>& knownFields() {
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
    return known;
}

bool parseInteger(const std::string& text, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return end && *end == '\0';
}

} // namespace

bool BmfontFieldReader::isKnownTag(const std::string& tag) {
    return knownFields().count(tag) > 0;
}

bool BmfontFieldReader::isTextField(const std::string& tag, const std::string& key) {
    // "info" is descriptive only; exporters leave some of its values empty.
    if (tag == "info") return true;
    return (tag == "page" && key == "file") || (tag == "char" && key == "letter");
}

void BmfontFieldReader::add(const std::string& tag, const std::vector<Field>& fields,
                            const std::string& where, BitmapFontDescription& out) {
    auto warn = [&where](const std::string& what) { logWarning("font " + where + ": " + what); };
    const auto known = knownFields().find(tag);
    if (known == knownFields().end()) return;
    std::map<std::string, long> ints;
    std::map<std::string, std::string> texts;
    for (const Field& f : fields) {
        if (!known->second.count(f.key)) {
            warn("unknown field \"" + f.key + "\" on \"" + tag + "\", skipped");
            continue;
        }
        if (isTextField(tag, f.key)) {
            texts[f.key] = f.value;
            continue;
        }
        long v = 0;
        if (!parseInteger(f.value, v)) {
            warn("\"" + f.key + "=" + f.value + "\" is not an integer, skipped");
            continue;
        }
        ints[f.key] = v;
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
        if (!has({"lineHeight"})) {
            warn("\"common\" needs a positive lineHeight, line skipped");
            return;
        }
        out.commons.push_back({get("lineHeight"), get("base"), where});
    } else if (tag == "page") {
        auto file = texts.find("file");
        if (!has({"id"}) || file == texts.end()) {
            warn("\"page\" needs an id 0..255 and a file, line skipped");
            return;
        }
        out.pages.push_back({get("id"), file->second, where});
    } else if (tag == "char") {
        if (!has({"id", "x", "y", "width", "height", "xadvance"})) {
            warn("\"char\" needs id, x, y, width, height and xadvance as integers, glyph "
                 "skipped");
            return;
        }
        BitmapFontDescription::Char c;
        c.id = get("id");
        c.x = get("x");
        c.y = get("y");
        c.width = get("width");
        c.height = get("height");
        c.xOffset = get("xoffset");
        c.yOffset = get("yoffset");
        c.xAdvance = get("xadvance");
        c.page = get("page");
        c.where = where;
        out.chars.push_back(std::move(c));
    } else if (tag == "kerning") {
        if (!has({"first", "second", "amount"})) {
            warn("\"kerning\" needs first, second and amount, line skipped");
            return;
        }
        out.kernings.push_back({get("first"), get("second"), get("amount")});
    }
    // "info", "chars" and "kernings" carry nothing we use.
}

} // namespace grove
