// A settings store that stops taking writes while the game runs: the player
// is told once, on screen, with the reason; the changes made meanwhile reach
// the file soon after it takes writes again, without another write.

#include "app/SaveFailureWatch.h"
#include "app/SaveFailedNotice.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/DialogLayer.h"
#include "record/GlobalData.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TempFolder.h"

#include "tests/support/StoreFile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

namespace {

// Another process's write lock on the store file, as long as it lives.
class WriteLock {
  public:
    explicit WriteLock(const std::string& file) {
        sqlite3_open(file.c_str(), &db_);
        locked_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLock() { release(); }
    bool locked() const { return locked_; }
    void release() {
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

  private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

int noticesOpen(apptest::GameHarness& h) {
    const auto dialogs = h.dump()["dialogs"];
    return static_cast<int>(std::count(dialogs.begin(), dialogs.end(), "SaveFailedNotice"));
}

TEST(SaveFailureWatchTest, APlayerIsToldOnceAndTheChangesLandWhenTheLockGoes) {
    testsupport::TempFolder folder;
    const std::string file = folder.file(grove::SettingsStore::kFileName);
    apptest::GameHarness h(folder.path.string());
    h.launchToMenu();
    EXPECT_EQ(noticesOpen(h), 0);

    WriteLock lock(file);
    ASSERT_TRUE(lock.locked());
    testing::internal::CaptureStderr();
    GlobalData::instance()->setTotalCoin(50);
    h.runner().advanceSeconds(SaveFailureWatch::kCheckSec * 2);
    EXPECT_EQ(noticesOpen(h), 1);
    EXPECT_EQ(h.record()["coins"], 50) << "the game goes on with the value";
    EXPECT_EQ(testsupport::valueInStoreFile(file, "m_iQianBi"), std::nullopt);

    lock.release();
    h.runner().advanceSeconds(SaveFailureWatch::kRetrySec + SaveFailureWatch::kCheckSec);
    EXPECT_EQ(testsupport::valueInStoreFile(file, "m_iQianBi"), 50)
        << "written by the retry, with no new write";
    h.runner().advanceSeconds(SaveFailedNotice::kShowSec);
    EXPECT_EQ(noticesOpen(h), 0) << "it closes by itself";

    // A second failure in the same run is not told again, but still caught up.
    WriteLock again(file);
    GlobalData::instance()->setTotalCoin(5);
    h.runner().advanceSeconds(SaveFailureWatch::kCheckSec * 2);
    EXPECT_EQ(noticesOpen(h), 0);
    again.release();
    h.runner().advanceSeconds(SaveFailureWatch::kRetrySec + SaveFailureWatch::kCheckSec);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(testsupport::valueInStoreFile(file, "m_iQianBi"), 55);
}

// The file system turning read-only (or full) in the middle of a session,
// through the store's fault seam: told at once with the system's reason.
TEST(SaveFailureWatchTest, AFileSystemTurnedReadOnlyMidSessionIsToldWithItsReason) {
    for (const int fault : {EROFS, ENOSPC}) {
        SCOPED_TRACE(std::strerror(fault));
        testsupport::TempFolder folder;
        const std::string file = folder.file(grove::SettingsStore::kFileName);
        apptest::GameHarness h(folder.path.string());
        h.launchToMenu();
        testing::internal::CaptureStderr();
        grove::SettingsStore::failWritesForTesting(fault, true);
        GlobalData::instance()->setTotalCoin(50);
        h.runner().advanceSeconds(SaveFailureWatch::kCheckSec * 2);
        EXPECT_EQ(noticesOpen(h), 1);
        auto* notice = dynamic_cast<SaveFailedNotice*>(grove::DialogLayer::topDialog());
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->getReason(), std::strerror(fault));
        grove::SettingsStore::failWritesForTesting(0, false);
        h.runner().advanceSeconds(SaveFailureWatch::kRetrySec + SaveFailureWatch::kCheckSec);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(testsupport::valueInStoreFile(file, "m_iQianBi"), 50);
    }
}

TEST(SaveFailureWatchTest, ANoticeTakenAwayByAScreenChangeShowsAgainOnTheNextScreen) {
    testsupport::TempFolder folder;
    apptest::GameHarness h(folder.path.string());
    h.launchToMenu();
    WriteLock lock(folder.file(grove::SettingsStore::kFileName));
    testing::internal::CaptureStderr();
    GlobalData::instance()->setTotalCoin(7);
    h.runner().advanceSeconds(SaveFailureWatch::kCheckSec * 2);
    ASSERT_EQ(noticesOpen(h), 1);
    const auto reason = grove::SettingsStore::getInstance()->lastError();
    EXPECT_FALSE(reason.empty());

    ASSERT_EQ(h.runner().gotoScreen("map"), "");
    h.runner().advanceSeconds(1.0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(h.scene(), "LevelChooseLayer");
    EXPECT_EQ(noticesOpen(h), 1);
}

} // namespace
