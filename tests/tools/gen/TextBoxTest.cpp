// Words in their box: wrapped to its width, never shrunk, and a clear failure
// when a translation is too long for its picture.

#include "tools/gen/TextBox.h"

#include <gtest/gtest.h>

namespace {

using orchard_content::Image;
using orchard_content::TextBox;
using orchard_content::TextOverflow;

// A tip card's box: three lines of 22 px in 272 px.
const TextBox kTipBox{.cx = 150, .cy = 60, .width = 272, .height = 80, .fontSize = 22};

TEST(TextBox, WrapsAtSpacesAndLineBreaksWithinTheWidth) {
    Image img(300, 120);
    const auto lines =
        orchard_content::layoutLines(img.cr(), "Long chains score more points!", kTipBox);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0] + " " + lines[1], "Long chains score more points!");
    EXPECT_EQ(orchard_content::layoutLines(img.cr(), "One\nTwo", kTipBox),
              (std::vector<std::string>{"One", "Two"}));
}

TEST(TextBox, TooLongTextFailsNamingItInsteadOfShrinking) {
    Image img(300, 120);
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        // One word wider than the box.
        {"Donaudampfschifffahrtsgesellschaftskapitän", "the word \"Donaudampf"},
        // Four lines where three fit.
        {"Burst the fruits below the red monster to bring it down to the glowing portal.",
         "4 lines are too many"},
        {"a\nb\nc\nd", "4 lines are too many"},
    };
    for (const Case& c : cases) {
        try {
            orchard_content::drawTextBox(img.cr(), c.text, kTipBox, {}, {});
            ADD_FAILURE() << "drawn: " << c.text;
        } catch (const TextOverflow& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
            EXPECT_NE(what.find("272 x 80 px"), std::string::npos) << what;
        }
    }
    const TextBox title{.cx = 190, .cy = 40, .width = 372, .height = 80, .fontSize = 48};
    EXPECT_NO_THROW(orchard_content::drawTitleBox(img.cr(), "Shuffling!", title, {}, {}, {}));
    EXPECT_THROW(orchard_content::drawTitleBox(img.cr(), "Перемешиваем!", title, {}, {}, {}),
                 TextOverflow);
}

} // namespace
