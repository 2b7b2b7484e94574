// The end of a run with changes the store file would not take: retried for a
// bounded time, else kept in the recovery file that the next open merges;
// and values in the file that are no whole numbers.

#include "engine/platform/SettingsStore.h"

#include "engine/core/Log.h"

#include "tests/support/StoreFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

using grove::SettingsStore;
namespace fs = std::filesystem;

namespace {

// Another connection holding the write lock, as a second program would.
struct Locker {
    sqlite3* db = nullptr;
    explicit Locker(const std::string& file) {
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    void release() {
        if (!db) return;
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        db = nullptr;
    }
    ~Locker() { release(); }
};

struct ExitFault {
    const char* name;
    int errnoValue;   // through the store's seam; 0 for a held lock
    bool recoveryToo; // the recovery file fails as well
    SettingsStore::ExitOutcome outcome;
};

class SettingsStoreExitTest : public ::testing::TestWithParam<ExitFault> {
  protected:
    void TearDown() override { SettingsStore::failWritesForTesting(0, false); }
    testsupport::TempFolder dir_;
    std::string data() const { return dir_.file("data"); }
    std::string file() const { return data() + "/" + SettingsStore::kFileName; }
    std::string recovery() const { return data() + "/" + SettingsStore::kRecoveryFileName; }
};

TEST_P(SettingsStoreExitTest, WhatCannotBeWrittenAtExitIsKeptForTheNextStartOrNamed) {
    const ExitFault& fault = GetParam();
    testing::internal::CaptureStderr();
    {
        SettingsStore store;
        ASSERT_TRUE(store.open(data()));
        store.setInteger("m_iQianBi", 10);
        std::unique_ptr<Locker> locker;
        if (fault.errnoValue)
            SettingsStore::failWritesForTesting(fault.errnoValue, fault.recoveryToo);
        else
            locker = std::make_unique<Locker>(file());
        EXPECT_FALSE(store.setInteger("Mode1_Level", 2));
        store.setInteger("Mode1_Level0_Star", 3);
        EXPECT_EQ(store.finishPending(100), fault.outcome);
        store.close();
        SettingsStore::failWritesForTesting(0, false);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testsupport::valueInStoreFile(file(), "Mode1_Level"), std::nullopt);
    EXPECT_EQ(testsupport::valueInStoreFile(file(), "m_iQianBi"), 10) << "the file is intact";

    testing::internal::CaptureStderr();
    SettingsStore next;
    ASSERT_TRUE(next.open(data()));
    testing::internal::GetCapturedStderr();
    if (fault.outcome == SettingsStore::ExitOutcome::Recovered) {
        EXPECT_NE(err.find("restored at the next start"), std::string::npos) << err;
        EXPECT_EQ(next.getInteger("Mode1_Level", 1), 2);
        EXPECT_EQ(next.getInteger("Mode1_Level0_Star", 0), 3);
        EXPECT_EQ(testsupport::valueInStoreFile(file(), "Mode1_Level"), 2)
            << "merged into the file";
        EXPECT_FALSE(fs::exists(recovery())) << "removed once written";
    } else {
        // Nowhere to keep them: the player's values are named in the log.
        EXPECT_NE(err.find("not saved: Mode1_Level = 2, Mode1_Level0_Star = 3"), std::string::npos)
            << err;
        EXPECT_NE(err.find(std::strerror(fault.errnoValue)), std::string::npos) << err;
        EXPECT_EQ(next.getInteger("Mode1_Level", 1), 1);
    }
    EXPECT_FALSE(fs::exists(recovery() + ".tmp"));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SettingsStoreExitTest,
    ::testing::Values(
        ExitFault{"LockedByAnotherConnection", 0, false, SettingsStore::ExitOutcome::Recovered},
        ExitFault{"DiskFullForTheStore", ENOSPC, false, SettingsStore::ExitOutcome::Recovered},
        ExitFault{"DiskFull", ENOSPC, true, SettingsStore::ExitOutcome::Lost},
        ExitFault{"ReadOnlyFileSystem", EROFS, true, SettingsStore::ExitOutcome::Lost}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsStoreExit, ALockThatClearsWithinTheExitWaitLosesNothing) {
    testsupport::TempFolder dir;
    const std::string data = dir.file("data");
    SettingsStore store;
    ASSERT_TRUE(store.open(data));
    Locker locker(data + "/" + SettingsStore::kFileName);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.setInteger("Mode1_Level", 4));
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        locker.release();
    });
    EXPECT_EQ(store.finishPending(5000), SettingsStore::ExitOutcome::Saved);
    later.join();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(testsupport::valueInStoreFile(data + "/" + SettingsStore::kFileName, "Mode1_Level"),
              4);
    EXPECT_FALSE(fs::exists(data + "/" + SettingsStore::kRecoveryFileName));
}

