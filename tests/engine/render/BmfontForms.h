#pragma once
// Writes a font description in BMFont's XML and binary (version 3) forms, as
// BMFont writes them, so a test can give the same font in all three forms:
// read a text .fnt with BmfontTextReader and write it out again here.

#include "engine/render/BitmapFontDescription.h"

#include <cstdint>
#include <string>

namespace grove::testsupport {

inline std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"')
            out += "&quot;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else
            out += c;
    }
    return out;
}

inline std::string bmfontXml(const BitmapFontDescription& d, const std::string& face) {
    const BitmapFontDescription::Common& c = d.commons.back();
    std::string x = "<?xml version=\"1.0\"?>\n<font>\n";
    x += "  <info face=\"" + xmlEscaped(face) +
         "\" size=\"32\" bold=\"0\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" "
         "smooth=\"1\" aa=\"1\" padding=\"0,0,0,0\" spacing=\"1,1\" outline=\"0\"/>\n";
    x += "  <common lineHeight=\"" + std::to_string(c.lineHeight) + "\" base=\"" +
         std::to_string(c.base) + "\" scaleW=\"256\" scaleH=\"256\" pages=\"" +
         std::to_string(d.pages.size()) + "\" packed=\"0\"/>\n  <pages>\n";
    for (const auto& p : d.pages)
        x += "    <page id=\"" + std::to_string(p.id) + "\" file=\"" + xmlEscaped(p.file) +
             "\" />\n";
    x += "  </pages>\n  <chars count=\"" + std::to_string(d.chars.size()) + "\">\n";
    for (const auto& ch : d.chars)
        x += "    <char id=\"" + std::to_string(ch.id) + "\" x=\"" + std::to_string(ch.x) +
             "\" y=\"" + std::to_string(ch.y) + "\" width=\"" + std::to_string(ch.width) +
             "\" height=\"" + std::to_string(ch.height) + "\" xoffset=\"" +
             std::to_string(ch.xOffset) + "\" yoffset=\"" + std::to_string(ch.yOffset) +
             "\" xadvance=\"" + std::to_string(ch.xAdvance) + "\" page=\"" +
             std::to_string(ch.page) + "\" chnl=\"15\" />\n";
    x += "  </chars>\n";
    if (!d.kernings.empty()) {
        x += "  <kernings count=\"" + std::to_string(d.kernings.size()) + "\">\n";
        for (const auto& k : d.kernings)
            x += "    <kerning first=\"" + std::to_string(k.first) + "\" second=\"" +
                 std::to_string(k.second) + "\" amount=\"" + std::to_string(k.amount) + "\" />\n";
        x += "  </kernings>\n";
    }
    return x + "</font>\n";
}

inline void putLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline void putBlock(std::string& out, int type, const std::string& body) {
    out += static_cast<char>(type);
    putLe(out, static_cast<uint32_t>(body.size()), 4);
    out += body;
}

inline std::string bmfontBinary(const BitmapFontDescription& d, const std::string& face,
                                int version = 3) {
    std::string out = "BMF";
    out += static_cast<char>(version);
    std::string info;
    putLe(info, 32, 2);                 // font size
    info += static_cast<char>(0x03);    // smooth, unicode
    info += '\0';                       // char set
    putLe(info, 100, 2);                // stretchH
    info += '\x01';                     // aa
    info += std::string(4, '\0');       // padding up, right, down, left
    info += std::string("\x01\x01", 2); // spacing
    info += '\0';                       // outline
    info += face + std::string(1, '\0');
    putBlock(out, 1, info);
    const BitmapFontDescription::Common& c = d.commons.back();
    std::string common;
    putLe(common, static_cast<uint32_t>(c.lineHeight), 2);
    putLe(common, static_cast<uint32_t>(c.base), 2);
    putLe(common, 256, 2);
    putLe(common, 256, 2);
    putLe(common, static_cast<uint32_t>(d.pages.size()), 2);
    common += std::string("\0\0\0\0\0", 5); // bits, alpha, red, green, blue channels
    putBlock(out, 2, common);
    std::string pages;
    for (const auto& p : d.pages)
        pages += p.file + std::string(1, '\0');
    putBlock(out, 3, pages);
    std::string chars;
    for (const auto& ch : d.chars) {
        putLe(chars, static_cast<uint32_t>(ch.id), 4);
        for (long v : {ch.x, ch.y, ch.width, ch.height, ch.xOffset, ch.yOffset, ch.xAdvance})
            putLe(chars, static_cast<uint32_t>(v), 2);
        chars += static_cast<char>(ch.page);
        chars += '\x0F';
    }
    putBlock(out, 4, chars);
    if (!d.kernings.empty()) {
        std::string kernings;
        for (const auto& k : d.kernings) {
            putLe(kernings, static_cast<uint32_t>(k.first), 4);
            putLe(kernings, static_cast<uint32_t>(k.second), 4);
            putLe(kernings, static_cast<uint32_t>(k.amount), 2);
        }
        putBlock(out, 5, kernings);
    }
    return out;
}

} // namespace grove::testsupport
