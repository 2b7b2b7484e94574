// Reading the translators' catalogues: what counts as translated, and a
// malformed file named with its line.

#include "tools/gen/PoCatalogue.h"

#include <gtest/gtest.h>

namespace {

using orchard_content::PoCatalogue;

// In a raw string the backslashes stay as written, so the parser itself has to decode \n and \"
// here.
const char* kCatalogue = R"(# German
msgid ""
msgstr ""
"Language: de\n"

#: a comment
msgid "Shuffling!"
msgstr "Mischen!"

#, fuzzy
msgid "Share your score!"
msgstr "Teile!"

msgid "Long chains "
"score more points!"
msgstr ""
"Lange Ketten bringen \"mehr\"\n"
"Punkte!"

msgid "See the leaderboard!"
msgstr ""

msgctxt "button"
msgid "Next"
msgstr "Weiter"
)";

TEST(PoCatalogue, ReadsTranslationsAndLeavesFuzzyAndEmptyOnesOut) {
    PoCatalogue c;
    std::string error;
    ASSERT_TRUE(c.parse(kCatalogue, "de.po", &error)) << error;
    ASSERT_NE(c.find("Shuffling!"), nullptr);
    EXPECT_EQ(*c.find("Shuffling!"), "Mischen!");
    // The msgid is split over two lines in the text and is looked up as one string, joined with
    // nothing added between the pieces.
    ASSERT_NE(c.find("Long chains score more points!"), nullptr);
    EXPECT_EQ(*c.find("Long chains score more points!"), "Lange Ketten bringen \"mehr\"\nPunkte!");
    EXPECT_EQ(c.find("Share your score!"), nullptr);    // fuzzy
    EXPECT_EQ(c.find("See the leaderboard!"), nullptr); // untranslated
    EXPECT_EQ(c.find(""), nullptr);                     // the header
    // The entry has a context, yet it is found by its msgid alone.
    ASSERT_NE(c.find("Next"), nullptr);
    // Six entries less the header: the fuzzy and the untranslated one are listed here although
    // find() gives nothing for them.
    EXPECT_EQ(c.msgids().size(), 5u);
    // The template lists every msgid again, untranslated.
    PoCatalogue pot;
    ASSERT_TRUE(pot.parse(PoCatalogue::templateText(c.msgids()), "orchard.pot", &error)) << error;
    EXPECT_EQ(pot.msgids(), c.msgids());
    EXPECT_EQ(pot.find("Shuffling!"), nullptr);
}

TEST(PoCatalogue, MalformedLinesAreNamed) {
    // gettext's reader says what is wrong in its own words; the error names the file and a line.
    struct Case {
        const char* text;
        const char* says;
    };
    for (Case c : {Case{"msgid \"a\"\nmsgstr \"b\n", "end-of-line within string"},
                   Case{"msgid \"a\"\nmsgstr \"\\q\"\n", "de.po:2: invalid control sequence"},
                   Case{"msgid \"a\"\nmsgtxt \"b\"\n", "de.po:2: keyword \"msgtxt\" unknown"},
                   Case{"\"stray\"\n", "de.po:1: syntax error"},
                   Case{"msgstr \"b\"\n", "de.po:1: syntax error"}}) {
        PoCatalogue po;
        std::string error;
        EXPECT_FALSE(po.parse(c.text, "de.po", &error)) << c.text;
        EXPECT_EQ(error.rfind("de.po:", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    PoCatalogue missing;
    std::string error;
    EXPECT_FALSE(missing.load("/nonexistent/de.po", &error));
    EXPECT_NE(error.find("/nonexistent/de.po"), std::string::npos) << error;
}

} // namespace
