/*
 * Checks the property-list reader and writer against each other and against hand-written text.
 * Parsing gives a load result holding a success flag, an error text and the root value; the tests
 * look at the flag before they trust the tree. Values are then read through converting accessors,
 * which answer with a default rather than fail when the kind does not fit. Errors begin with the
 * name passed to the parser, followed by the line.
 */
#include "engine/platform/Plist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using grove::PlistValue;

namespace {

TEST(PlistTest, ReadsEveryValueKindWithIntegerConversionFromText) {
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>name</key><string>Level &amp; 1</string>
    <key>moves</key><string>20</string>
    <key>list</key><string> -12,3</string>
    <key>count</key><integer>7</integer>
    <key>speed</key><real>1.5</real>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>blob</key><data>AAEC</data>
    <key>space</key><string>  </string>
    <key>rows</key><array><string>a</string><dict/><array/></array>
</dict>
</plist>)";
    grove::PlistLoad load = grove::parsePlist(xml, "levels.plist");
    ASSERT_TRUE(load.ok) << load.error;
    const PlistValue& root = load.root;
    ASSERT_TRUE(root.isDict());
    EXPECT_EQ(root.find("name")->asString(), "Level & 1");
    EXPECT_EQ(root.find("moves")->asInt(), 20);
    EXPECT_EQ(root.find("list")->asInt(), -12); // atoi stops at the comma
    // Text that does not start with a number converts to 0, so a caller cannot tell it from a real
    // zero.
    EXPECT_EQ(root.find("name")->asInt(), 0);
    EXPECT_EQ(root.find("count")->asInt(), 7);
    EXPECT_FLOAT_EQ(root.find("speed")->asFloat(), 1.5f);
    // Conversion from a real drops the fraction: 1.5 gives 1.
    EXPECT_EQ(root.find("speed")->asInt(), 1);
    EXPECT_TRUE(root.find("on")->asBool());
    EXPECT_FALSE(root.find("off")->asBool());
    EXPECT_EQ(root.find("blob")->asString(), "AAEC"); // base64 text, decoded by its user
    EXPECT_EQ(root.find("space")->asString(), "  ");
    EXPECT_EQ(root.find("missing"), nullptr);
    const auto& rows = root.find("rows")->asArray();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].asString(), "a");
    EXPECT_TRUE(rows[1].isDict());
    EXPECT_TRUE(rows[2].isArray());
    // Wrong-type access is harmless.
    EXPECT_TRUE(root.find("name")->asArray().empty());
    EXPECT_EQ(root.find("name")->find("x"), nullptr);
}

TEST(PlistTest, TextConversionSaturatesInsteadOfOverflowing) {
    // Values beyond the range of int stop at its nearest end, for text and for reals alike.
    EXPECT_EQ(PlistValue::string("99999999999999999999999").asInt(), INT_MAX);
    EXPECT_EQ(PlistValue::string("-99999999999").asInt(), INT_MIN);
    EXPECT_EQ(PlistValue::string("  +42xyz").asInt(), 42);
    EXPECT_EQ(PlistValue::real(1e300).asInt(), INT_MAX);
    // The exponent is read as part of the number, 2.25 times 10, and reading stops at the "x".
    EXPECT_FLOAT_EQ(PlistValue::string(" 2.25e1x").asFloat(), 22.5f);
}

// Holds values that a careless writer would lose: an empty string, blanks at both ends, markup
// characters in text and in a key, a two-byte letter, empty containers, and 0.1, which has no
// exact binary form and needs enough digits to read back equal.
PlistValue sampleTree() {
    PlistValue rows = PlistValue::array();
    rows.push(PlistValue::string("1,2,3"))
        .push(PlistValue::string(""))
        .push(PlistValue::string(" <&>\"' \xC3\xA9 "))
        .push(PlistValue::integer(-5))
        .push(PlistValue::real(0.1))
        .push(PlistValue::boolean(true))
        .push(PlistValue::boolean(false))
        .push(PlistValue::dict())
        .push(PlistValue::array());
    PlistValue root = PlistValue::dict();
    root.set("rows", rows)
        .set("big", PlistValue::integer(1LL << 40))
        .set("key with <markup>", PlistValue::string("v"));
    return root;
}

TEST(PlistTest, WriterOutputReadsBackAsTheSameTree) {
    PlistValue root = sampleTree();
    std::string text = grove::writePlist(root);
    EXPECT_NE(text.find("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\""),
              std::string::npos);
    grove::PlistLoad back = grove::parsePlist(text, "mem");
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.root, root);

    // The process id keeps test runs going on at the same time from sharing a file.
    auto path = std::filesystem::temp_directory_path() /
                ("orchard-plist-" + std::to_string(::getpid()) + ".plist");
    std::string error;
    ASSERT_TRUE(grove::savePlistFile(path.string(), root, &error)) << error;
    grove::PlistLoad fromFile = grove::loadPlistFile(path.string());
    // Removed before the result is checked, so a failed load does not leave the file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(fromFile.ok) << fromFile.error;
    EXPECT_EQ(fromFile.root, root);
}

TEST(PlistTest, MalformedInputNamesTheFileAndTheLine) {
    struct Case {
        const char* xml;
        const char* expectedPrefix;
    } cases[] = {
        {"<plist>\n<dict>\n<key>a</key>\n<string>x</dict>\n</plist>", "bad.plist:4:"},
        {"<plist>\n<dict>\n<key>a</key>\n</dict>\n</plist>", "bad.plist:3:"},
        {"<plist>\n<dict>\n<key>a</key>\n<key>b</key><string/>\n</dict>\n</plist>", "bad.plist:4:"},
        {"<plist>\n<dict>\n<string>x</string>\n</dict>\n</plist>", "bad.plist:3:"},
        {"<plist>\n<array>\n\n<blob/>\n</array>\n</plist>", "bad.plist:4:"},
        {"<plist>\n</plist>", "bad.plist:1:"},
        {"<plist><dict/><dict/></plist>", "bad.plist:1:"},
        {"", "bad.plist:1:"},
        {"\n\nnot xml at all", "bad.plist:3:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        grove::PlistLoad load = grove::parsePlist(c.xml, "bad.plist");
        EXPECT_FALSE(load.ok);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(load.error.rfind(c.expectedPrefix, 0), 0u) << load.error;
        // A failed load hands back a null root, never the part of the tree read so far.
        EXPECT_TRUE(load.root.isNull());
    }
}

TEST(PlistTest, HostileNestingIsAnErrorNotACrash) {
    std::string xml = "<plist>";
    // Every array is closed again, so depth is the only thing wrong with this text. A parser that
    // called itself for each level without a limit could run out of stack here.
    for (int i = 0; i < 100000; ++i)
        xml += "<array>";
    for (int i = 0; i < 100000; ++i)
        xml += "</array>";
    xml += "</plist>";
    grove::PlistLoad load = grove::parsePlist(xml, "deep.plist");
    EXPECT_FALSE(load.ok);
    EXPECT_EQ(load.error.rfind("deep.plist:", 0), 0u);
}

TEST(PlistTest, MissingFileIsAnErrorNamingIt) {
    grove::PlistLoad load = grove::loadPlistFile("/nonexistent/dir/x.plist");
    EXPECT_FALSE(load.ok);
    // No line is expected, since nothing was read; the error has to carry the full path instead.
    EXPECT_NE(load.error.find("/nonexistent/dir/x.plist"), std::string::npos);
}

} // namespace
