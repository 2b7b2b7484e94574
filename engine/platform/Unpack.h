#pragma once
// Unpack: the two encodings content files wrap embedded binary data in —
// base64 text and gzip (or zlib) compression, as particle designers embed a
// texture in a description. Plain functions of bytes; nothing is logged here,
// callers name the file in their messages.

#include <string>
#include <string_view>

namespace grove {

// Decodes base64 (standard alphabet, '=' padding optional, blanks and line
// breaks ignored). False with `why` set on any other character or a
// dangling last character.
bool decodeBase64(std::string_view text, std::string& out, std::string& why);

// Inflates gzip or zlib data (told apart by its header). False with `why`
// set when the data is neither, is cut short, or would inflate beyond
// maxBytes (a guard against a tiny file claiming a huge picture).
bool inflateData(std::string_view packed, std::string& out, std::string& why,
                 size_t maxBytes = size_t{64} << 20);

} // namespace grove