TEST(SettingsStoreExit, ADamagedRecoveryLineIsNamedAndTheRestMerged) {
    testsupport::TempFolder dir;
    fs::create_directories(dir.path / "data");
    const std::string recovery =
        dir.write(std::string("data/") + SettingsStore::kRecoveryFileName,
                  "7\tMode1_Level\nseven\tm_iQianBi\n12abc\tm_iTool1\n5\n3\tMode1_Level2_Star\n");
    testing::internal::CaptureStderr();
    SettingsStore store;
    ASSERT_TRUE(store.open(dir.file("data")));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.getInteger("Mode1_Level", 1), 7);
    EXPECT_EQ(store.getInteger("Mode1_Level2_Star", 0), 3);
    EXPECT_EQ(store.getInteger("m_iQianBi", -1), -1);
    EXPECT_EQ(store.getInteger("m_iTool1", -1), -1);
    for (const char* line : {"line 2", "line 3", "line 4"})
        EXPECT_NE(err.find(recovery + " " + line), std::string::npos) << line << "\n" << err;
    // Kept aside for whoever looks, and never merged twice.
    EXPECT_FALSE(fs::exists(recovery));
    bool aside = false;
    for (const auto& entry : fs::directory_iterator(dir.path / "data"))
        aside |= entry.path().filename().string().find(".damaged-") != std::string::npos;
    EXPECT_TRUE(aside);
}

} // namespace

namespace {

// A store file another program wrote: text or reals that are exactly whole
// numbers are read; anything else is named and read as never written.
TEST(SettingsStoreValues, OnlyWholeNumbersAreReadAndTheRestNamed) {
    testsupport::TempFolder dir;
    const std::string data = dir.file("data");
    {
        SettingsStore store;
        ASSERT_TRUE(store.open(data));
        store.setInteger("Mode1_Level", 3);
    }
    const std::string file = data + "/" + SettingsStore::kFileName;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO settings VALUES ('text', '42'), ('real', 7.0), "
                           "('typo', '12abc'), ('word', 'abc'), ('half', 1.5), ('none', NULL), "
                           "('blob', X'00'), ('empty', '')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    std::vector<std::string> warnings;
    grove::setWarningObserver([&](const std::string& w) { warnings.push_back(w); });
    SettingsStore store;
    ASSERT_TRUE(store.open(data));
    grove::setWarningObserver({});
    EXPECT_EQ(store.getInteger("Mode1_Level", 1), 3);
    EXPECT_EQ(store.getInteger("text", -1), 42);
    EXPECT_EQ(store.getInteger("real", -1), 7);
    for (const char* key : {"typo", "word", "half", "none", "blob", "empty"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store.getInteger(key, -1), -1);
        const auto named = std::count_if(warnings.begin(), warnings.end(), [&](const auto& w) {
            return w.find(file + ": \"" + key + "\" holds") != std::string::npos;
        });
        EXPECT_EQ(named, 1);
    }
    EXPECT_EQ(warnings.size(), 6u);
}

} // namespace
