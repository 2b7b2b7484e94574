// The check behind "every word in the player's language": while a picture is
// drawn, text with letters reaches the page only through the picture's
// translation (or as a kept name), and fitted text may not be squeezed to
// make a long translation fit.

#include "tools/gen/DrawnWords.h"
#include "tools/gen/PictureKit.h"

#include <gtest/gtest.h>

namespace {

using orchard_content::DrawnWords;
using orchard_content::Image;
using orchard_content::TextOverflow;
using orchard_content::UntranslatedWords;
using namespace orchard_content::pictures;

void write(Image& img, const std::string& text) {
    orchard_content::drawText(img.cr(), text, 100, 30, 20, kWhite, kInk, 2);
}

TEST(DrawnWords, InAPictureOnlyClearedTextWithLettersIsDrawn) {
    Image img(200, 60);
    DrawnWords::Scope checked;
    EXPECT_THROW(write(img, "Next"), UntranslatedWords);
    EXPECT_THROW(write(img, "Пауза"), UntranslatedWords) << "letters outside ASCII count too";
    EXPECT_NO_THROW(write(img, DrawnWords::clear("Weiter")));
    EXPECT_NO_THROW(write(img, orchard_content::keptAsWritten("Glow")));
    for (const char* neutral : {"+3", "1300", "x2", "10x2", "$0.99", "/", ""})
        EXPECT_NO_THROW(write(img, neutral)) << neutral;
    // Wrapped lines of a translation are the translation's; a line of other text is not.
    EXPECT_NO_THROW(textLines(img.cr(), DrawnWords::clear("Lang genug für zwei Zeilen"), 100, 30,
                              14, 120, kWhite, kInk));
    EXPECT_THROW(textLines(img.cr(), "Watch a video\nfor coins", 100, 30, 14, 190, kWhite, kInk),
                 UntranslatedWords);
}

TEST(DrawnWords, ClearingLastsOnlyForOnePicture) {
    Image img(200, 60);
    {
        DrawnWords::Scope first;
        write(img, DrawnWords::clear("Weiter"));
    }
    DrawnWords::Scope second;
    EXPECT_THROW(write(img, "Weiter"), UntranslatedWords);
}

TEST(DrawnWords, OutsideAPictureNothingIsChecked) {
    Image img(200, 60);
    EXPECT_NO_THROW(write(img, "Next"));
    EXPECT_NO_THROW(orchard_content::drawTextFit(img.cr(), "A very long caption indeed", 100, 30,
                                                 30, 40, kWhite, kInk, 2));
}

TEST(DrawnWords, FittedTextSqueezedPastItsLeastSizeIsAnOverflow) {
    Image img(300, 80);
    DrawnWords::Scope checked;
    const std::string word = DrawnWords::clear("Fortfahren");
    const double width = orchard_content::textWidth(word, orchard_content::Font::Bold, 30);
    // A little narrower than the word shrinks it; far narrower fails, naming the words.
    EXPECT_NO_THROW(
        orchard_content::drawTextFit(img.cr(), word, 150, 40, 30, width * 0.9, kWhite, kInk, 0));
    try {
        orchard_content::drawTextFit(img.cr(), word, 150, 40, 30, width * 0.5, kWhite, kInk, 0);
        ADD_FAILURE() << "no overflow";
    } catch (const TextOverflow& e) {
        EXPECT_NE(std::string(e.what()).find("Fortfahren"), std::string::npos) << e.what();
    }
    EXPECT_THROW(orchard_content::pictures::word(80, 40, word, kWhite, kWhite, kInk), TextOverflow)
        << "titles too";
}

TEST(DrawnWords, WrappedLinesBeyondTheirRoomAreAnOverflow) {
    Image img(300, 60);
    DrawnWords::Scope checked;
    const std::string text = DrawnWords::clear("eins zwei drei vier fünf sechs sieben acht");
    EXPECT_THROW(textLines(img.cr(), text, 150, 30, 20, 120, kWhite, kInk), TextOverflow)
        << "lines off the picture";
    Image tall(300, 400);
    EXPECT_NO_THROW(textLines(tall.cr(), text, 150, 200, 20, 120, kWhite, kInk));
    EXPECT_THROW(textLines(tall.cr(), text, 150, 200, 20, 120, kWhite, kInk, 2), TextOverflow)
        << "more lines than the layout has room for";
}

} // namespace

namespace {

using orchard_content::PictureContext;
using orchard_content::PictureWords;
using orchard_content::PoCatalogue;

// A German catalogue holding only "Next".
void germanWithNext(PictureWords& words) {
    PoCatalogue de;
    std::string error;
    EXPECT_TRUE(de.parse("msgid \"Next\"\nmsgstr \"Weiter\"\n", "de.po", &error)) << error;
    words.setCatalogue(1, std::move(de), "content/po/de.po");
}

TEST(DrawnWords, APictureInALanguageFailsOnAWordItsCatalogueLacks) {
    PictureWords words;
    germanWithNext(words);
    PictureContext context;
    context.words = &words;
    auto next = orchard_content::findPictureDrawer("L%d_OG_Win_NextBtn_1.png", context);
    ASSERT_TRUE(next);
    EXPECT_NO_THROW((*next)({1}));
    auto replay = orchard_content::findPictureDrawer("L%d_OG_Win_ReplayBtn_1.png", context);
    ASSERT_TRUE(replay);
    try {
        (*replay)({1});
        ADD_FAILURE() << "drawn without its translation";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"Replay\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("de.po"), std::string::npos) << e.what();
    }
    EXPECT_NO_THROW((*replay)({7})) << "a code outside the table draws English";
    EXPECT_FALSE(orchard_content::findPictureDrawer("L%d_Fruit%d.png", context))
        << "a picture without words has no per-language variant";
    EXPECT_TRUE(orchard_content::drawsWords("OG_Win_ReplayBtn_1.png", context));
    EXPECT_FALSE(orchard_content::drawsWords("Fruit%d.png", context));
}

} // namespace
