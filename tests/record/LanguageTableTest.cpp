// The locale names and environments the desktop hands the game, and the
// language code each one picks.

#include "record/LanguageTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

int codeOf(const std::map<std::string, std::string>& environment) {
    return languages::codeOfEnvironment([&](const char* name) -> const char* {
        auto it = environment.find(name);
        return it == environment.end() ? nullptr : it->second.c_str();
    });
}

TEST(LanguageTable, LocaleEnvironmentPicksTheCode) {
    struct Case {
        std::map<std::string, std::string> environment;
        int code;
    };
    const Case cases[] = {
        {{}, 0},
        {{{"LANG", "pt_BR.UTF-8"}}, 4},
        {{{"LANG", "pt_PT.UTF-8"}}, 4},
        {{{"LANG", "de_DE.UTF-8"}}, 1},
        {{{"LANG", "ru_RU.KOI8-R"}}, 6},
        {{{"LANG", "fr_CA@euro"}}, 2},
        {{{"LANG", "C"}}, 0},
        {{{"LANG", "POSIX"}}, 0},
        {{{"LANG", "C.UTF-8"}}, 0},
        {{{"LANG", "ja_JP.UTF-8"}}, 0},
        {{{"LANG", ""}}, 0},
        // LC_ALL over LC_MESSAGES over LANG; an empty one says nothing.
        {{{"LC_ALL", "it_IT.UTF-8"}, {"LC_MESSAGES", "es_ES"}, {"LANG", "de_DE"}}, 5},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "es_ES"}, {"LANG", "de_DE"}}, 3},
        {{{"LC_ALL", "C"}, {"LANG", "de_DE"}}, 0},
        // LANGUAGE over all: the first entry we know (or English) wins.
        {{{"LANGUAGE", "ja:pt_BR:fr"}, {"LANG", "de_DE"}}, 4},
        {{{"LANGUAGE", "en_GB:de"}, {"LANG", "de_DE"}}, 0},
        {{{"LANGUAGE", "ja:ko"}, {"LANG", "ru_RU.UTF-8"}}, 6},
        {{{"LANGUAGE", ""}, {"LANG", "es_MX.UTF-8"}}, 3},
    };
    for (const Case& c : cases) {
        std::string said;
        for (auto& [k, v] : c.environment)
            said += k + "=" + v + " ";
        EXPECT_EQ(codeOf(c.environment), c.code) << said;
    }
}

TEST(LanguageTable, CodesOneToSixAreTheLanguagesEveryOtherIsEnglish) {
    for (int code = 1; code <= 6; ++code) {
        const languages::Language* l = languages::byCode(code);
        ASSERT_NE(l, nullptr) << code;
        // Its own locale name picks it again.
        EXPECT_EQ(languages::codeOfLocaleName(l->catalogue), code);
    }
    for (int code : {-1, 0, 7, 9, 100})
        EXPECT_EQ(languages::byCode(code), nullptr) << code;
}

} // namespace
