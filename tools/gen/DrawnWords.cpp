#include "tools/gen/DrawnWords.h"

#include "tools/gen/TextBox.h"

#include <cctype>
#include <cmath>
#include <set>

namespace orchard_content {

namespace {

struct ThreadWords {
    bool active = false;
    std::set<std::string> cleared;
};

ThreadWords& mine() {
    thread_local ThreadWords words;
    return words;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string flat(std::string text) {
    for (char& c : text)
        if (c == '\n') c = '|';
    return text;
}

} // namespace

DrawnWords::Scope::Scope() : wasActive_(mine().active) {
    mine().active = true;
    mine().cleared.clear();
}

DrawnWords::Scope::~Scope() {
    mine().active = wasActive_;
    mine().cleared.clear();
}

bool DrawnWords::checking() {
    return mine().active;
}

const std::string& DrawnWords::clear(const std::string& text) {
    if (mine().active) mine().cleared.insert(text);
    return text;
}

bool DrawnWords::isCleared(const std::string& text) {
    return mine().active && (!hasLetters(text) || mine().cleared.count(text) > 0);
}

void DrawnWords::check(const std::string& text) {
    if (!mine().active || isCleared(text)) return;
    throw UntranslatedWords("draws \"" + flat(text) +
                            "\" without a translation (take it through the picture's tr)");
}

void DrawnWords::checkFit(const std::string& text, double scale, double maxWidthPx) {
    if (!mine().active || scale >= kLeastFit) return;
    throw TextOverflow("\"" + flat(text) + "\" overflows its width of " +
                       std::to_string(std::lround(maxWidthPx)) + " px (it would be shrunk to " +
                       std::to_string(std::lround(scale * 100)) + " %)");
}

bool DrawnWords::hasLetters(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) return true; // every letter outside ASCII
        if (!std::isalpha(c)) continue;
        const bool sign = (c == 'x' || c == 'X') && ((i > 0 && isDigit(text[i - 1])) ||
                                                     (i + 1 < text.size() && isDigit(text[i + 1])));
        if (!sign) return true;
    }
    return false;
}

} // namespace orchard_content
