#include "engine/render/BitmapFont.h"

#include "engine/core/Log.h"
#include "engine/platform/Content.h"
#include "engine/render/BmfontBinaryReader.h"
#include "engine/render/BmfontTextReader.h"
#include "engine/render/BmfontXmlReader.h"
#include "engine/render/TextureCache.h"

#include <map>
#include <set>
#include <vector>

namespace grove {

namespace {

std::unordered_map<std::string, RefPtr<BitmapFont>>& fontCache() {
    static std::unordered_map<std::string, RefPtr<BitmapFont>> cache;
    return cache;
}

std::string folderOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

} // namespace

RefPtr<BitmapFont> BitmapFont::parse(std::string_view bytes, const std::string& fileName,
                                     std::string& error) {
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
    for (const auto& [id, g] : font->glyphs_) {
        if (!font->getPage(g.page)) {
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
