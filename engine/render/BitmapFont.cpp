#include "engine/render/BitmapFont.h"

#include "engine/core/Log.h"
#include "engine/platform/Content.h"
#include "engine/render/TextureCache.h"

#include <cstdlib>
#include <map>

namespace grove {

namespace {

std::unordered_map<std::string, RefPtr<BitmapFont>>& fontCache() {
    static std::unordered_map<std::string, RefPtr<BitmapFont>> cache;
    return cache;
}

// Splits `tag key=value key="quoted value" ...`.
bool splitLine(std::string_view line, std::string& tag, std::map<std::string, std::string>& kv) {
    kv.clear();
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
    };
    skipBlanks();
    const size_t tagStart = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        ++i;
    tag = std::string(line.substr(tagStart, i - tagStart));
    while (true) {
        skipBlanks();
        if (i >= line.size()) return true;
        const size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i >= line.size() || line[i] != '=') return false;
        std::string key(line.substr(keyStart, i - keyStart));
        ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            value = std::string(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            const size_t valueStart = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                ++i;
            value = std::string(line.substr(valueStart, i - valueStart));
        }
        kv[key] = value;
    }
}

bool intValue(const std::map<std::string, std::string>& kv, const char* key, long& out) {
    auto it = kv.find(key);
    if (it == kv.end() || it->second.empty()) return false;
    char* end = nullptr;
    out = std::strtol(it->second.c_str(), &end, 10);
    return end && *end == '\0';
}

std::string folderOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

} // namespace

RefPtr<BitmapFont> BitmapFont::parse(std::string_view text, const std::string& fileName,
                                     std::string& error) {
    RefPtr<BitmapFont> font(new BitmapFont);
    std::string tag;
    std::map<std::string, std::string> kv;
    bool sawCommon = false;
    int lineNo = 0;
    size_t pos = 0;
    auto fail = [&](const std::string& what) {
        error = fileName + ":" + std::to_string(lineNo) + ": " + what;
        return nullptr;
    };
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        const std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        if (!splitLine(line, tag, kv)) return fail("expected key=value pairs");
        if (tag == "common") {
            long lineHeight = 0, base = 0;
            if (!intValue(kv, "lineHeight", lineHeight) || lineHeight <= 0) {
                return fail("\"common\" needs a positive lineHeight");
            }
            font->lineHeight_ = static_cast<float>(lineHeight);
            font->base_ = intValue(kv, "base", base) ? static_cast<float>(base) : 0.f;
            sawCommon = true;
        } else if (tag == "page") {
            long id = 0;
            auto file = kv.find("file");
            if (!intValue(kv, "id", id) || id < 0 || id > 255 || file == kv.end()) {
                return fail("\"page\" needs id and file");
            }
            if (font->pages_.size() <= static_cast<size_t>(id)) font->pages_.resize(id + 1);
            font->pages_[id] =
                TextureCache::getInstance()->addImage(folderOf(fileName) + file->second);
        } else if (tag == "char") {
            long id = 0, x = 0, y = 0, w = 0, h = 0, xo = 0, yo = 0, xa = 0, page = 0;
            if (!intValue(kv, "id", id) || !intValue(kv, "x", x) || !intValue(kv, "y", y) ||
                !intValue(kv, "width", w) || !intValue(kv, "height", h) ||
                !intValue(kv, "xadvance", xa)) {
                return fail("\"char\" needs id, x, y, width, height and xadvance as integers");
            }
            if (id < 0 || w < 0 || h < 0 || x < 0 || y < 0) {
                return fail("\"char\" has a negative value");
            }
            intValue(kv, "xoffset", xo);
            intValue(kv, "yoffset", yo);
            intValue(kv, "page", page);
            Glyph g;
            g.rectPx = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                        static_cast<float>(h)};
            g.xOffset = static_cast<float>(xo);
            g.yOffset = static_cast<float>(yo);
            g.xAdvance = static_cast<float>(xa);
            g.page = static_cast<int>(page);
            font->glyphs_[static_cast<uint32_t>(id)] = g;
        } else if (tag == "kerning") {
            long first = 0, second = 0, amount = 0;
            if (!intValue(kv, "first", first) || !intValue(kv, "second", second) ||
                !intValue(kv, "amount", amount)) {
                return fail("\"kerning\" needs first, second and amount");
            }
            font->kerning_[(static_cast<uint64_t>(first) << 32) | static_cast<uint32_t>(second)] =
                static_cast<float>(amount);
        }
        // "info", "chars", "kernings" and unknown lines carry nothing we use.
    }
    if (!sawCommon) {
        error = fileName + ": no \"common\" line";
        return nullptr;
    }
    if (font->pages_.empty()) {
        error = fileName + ": no \"page\" line";
        return nullptr;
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
