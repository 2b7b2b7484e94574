#include "engine/platform/DataFolderLock.h"

#include "tests/support/KilledChild.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

using grove::DataFolderLock;

namespace {

TEST(DataFolderLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    testsupport::TempFolder dir;
    const std::string data = dir.file("data");
    DataFolderLock first;
    ASSERT_EQ(first.acquire(data), DataFolderLock::Result::Acquired) << "the folder is made";
    // Two opens of the lock file, as two processes would have.
    DataFolderLock second;
    EXPECT_EQ(second.acquire(data), DataFolderLock::Result::HeldElsewhere);
    EXPECT_FALSE(second.held());
    first.release();
    EXPECT_EQ(second.acquire(data), DataFolderLock::Result::Acquired);
    // Another folder is another game's.
    DataFolderLock other;
    EXPECT_EQ(other.acquire(dir.file("elsewhere")), DataFolderLock::Result::Acquired);
}

TEST(DataFolderLock, AGameKilledWhileHoldingItNeverBlocksTheNextStart) {
    testsupport::TempFolder dir;
    const std::string data = dir.file("data");
    const testsupport::KilledChild killed = testsupport::forkAndKill(
        [&](const std::function<void(int)>& report) {
            DataFolderLock lock;
            if (lock.acquire(data) != DataFolderLock::Result::Acquired) ::_exit(3);
            report(1);
            for (;;)
                ::pause();
        },
        [](int value) { return value == 1; });
    ASSERT_EQ(killed.lastReport, 1) << "the child held the lock";
    ASSERT_TRUE(killed.diedOfSignal);
    DataFolderLock next;
    EXPECT_EQ(next.acquire(data), DataFolderLock::Result::Acquired);
}

} // namespace
