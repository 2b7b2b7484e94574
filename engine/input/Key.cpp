#include "engine/input/Key.h"

#include <cctype>

namespace grove {

namespace {

struct NamedKey {
    Key key;
    const char* name;
};

// The keys that type no character, by SDL's names.
constexpr NamedKey kNamedKeys[] = {
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::Space, "Space"},
    {Key::Return, "Return"},
    {Key::Escape, "Escape"},
    {Key::Backspace, "Backspace"},
    {Key::Tab, "Tab"},
    {Key::PageUp, "PageUp"},
    {Key::PageDown, "PageDown"},
    {Key::Home, "Home"},
    {Key::End, "End"},
    {Key::LeftShift, "Left Shift"},
    {Key::RightShift, "Right Shift"},
    {Key::AcBack, "AC Back"},
    {Key::KeypadEnter, "Keypad Enter"},
    {Key::KeypadPlus, "Keypad +"},
    {Key::KeypadMinus, "Keypad -"},
};

// Lower case without blanks: the form names are compared in.
std::string folded(std::string_view name) {
    std::string out;
    for (char c : name)
        if (c != ' ' && c != '\t')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

Key keyForCharacter(char c) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if ((lower >= 'a' && lower <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
        c == '=' || c == ' ')
        return static_cast<Key>(lower);
    return Key::Unknown;
}

Key keyFromName(std::string_view name) {
    const std::string wanted = folded(name);
    if (wanted.empty()) return Key::Unknown;
    for (const NamedKey& k : kNamedKeys)
        if (folded(k.name) == wanted) return k.key;
    if (wanted.size() == 7 && wanted.starts_with("keypad") && wanted[6] >= '0' && wanted[6] <= '9')
        return keypadDigit(wanted[6] - '0');
    if (wanted.size() == 1 && wanted[0] != ' ') return keyForCharacter(wanted[0]);
    return Key::Unknown;
}

std::string keyName(Key key) {
    for (const NamedKey& k : kNamedKeys)
        if (k.key == key) return k.name;
    const int code = static_cast<int>(key);
    if (code >= static_cast<int>(Key::Keypad0) && code <= static_cast<int>(Key::Keypad9))
        return "Keypad " + std::to_string(code - static_cast<int>(Key::Keypad0));
    if (code > ' ' && code < 127) return std::string(1, static_cast<char>(std::toupper(code)));
    return "";
}

std::string typedCharacter(Key key) {
    if (key == Key::KeypadPlus || key == Key::Plus || key == Key::Equals) return "+";
    if (key == Key::KeypadMinus || key == Key::Minus) return "-";
    const int code = static_cast<int>(key);
    if (code > ' ' && code < 127) return std::string(1, static_cast<char>(code));
    return "";
}

} // namespace grove
