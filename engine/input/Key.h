#pragma once
// Key: the keyboard keys the engine tells apart, named as SDL names them
// ("Right", "Space", "Return", "Keypad 7", "A"). Printable keys carry the
// code of the character they type unshifted ('a', '1', '+'); the others
// follow from 256. Back ends translate their own key codes into these; the
// harness reads them by name.

#include <string>
#include <string_view>

namespace grove {

enum class Key : int {
    Unknown = 0,
    Space = ' ',
    Plus = '+',
    Minus = '-',
    Equals = '=',
    Digit0 = '0',
    Digit9 = '9',
    LetterA = 'a',
    LetterZ = 'z',
    Up = 256,
    Down,
    Left,
    Right,
    Return,
    Escape,
    Backspace,
    Tab,
    PageUp,
    PageDown,
    Home,
    End,
    LeftShift,
    RightShift,
    AcBack,
    KeypadEnter,
    KeypadPlus,
    KeypadMinus,
    Keypad0,
    Keypad9 = Keypad0 + 9,
};

// The key of a letter ('a' to 'z', either case), a digit or one of '+', '-',
// '=', ' '; Unknown for any other character.
Key keyForCharacter(char c);
// Key n of the keypad's digits (0 to 9).
inline Key keypadDigit(int n) {
    return static_cast<Key>(static_cast<int>(Key::Keypad0) + n);
}
// The key named name, as SDL names it; case and blanks do not matter
// ("Page Up" and "PageUp" are one key). Unknown when no key has that name.
Key keyFromName(std::string_view name);
// SDL's name of key ("" for Unknown).
std::string keyName(Key key);
// The character key types for the game's key hook ("a", "1"; the keypad's
// plus and minus and "=" give "+" and "-" as the window's keys do); "" for
// keys that type none.
std::string typedCharacter(Key key);

} // namespace grove
