#pragma once
// TextList: values kept as separated text, as the level file and the level
// map's position file keep their integer lists ("3,,5,"). Numbers read the
// way the property-list reader converts text (atoi-like, clamped to the int
// range; no digits give 0). No state; any thread.

#include <string>
#include <vector>

namespace grove {

class TextList {
  public:
    // Cuts text at every separator. Two separators in a row give an empty
    // piece; text after the last separator gives one more piece when it is
    // not empty, so a trailing separator adds nothing and an empty text gives
    // no piece.
    static std::vector<std::string> split(const std::string& text, char separator);
    // Splits text at "," and appends the integer value of every piece to
    // list, in order, without clearing it: "3,,5," appends 3, 0, 5.
    static void appendIntegers(const std::string& text, std::vector<int>& list);
};

} // namespace grove
