/*
 * Cuts separated text into pieces and reads comma lists as integers, the second built on the
 * first.
 */
#include "engine/platform/TextList.h"

#include "engine/platform/Plist.h"

namespace grove {

std::vector<std::string> TextList::split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    while (true) {
        const auto at = text.find(separator, start);
        if (at == std::string::npos) {
            // Only this tail is dropped when empty: after "3,," start is 3, the size of the text,
            // so nothing is added.
            if (start < text.size()) pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

void TextList::appendIntegers(const std::string& text, std::vector<int>& list) {
    for (const auto& piece : split(text, ','))
        list.push_back(PlistValue::string(piece).asInt());
}

} // namespace grove
