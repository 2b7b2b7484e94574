// A game that quits while another program holds the store's write lock: what
// it could not write is there at the next start.

#include "tests/engine/harness/GameBinary.h"
#include "tests/support/StoreFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <filesystem>

namespace {

TEST(QuitWithLockedStore, NothingIsLostAcrossTheNextStart) {
    harnesstest::TempDir dir;
    const std::string store = dir.file("data") + "/settings.sqlite";
    ASSERT_EQ(harnesstest::runScript(dir, "store m_iQianBi 10\nwait 0.1\n").status, 0);

    sqlite3* locker = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &locker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const harnesstest::RunResult locked =
        harnesstest::runScript(dir, "wait 0.5\nstore Mode1_Level 2\nstore m_iQianBi 75\nquit\n");
    sqlite3_exec(locker, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(locker);
    EXPECT_EQ(locked.status, 0);
    EXPECT_NE(locked.err.find("restored at the next start"), std::string::npos) << locked.err;
    EXPECT_EQ(testsupport::valueInStoreFile(store, "m_iQianBi"), 10) << "the lock held";

    const harnesstest::RunResult next = harnesstest::runScript(dir, "wait 0.1\ndump\n");
    ASSERT_EQ(next.status, 0) << next.err;
    const nlohmann::json dump = nlohmann::json::parse(next.out);
    EXPECT_EQ(dump["store"]["Mode1_Level"], 2);
    EXPECT_EQ(dump["store"]["m_iQianBi"], 75);
    EXPECT_EQ(testsupport::valueInStoreFile(store, "Mode1_Level"), 2);
    EXPECT_FALSE(std::filesystem::exists(dir.file("data") + "/settings.recovery"));
}

} // namespace
