/*
 * Turns wrapped content back into raw bytes in two independent steps: base64 text to bytes, and
 * compressed bytes to plain ones. A caller can chain them, as the output of the first is a fitting
 * input for the second. Both clear out at the start and set why only on failure; out may then hold
 * part of the result, so use it only when true is returned.
 */
#include "engine/platform/Unpack.h"

#include <zlib.h>

#include <cstdint>

namespace grove {

namespace {

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

bool decodeBase64(std::string_view text, std::string& out, std::string& why) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int count = 0;
    bool padding = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        const int v = base64Value(c);
        // After the first '=' only blanks and more '=' may follow; a further alphabet character
        // fails here too. The reported position counts from 1.
        if (v < 0 || padding) {
            why = "not base64 at character " + std::to_string(i + 1);
            return false;
        }
        // Each character adds six bits on the right, and four make three bytes: "TWFu" gives 19,
        // 22, 5, 46 and comes out as "Man".
        bits = (bits << 6) | static_cast<uint32_t>(v);
        if (++count == 4) {
            out.push_back(static_cast<char>((bits >> 16) & 0xFF));
            out.push_back(static_cast<char>((bits >> 8) & 0xFF));
            out.push_back(static_cast<char>(bits & 0xFF));
            bits = 0;
            count = 0;
        }
    }
    // One leftover character holds six bits, too few for a byte.
    if (count == 1) {
        why = "base64 text ends in the middle of a byte";
        return false;
    }
    // Two leftover characters hold 12 bits, one byte and 4 spare bits; three hold 18, two bytes
    // and 2 spare. The shifts drop the spare bits.
    if (count == 2) out.push_back(static_cast<char>((bits >> 4) & 0xFF));
    if (count == 3) {
        out.push_back(static_cast<char>((bits >> 10) & 0xFF));
        out.push_back(static_cast<char>((bits >> 2) & 0xFF));
    }
    return true;
}

bool inflateData(std::string_view packed, std::string& out, std::string& why, size_t maxBytes) {
    out.clear();
    z_stream zs{};
    // 15 + 32: the largest window, and detect a gzip or zlib header by itself.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) {
        why = "cannot start inflating";
        return false;
    }
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    zs.avail_in = static_cast<uInt>(packed.size());
    char chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        status = inflate(&zs, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.append(chunk, sizeof chunk - zs.avail_out);
        // Tested after each chunk, so out passes the limit by at most one chunk. This early return
        // must end the stream itself.
        if (out.size() > maxBytes) {
            inflateEnd(&zs);
            why = "inflates to more than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
    }
    const std::string message = zs.msg ? zs.msg : "bad header";
    inflateEnd(&zs);
    if (status != Z_STREAM_END) {
        // No progress possible with input left over or used up: cut short.
        why = status == Z_BUF_ERROR ? "compressed data is cut short"
                                    : "not gzip or zlib data (" + message + ")";
        out.clear();
        return false;
    }
    return true;
}

} // namespace grove
