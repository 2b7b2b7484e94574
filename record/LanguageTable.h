#pragma once
// LanguageTable: the languages of the game by the code the player record
// keeps ("User_Language"). Codes 1 to 6 name a language whose localised
// pictures ("L<code>_...") are drawn in it; 0 and every other code is English.
//
// One table for two readers: the content generator draws each language's
// pictures from the catalogue content/po/<catalogue>.po of its entry, and the
// game picks a code from the desktop's locale through it. It is header-only
// and needs nothing but the standard library, so the generator compiles it in
// without the game.
//
// To add a language: give it a free code from 1 to 6 (the main menu resets
// codes outside 0..6 to English), add its entry here and its .po file.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace languages {

inline constexpr int kEnglish = 0;

struct Language {
    int code;              // the player record's language code
    const char* locale;    // ISO 639 language of the locale names that pick it
    const char* catalogue; // content/po/<catalogue>.po
    const char* name;      // in the language itself
};

inline constexpr Language kTable[] = {
    {1, "de", "de", "Deutsch"},
    {2, "fr", "fr", "Français"},
    {3, "es", "es", "Español"},
    // Brazilian Portuguese is the one Portuguese we ship; a reader in
    // Portugal gets it rather than English.
    {4, "pt", "pt_BR", "Português (Brasil)"},
    {5, "it", "it", "Italiano"},
    {6, "ru", "ru", "Русский"},
};

// The entry of a code; nullptr for English and for codes outside the table.
inline const Language* byCode(int code) {
    for (const Language& l : kTable)
        if (l.code == code) return &l;
    return nullptr;
}

// The code of one locale name in the POSIX form language[_TERRITORY][.codeset]
// [@modifier] ("pt_BR.UTF-8" is 4). English, "C", "POSIX" and names of
// languages outside the table give kEnglish; an empty name gives -1 (says
// nothing).
inline int codeOfLocaleName(std::string_view name) {
    if (name.empty()) return -1;
    const std::size_t end = name.find_first_of("_.@");
    const std::string_view language = name.substr(0, end);
    for (const Language& l : kTable)
        if (language == l.locale) return l.code;
    return kEnglish;
}

// The code the desktop's locale asks for. The variables are read in the order
// gettext gives them weight: LANGUAGE (a colon list of preferences: the first
// entry that is English or in the table wins, others are skipped), then
// LC_ALL, LC_MESSAGES and LANG (the first that is set and not empty decides).
// Nothing set: kEnglish. `lookup` returns a variable's value, or nullptr when
// unset (std::getenv in the game, a fixed table in tests).
inline int codeOfEnvironment(const std::function<const char*(const char*)>& lookup) {
    if (const char* list = lookup("LANGUAGE")) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const std::string_view entry = rest.substr(0, colon);
            const int code = codeOfLocaleName(entry);
            const std::string_view language = entry.substr(0, entry.find_first_of("_.@"));
            if (code > kEnglish || language == "en") return code;
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = lookup(variable);
        if (value && *value) return codeOfLocaleName(value);
    }
    return kEnglish;
}

} // namespace languages
