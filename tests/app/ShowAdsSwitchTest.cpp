// The binary's editions: without --show-ads the shop's packs are earned and
// share saves a screenshot; with it a pack is bought through the service
// bridge's store, as on a phone.

#include "tests/engine/harness/GameBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

using harnesstest::runOrchard;
using harnesstest::TempDir;

// The shop opened on the map and its first pack tapped, then the dump.
const char* const kTakePack = R"(store Mode1_Level 1
goto map
wait 1.5
tap 340 770
wait 1
tap 330 450
wait 0.5
dump
)";

nlohmann::json lastDump(const std::string& out) {
    std::istringstream lines(out);
    std::string line, last;
    while (std::getline(lines, line))
        if (!line.empty() && line[0] == '{') last = line;
    return last.empty() ? nlohmann::json() : nlohmann::json::parse(last);
}

bool called(const nlohmann::json& dump, const std::string& method) {
    for (const auto& call : dump["services"])
        if (call["method"] == method) return true;
    return false;
}

TEST(ShowAdsSwitchTest, OnlyThePhoneEditionBuysThroughTheStore) {
    struct Case {
        const char* extra;
        bool earned;
    };
    for (const Case c : {Case{"", true}, Case{" --show-ads", false}}) {
        SCOPED_TRACE(c.earned ? "desktop edition" : "--show-ads");
        TempDir dir;
        const std::string script = dir.write("pack.script", kTakePack);
        const auto run = runOrchard(dir, "--headless --data '" + dir.file("data") + "' --script '" +
                                             script + "'" + c.extra);
        ASSERT_EQ(run.status, 0) << run.err;
        const nlohmann::json d = lastDump(run.out);
        ASSERT_TRUE(d.is_object()) << run.out;
        EXPECT_EQ(d["ShopBuyLayer"]["packsEarned"], c.earned);
        EXPECT_EQ(called(d, "BillPayButtonCall"), !c.earned);
        // Either way the pack's 100 coins arrive: the day's gift, or bought.
        EXPECT_EQ(d["store"]["m_iQianBi"], 100);
    }
}

TEST(ShowAdsSwitchTest, ShareSavesTheScreenInThePicturesFolder) {
    TempDir dir;
    const std::filesystem::path pictures = dir.path / "pictures";
    std::filesystem::create_directories(pictures);
    const std::string script = dir.write("share.script", "wait 3\ntap 440 770\ndump\n");
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    const auto run =
        runOrchard(dir, "--headless --data '" + dir.file("data") + "' --script '" + script + "'");
    unsetenv("XDG_PICTURES_DIR");
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json d = lastDump(run.out);
    ASSERT_TRUE(d.is_object()) << run.out;
    EXPECT_EQ(d["dialogs"], nlohmann::json::array({"ScreenshotNoticeLayer"}));
    EXPECT_EQ(d["ScreenshotNoticeLayer"]["saved"], true);
    const std::filesystem::path saved = d["ScreenshotNoticeLayer"]["path"].get<std::string>();
    EXPECT_EQ(saved.parent_path(), pictures);
    EXPECT_TRUE(std::filesystem::is_regular_file(saved));
}

} // namespace
