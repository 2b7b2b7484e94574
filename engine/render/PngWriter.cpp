/*
 * Builds the whole PNG in memory before touching the disk. write checks the image, filters its
 * rows, packs them with zlib and wraps header, pixels and end mark with putChunk. The bytes then
 * go to a side file that is renamed to the wanted path.
 */
#include "engine/render/PngWriter.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace grove {

namespace {

void putBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// The length counts the data alone, while the checksum covers type and data. The start of the type
// is kept as an offset because growing the vector may move its memory. With no data, as for IEND,
// the chunk is 12 bytes.
void putChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    putBigEndian(out, static_cast<uint32_t>(size));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0) out.insert(out.end(), data, data + size);
    uLong crc = crc32(0, out.data() + typeAt, static_cast<uInt>(4 + size));
    putBigEndian(out, static_cast<uint32_t>(crc));
}

} // namespace

bool PngWriter::write(const std::string& path, const Image& image, std::string& error,
                      int zlibLevel) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        error = path + ": the image is empty or its pixels do not match its size";
        return false;
    }
    // Each row: filter byte 2 ("up": the difference to the row above).
    const size_t stride = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> raw((stride + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        uint8_t* row = raw.data() + y * (stride + 1);
        const uint8_t* src = image.rgba.data() + y * stride;
        row[0] = y == 0 ? 0 : 2;
        if (y == 0) {
            std::memcpy(row + 1, src, stride);
        } else {
            // The difference is taken from the source row, not the filtered one, and wraps at 256:
            // 3 below 250 is stored as 9, and 250 + 9 wraps back to 3.
            const uint8_t* above = src - stride;
            for (size_t i = 0; i < stride; ++i)
                row[1 + i] = static_cast<uint8_t>(src[i] - above[i]);
        }
    }
    // This is the worst case. compress2 lowers packedSize to the real length, so the IDAT chunk
    // must use packedSize and not packed.size().
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                  zlibLevel) != Z_OK) {
        error = path + ": compression failed";
        return false;
    }

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    putBigEndian(header, static_cast<uint32_t>(image.width));
    putBigEndian(header, static_cast<uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, filters, no interlace
    putChunk(file, "IHDR", header.data(), header.size());
    putChunk(file, "IDAT", packed.data(), packedSize);
    putChunk(file, "IEND", nullptr, 0);

    // Written beside the target and renamed, so a failed write leaves no
    // half file under the name.
    const std::string partial = path + ".part";
    std::FILE* out = std::fopen(partial.c_str(), "wb");
    if (!out) {
        error = path + ": cannot write (" + std::strerror(errno) + ")";
        return false;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // Buffered bytes may reach the disk only on closing, so this result counts too. The file is
    // closed even after a short write.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed || std::rename(partial.c_str(), path.c_str()) != 0) {
        // errno is read before remove, which could overwrite it.
        error = path + ": cannot write (" + std::strerror(errno) + ")";
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

} // namespace grove
