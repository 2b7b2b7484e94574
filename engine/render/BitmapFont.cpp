#include "engine/render/BitmapFont.h"

#include "engine/core/Log.h"
#include "engine/platform/Content.h"
#include "engine/render/BmfontBinaryReader.h"
#include "engine/render/BmfontTextReader.h"
#include "engine/render/BmfontXmlReader.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace grove {

namespace {

// The cached RefPtr keeps a font alive for callers that hold only the raw pointer from get. Being
// a local static, the map is built on first use, whatever the order in which other statics start
// up.
std::unordered_map<std::string, RefPtr<BitmapFont>>& fontCache() {
    static std::unordered_map<std::string, RefPtr<BitmapFont>> cache;
    return cache;
}

std::string folderOf(const std::string& name) {
    // The slash is kept so that a page name can be appended directly: "fonts/a.fnt" gives
    // "fonts/", and "a.fnt" gives an empty folder.
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// A glyph as a reader of the log knows it: 'A' (65), or U+0007 (7).
std::string glyphName(uint32_t id) {
    std::string utf8;
    if (id < 0x20 || id == 0x7F || (id >= 0xD800 && id <= 0xDFFF) || id > 0x10FFFF) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(id));
        return std::string(hex) + " (" + std::to_string(id) + ")";
    }
    if (id < 0x80) {
        utf8 += static_cast<char>(id);
    } else if (id < 0x800) {
        utf8 += static_cast<char>(0xC0 | (id >> 6));
        utf8 += static_cast<char>(0x80 | (id & 0x3F));
    } else if (id < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (id >> 12));
        utf8 += static_cast<char>(0x80 | ((id >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (id & 0x3F));
    } else {
        utf8 += static_cast<char>(0xF0 | (id >> 18));
        utf8 += static_cast<char>(0x80 | ((id >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((id >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (id & 0x3F));
    }
    return "'" + utf8 + "' (" + std::to_string(id) + ")";
}

} // namespace

namespace {
unsigned long gFontParses = 0;
} // namespace

unsigned long BitmapFont::parses() {
    return gFontParses;
}

RefPtr<BitmapFont> BitmapFont::parse(std::string_view bytes, const std::string& fileName,
                                     std::string& error) {
    ++gFontParses;
    BitmapFontDescription description;
    if (BmfontBinaryReader::looksLikeBinary(bytes)) {
        if (!BmfontBinaryReader::read(bytes, fileName, description, error)) return nullptr;
    } else if (BmfontXmlReader::looksLikeXml(bytes)) {
        if (!BmfontXmlReader::read(bytes, fileName, description, error)) return nullptr;
    } else {
        BmfontTextReader::read(bytes, fileName, description);
    }
    return fromDescription(description, fileName, error);
}

RefPtr<BitmapFont> BitmapFont::fromDescription(const BitmapFontDescription& description,
                                               const std::string& fileName, std::string& error) {
    RefPtr<BitmapFont> font(new BitmapFont);
    // A bad entry costs only itself: the rest of the font still draws.
    auto warn = [](const std::string& where, const std::string& what) {
        logWarning("font " + where + ": " + what);
    };
    bool sawCommon = false;
    for (const BitmapFontDescription::Common& c : description.commons) {
        if (c.lineHeight <= 0) {
            warn(c.where, "\"common\" needs a positive lineHeight, line skipped");
            continue;
        }
        font->lineHeight_ = static_cast<float>(c.lineHeight);
        font->base_ = static_cast<float>(c.base);
        sawCommon = true;
    }
    for (const BitmapFontDescription::Page& p : description.pages) {
        if (p.id < 0 || p.id > 255 || p.file.empty()) {
            warn(p.where, "\"page\" needs an id 0..255 and a file, line skipped");
            continue;
        }
        if (font->pages_.size() <= static_cast<size_t>(p.id)) font->pages_.resize(p.id + 1);
        font->pages_[p.id] = TextureCache::getInstance()->addImage(folderOf(fileName) + p.file);
    }
    for (const BitmapFontDescription::Char& c : description.chars) {
        if (c.id < 0 || c.width < 0 || c.height < 0 || c.x < 0 || c.y < 0 || c.page < 0) {
            warn(c.where, "\"char\" has a negative value, glyph skipped");
            continue;
        }
        // Pages are numbered 0..255 (see "page"); a larger number would not
        // survive the narrowing to int below.
        if (c.page > 255) {
            warn(c.where,
                 "\"char\" is on page " + std::to_string(c.page) + ", beyond 255, glyph skipped");
            continue;
        }
        Glyph g;
        g.rectPx = {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.width),
                    static_cast<float>(c.height)};
        g.xOffset = static_cast<float>(c.xOffset);
        g.yOffset = static_cast<float>(c.yOffset);
        g.xAdvance = static_cast<float>(c.xAdvance);
        g.page = static_cast<int>(c.page);
        font->glyphs_[static_cast<uint32_t>(c.id)] = g;
    }
    for (const BitmapFontDescription::Kerning& k : description.kernings)
        font->kerning_[(static_cast<uint64_t>(static_cast<uint32_t>(k.first)) << 32) |
                       static_cast<uint32_t>(k.second)] = static_cast<float>(k.amount);
    if (!sawCommon) {
        error = fileName + ": no usable \"common\" line";
        return nullptr;
    }
    if (font->pages_.empty()) {
        error = fileName + ": no usable \"page\" line";
        return nullptr;
    }
    std::vector<std::string> pageFiles(font->pages_.size());
    for (const BitmapFontDescription::Page& p : description.pages)
        if (p.id >= 0 && static_cast<size_t>(p.id) < pageFiles.size() && !p.file.empty())
            pageFiles[p.id] = p.file;
    font->cutGlyphsToPages(fileName, pageFiles);
    return font;
}

void BitmapFont::cutGlyphsToPages(const std::string& fileName,
                                  const std::vector<std::string>& pageFiles) {
    // Glyphs by page, in code order so the warnings read the same every run.
    std::map<int, std::vector<uint32_t>> pastEdge;
    std::set<int> pictureless;
    for (auto& [id, g] : glyphs_) {
        Texture* page = getPage(g.page);
        if (!page) {
            pictureless.insert(g.page);
            continue;
        }
        // A rectangle past the page would sample outside the picture; the
        // renderers refuse such coordinates, so the glyph keeps what lies on
        // the page and the rest of the text draws.
        const Size pagePt = page->getContentSize();
        Rect& r = g.rectPx;
        if (r.size.width <= 0 || r.size.height <= 0) continue; // draws nothing anyway
        if (r.maxX() <= pagePt.width && r.maxY() <= pagePt.height) continue;
        r.size.width = std::max(0.f, std::min(r.maxX(), pagePt.width) - r.origin.x);
        r.size.height = std::max(0.f, std::min(r.maxY(), pagePt.height) - r.origin.y);
        pastEdge[g.page].push_back(id);
    }
    for (int page : pictureless)
        logOnce("font-page:" + fileName + ":" + std::to_string(page),
                "font " + fileName + ": glyphs on page " + std::to_string(page) +
                    " have no picture and draw nothing");
    constexpr size_t kNamedGlyphs = 8;
    for (auto& [page, ids] : pastEdge) {
        std::sort(ids.begin(), ids.end());
        std::string names;
        for (size_t i = 0; i < ids.size() && i < kNamedGlyphs; ++i)
            names += (i ? ", " : "") + glyphName(ids[i]);
        if (ids.size() > kNamedGlyphs)
            names += " and " + std::to_string(ids.size() - kNamedGlyphs) + " more";
        const Texture* texture = getPage(page);
        const Size pagePt = texture->getContentSize();
        logWarning("font " + fileName + ": " + (ids.size() == 1 ? "glyph " : "glyphs ") + names +
                   (ids.size() == 1 ? " reaches" : " reach") + " past page " +
                   std::to_string(page) + " (" + pageFiles[static_cast<size_t>(page)] + ", " +
                   std::to_string(static_cast<int>(pagePt.width)) + " x " +
                   std::to_string(static_cast<int>(pagePt.height)) + "); cut to the page");
    }
}

BitmapFont* BitmapFont::get(const std::string& fntName) {
    auto& cache = fontCache();
    auto it = cache.find(fntName);
    // A null entry counts as a hit, so a missing or refused font is not read again on each call.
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

// Pointers handed out by get stay valid afterwards only for fonts that some other RefPtr still
// holds.
void BitmapFont::clearCache() {
    fontCache().clear();
}

// The pointer leads into the font's own table, which only parse fills, so it lasts as long as the
// font does.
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
    // A glyph may name a page that the file never gave, since parse only logs that, so the range
    // is checked here. A gap between page ids also gives nullptr.
    if (page < 0 || page >= static_cast<int>(pages_.size())) return nullptr;
    return pages_[static_cast<size_t>(page)].get();
}

} // namespace grove
