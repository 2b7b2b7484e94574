#include "engine/render/PngReader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace grove {

namespace {

struct MemoryInput {
    const unsigned char* data;
    size_t size;
    size_t at;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* in = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (count > in->size - in->at) png_error(png, "the file ends early");
    std::memcpy(out, in->data + in->at, count);
    in->at += count;
}

// libpng reports errors through longjmp: the message is kept for the caller.
void onError(png_structp png, png_const_charp message) {
    auto* error = static_cast<char*>(png_get_error_ptr(png));
    std::strncpy(error, message ? message : "unknown error", 255);
    error[255] = '\0';
    std::longjmp(png_jmpbuf(png), 1);
}

void onWarning(png_structp, png_const_charp) {}

// Everything between setjmp and a longjmp stays plain data (no destructors
// to skip): the row pointers are set up by the caller.
bool decode(png_structp png, png_infop info, MemoryInput* in, int width, int height,
            png_bytep* rows, char* error) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, in, readFromMemory);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colourType = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colourType, nullptr, nullptr, nullptr);
    if (w != static_cast<png_uint_32>(width) || h != static_cast<png_uint_32>(height)) {
        std::strcpy(error, "its size is not the one measured");
        return false;
    }
    // The same transformations as the texture loader's decoder, so either
    // way gives the same pixels.
    png_set_strip_16(png);
    png_set_packing(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        // The loader keys such a colour out or expands it by rules of its own.
        std::strcpy(error, "it has a transparent colour");
        return false;
    }
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
        std::strcpy(error, "its pixels do not come out as RGBA");
        return false;
    }
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

} // namespace

bool PngReader::decodeInto(std::string_view bytes, int width, int height, uint8_t* rgba,
                           int pitchBytes, std::string& error) {
    if (width <= 0 || height <= 0 || !rgba || pitchBytes < width * 4) {
        error = "no room to decode into";
        return false;
    }
    if (bytes.size() < 8 ||
        png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
        error = "not a PNG";
        return false;
    }
    char message[256] = "";
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, message, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        if (png) png_destroy_read_struct(&png, nullptr, nullptr);
        error = "the decoder cannot start";
        return false;
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] = rgba + static_cast<size_t>(y) * pitchBytes;
    MemoryInput in{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0};
    const bool ok = decode(png, info, &in, width, height, rows.data(), message);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) error = message;
    return ok;
}

} // namespace grove
