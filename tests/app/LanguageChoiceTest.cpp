// The language a launch leaves in the player record: the locale's on a first
// start, the stored one after that, the command line's over both.

#include "engine/harness/HarnessOptions.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using apptest::GameHarness;

struct Launch {
    const char* locale; // LANG
    int stored;         // 999: never stored
    const char* option; // --language
    int expected;
};

int launchWith(const Launch& c, GameHarness& game) {
    if (c.stored != 999) {
        EXPECT_EQ(game.runner().storeInteger("User_Language", c.stored), "");
    }
    setenv("LANG", c.locale, 1);
    grove::HarnessOptions options = grove::HarnessOptions::launched();
    options.language = c.option;
    grove::HarnessOptions::setLaunched(options);
    EXPECT_TRUE(game.launch());
    unsetenv("LANG");
    return game.record()["userLanguage"].get<int>();
}

TEST(LanguageChoiceTest, LocaleOnFirstStartThenTheStoreThenTheCommandLine) {
    const Launch cases[] = {
        {"de_DE.UTF-8", 999, "", 1}, // first start: from the locale, stored
        {"pt_BR.UTF-8", -1, "", 4},  // -1 is still a first start
        {"C", 999, "", 0},
        {"de_DE.UTF-8", 3, "", 3},     // a stored choice beats the locale
        {"de_DE.UTF-8", 0, "", 0},     // English chosen once stays English
        {"de_DE.UTF-8", 3, "5", 5},    // the command line beats the store
        {"de_DE.UTF-8", 3, "auto", 1}, // auto asks the locale again
        {"de_DE.UTF-8", 999, "8", 8},  // stored as given: the menu resets it
    };
    for (const Launch& c : cases) {
        GameHarness game;
        const int code = launchWith(c, game);
        EXPECT_EQ(code, c.expected)
            << c.locale << " stored " << c.stored << " --language " << c.option;
        EXPECT_EQ(game.runner().dump()["store"].value("User_Language", 999), c.expected)
            << c.locale << " stored " << c.stored << " --language " << c.option;
    }
}

TEST(LanguageChoiceTest, OptionTakesACodeOrAuto) {
    struct Case {
        const char* value;
        bool ok;
    };
    for (Case c : {Case{"3", true}, Case{"auto", true}, Case{"-1", true}, Case{"de", false},
                   Case{"", false}, Case{"99999999999", false}}) {
        const char* argv[] = {"orchard", "--language", c.value};
        grove::HarnessOptions o;
        std::string error;
        EXPECT_EQ(grove::HarnessOptions::parse(3, argv, o, error), c.ok) << c.value;
        if (c.ok) {
            EXPECT_EQ(o.language, c.value);
        } else {
            EXPECT_NE(error.find("--language"), std::string::npos) << error;
        }
    }
}

} // namespace
