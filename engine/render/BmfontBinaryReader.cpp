#include "engine/render/BmfontBinaryReader.h"

#include "engine/core/Log.h"

#include <cstdint>

namespace grove {

namespace {

constexpr size_t kHeaderBytes = 4;
constexpr size_t kBlockHeadBytes = 5;
constexpr size_t kCharBytes = 20;
constexpr size_t kKerningBytes = 10;
constexpr size_t kCommonMinBytes = 4; // lineHeight and base

// Little-endian fields at an offset the caller has checked.
uint32_t u8At(std::string_view b, size_t at) {
    return static_cast<unsigned char>(b[at]);
}
uint32_t u16At(std::string_view b, size_t at) {
    return u8At(b, at) | (u8At(b, at + 1) << 8);
}
int32_t s16At(std::string_view b, size_t at) {
    return static_cast<int16_t>(static_cast<uint16_t>(u16At(b, at)));
}
uint32_t u32At(std::string_view b, size_t at) {
    return u16At(b, at) | (u16At(b, at + 2) << 16);
}

} // namespace

bool BmfontBinaryReader::looksLikeBinary(std::string_view bytes) {
    return bytes.substr(0, 3) == "BMF";
}

bool BmfontBinaryReader::read(std::string_view bytes, const std::string& fileName,
                              BitmapFontDescription& out, std::string& error) {
    if (bytes.size() < kHeaderBytes || !looksLikeBinary(bytes)) {
        error = fileName + ": not a binary BMFont (no \"BMF\" and version byte)";
        return false;
    }
    const uint32_t version = u8At(bytes, 3);
    if (version != 3) {
        error = fileName + ": binary BMFont version " + std::to_string(version) +
                "; only version 3 is read";
        return false;
    }
    auto warn = [&fileName](size_t at, const std::string& what) {
        logWarning("font " + fileName + ": byte " + std::to_string(at) + ": " + what);
    };
    size_t pos = kHeaderBytes;
    while (pos < bytes.size()) {
        if (bytes.size() - pos < kBlockHeadBytes) {
            warn(pos, "a block head is cut short by the end of the file, skipped");
            break;
        }
        const uint32_t type = u8At(bytes, pos);
        const size_t declared = u32At(bytes, pos + 1);
        const size_t start = pos + kBlockHeadBytes;
        size_t size = declared;
        if (size > bytes.size() - start) {
            size = bytes.size() - start;
            warn(pos, "block " + std::to_string(type) + " declares " + std::to_string(declared) +
                          " bytes but " + std::to_string(size) +
                          " are left; read as far as it goes");
        }
        const std::string_view block = bytes.substr(start, size);
        if (type == 1) {
            // Info: how the font was made; nothing we use.
        } else if (type == 2) {
            if (size < kCommonMinBytes) {
                warn(pos, "\"common\" block of " + std::to_string(size) + " bytes, skipped");
            } else {
                out.commons.push_back({static_cast<long>(u16At(block, 0)),
                                       static_cast<long>(u16At(block, 2)),
                                       fileName + ": byte " + std::to_string(start)});
            }
        } else if (type == 3) {
            long id = 0;
            size_t at = 0;
            while (at < size) {
                size_t end = block.find('\0', at);
                if (end == std::string_view::npos) end = size;
                out.pages.push_back({id++, std::string(block.substr(at, end - at)),
                                     fileName + ": byte " + std::to_string(start + at)});
                at = end + 1;
            }
        } else if (type == 4 || type == 5) {
            const size_t record = type == 4 ? kCharBytes : kKerningBytes;
            if (size % record != 0)
                warn(pos, "block " + std::to_string(type) + " of " + std::to_string(size) +
                              " bytes is not whole records of " + std::to_string(record) +
                              "; the last is skipped");
            for (size_t at = 0; at + record <= size; at += record) {
                if (type == 5) {
                    out.kernings.push_back({static_cast<long>(u32At(block, at)),
                                            static_cast<long>(u32At(block, at + 4)),
                                            static_cast<long>(s16At(block, at + 8))});
                    continue;
                }
                BitmapFontDescription::Char c;
                c.id = static_cast<long>(u32At(block, at));
                c.x = static_cast<long>(u16At(block, at + 4));
                c.y = static_cast<long>(u16At(block, at + 6));
                c.width = static_cast<long>(u16At(block, at + 8));
                c.height = static_cast<long>(u16At(block, at + 10));
                c.xOffset = s16At(block, at + 12);
                c.yOffset = s16At(block, at + 14);
                c.xAdvance = s16At(block, at + 16);
                c.page = static_cast<long>(u8At(block, at + 18));
                c.where = fileName + ": byte " + std::to_string(start + at);
                out.chars.push_back(std::move(c));
            }
        } else {
            warn(pos, "unknown block type " + std::to_string(type) + ", skipped");
        }
        pos = start + size;
    }
    return true;
}

} // namespace grove
