/*
 * Exercises SettingsStore against real files in a temporary folder: what it saves, what it reads
 * back, and what it does when the file is damaged, read-only, locked or full. Most checks write
 * through one store, close it, and open a second on the same folder, so that values must come from
 * the file and not from memory. Two tests kill a writing child process to see which writes
 * survive. Others damage the file directly or through sqlite3, then follow the open result, the
 * set-aside path, the pending count and the failure state.
 */
#include "engine/platform/SettingsStore.h"

#include "tests/support/KilledChild.h"
#include "tests/support/StoreFile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <unistd.h>

using grove::SettingsStore;
namespace fs = std::filesystem;

namespace {

// Gives each test its own folder, named after the process id and the test, so test processes
// running side by side do not touch each other's files.
class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Parametrised tests carry a '/' in their names.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Left in, the slash would turn the folder name into a nested path.
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ = fs::temp_directory_path() /
               ("orchard-store-" + std::to_string(::getpid()) + "-" + name);
        // Clears what an earlier run with the same process id may have left. The folder is not
        // created here, so open() has to cope with its absence.
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string file() const { return (dir_ / SettingsStore::kFileName).string(); }
    fs::path dir_;
};

TEST_F(SettingsStoreTest, ValuesSurviveReopeningAndDefaultsFillTheRest) {
    {
        SettingsStore store;
        ASSERT_TRUE(store.open(dir_.string())); // creates the folder
        EXPECT_EQ(store.getInteger("Mode1_Level", 1), 1);
        store.setInteger("Mode1_Level", 5);
        store.setInteger("m_iQianBi", -3);
        // Writing a key twice must leave one row with the later value; the -3 must not come back
        // after reopening.
        store.setInteger("m_iQianBi", 250);
        // A key holding a quote and SQL text must be stored as plain data. If it were pasted into
        // a statement, the quote would end the string early.
        store.setInteger("it's; DROP TABLE settings; --", 9);
        EXPECT_TRUE(store.flush());
    }
    SettingsStore store;
    ASSERT_TRUE(store.open(dir_.string()));
    EXPECT_EQ(store.getInteger("Mode1_Level", 1), 5);
    EXPECT_EQ(store.getInteger("m_iQianBi", 0), 250);
    EXPECT_EQ(store.getInteger("never", 42), 42);
    std::map<std::string, int> expected = {
        {"Mode1_Level", 5}, {"m_iQianBi", 250}, {"it's; DROP TABLE settings; --", 9}};
    EXPECT_EQ(store.all(), expected);
    EXPECT_TRUE(store.setAsidePath().empty());
}

// A child writes keys one by one and reports each acknowledged write through a
// pipe; it is killed mid-run. Every write it reported must be there.
TEST_F(SettingsStoreTest, EveryAcknowledgedWriteSurvivesSigkill) {
    const testsupport::KilledChild killed = testsupport::forkAndKill(
        [&](const std::function<void(int)>& report) {
            SettingsStore store;
            // _exit skips the exit handlers and stdio buffers the child inherited from the test
            // process. It also ends the child without a signal, so the diedOfSignal check below
            // catches a failed open.
            if (!store.open(dir_.string())) ::_exit(3);
            for (int i = 0;; ++i) {
                // Keys repeat every 500 writes, so a later write replaces the value from 500
                // writes before.
                store.setInteger("key" + std::to_string(i % 500), i);
                report(i);
            }
        },
        [](int value) { return value >= 300; });
    // Had the child ended by itself, the surviving values would say nothing about a kill.
    ASSERT_TRUE(killed.diedOfSignal) << "the child ended before the kill";
    const int last = killed.lastReport;
    ASSERT_GE(last, 300);

    SettingsStore store;
    ASSERT_TRUE(store.open(dir_.string()));
    // Checks the last 500 reported writes, whose keys are all different. With last = 1200 that is
    // 701 to 1200. The child may have finished write 1201 without reporting it, and that would put
    // 1201 in key201 where 701 stood, so a larger value is accepted and only a smaller one means a
    // loss.
    for (int i = std::max(0, last - 499); i <= last; ++i)
        ASSERT_GE(store.getInteger("key" + std::to_string(i % 500), -1), i) << "write " << i;
}

TEST_F(SettingsStoreTest, CorruptFileIsMovedAsideKeptAndDefaultsUsed) {
    fs::create_directories(dir_);
    // These bytes do not begin with SQLite's file header, so the file cannot be opened as a
    // database.
    const std::string garbage(8192, '\x5a');
    std::ofstream(file(), std::ios::binary) << garbage;

    testing::internal::CaptureStderr();
    SettingsStore store;
    bool persistent = store.open(dir_.string());
    std::string err = testing::internal::GetCapturedStderr();

    // Moving the bad file away makes room for a fresh one, so the store still counts as
    // persistent.
    EXPECT_TRUE(persistent);
    EXPECT_EQ(store.getInteger("Mode1_Level", 1), 1);
    EXPECT_TRUE(store.all().empty());
    const std::string aside = store.setAsidePath();
    ASSERT_FALSE(aside.empty());
    // rfind with position 0 matches only at the start, which makes this a prefix test: the aside
    // file lies next to the original.
    EXPECT_EQ(aside.rfind(file() + ".corrupt-", 0), 0u) << aside;
    std::ifstream in(aside, std::ios::binary);
    std::stringstream kept;
    kept << in.rdbuf();
    // The damaged content must be kept byte for byte, since it may be the only copy of the
    // player's values.
    EXPECT_EQ(kept.str(), garbage);
    EXPECT_NE(err.find(file()), std::string::npos) << err;
    EXPECT_NE(err.find(aside), std::string::npos) << err;

    // The fresh file works and a second corrupt file does not overwrite the first.
    store.setInteger("Mode1_Level", 3);
    store.close();
    SettingsStore again;
    ASSERT_TRUE(again.open(dir_.string()));
    EXPECT_EQ(again.getInteger("Mode1_Level", 1), 3);
    // Closed first, so that no open connection holds the file when it is overwritten below.
    again.close();
    std::ofstream(file(), std::ios::binary | std::ios::trunc) << "not a database either";
    testing::internal::CaptureStderr();
    SettingsStore third;
    third.open(dir_.string());
    testing::internal::GetCapturedStderr();
    // Two corrupt files may turn up in quick succession, so the aside names must differ even then;
    // a repeated name would replace the first kept copy.
    EXPECT_NE(third.setAsidePath(), aside);
    EXPECT_TRUE(fs::exists(aside));
    EXPECT_TRUE(fs::exists(third.setAsidePath()));
}

TEST_F(SettingsStoreTest, ForeignSchemaCountsAsUnreadable) {
    {
        SettingsStore store;
        ASSERT_TRUE(store.open(dir_.string()));
    }
    // A table of the right name but the wrong shape.
    sqlite3* db = nullptr;
    // Goes around the store with a plain connection, as the store itself would not create such a
    // table. The file stays a valid database, so only a look at the table's shape can reject it.
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE settings; CREATE TABLE settings (a, b, c);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    testing::internal::CaptureStderr();
    SettingsStore store;
    EXPECT_TRUE(store.open(dir_.string()));
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(store.setAsidePath().empty());
    store.setInteger("x", 1);
    EXPECT_EQ(store.getInteger("x", 0), 1);
}

TEST_F(SettingsStoreTest, KeylessSettingsTableIsSetAsideSoProgressIsSavedAgain) {
    fs::create_directories(dir_);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    // The column names are right, but key has no uniqueness constraint, so nothing in this table
    // stops two rows for one key. The shape check has to look beyond the names.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE settings (key TEXT, value INTEGER);"
                           "INSERT INTO settings VALUES ('m_iQianBi', 7);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    testing::internal::CaptureStderr();
    {
        SettingsStore store;
        EXPECT_TRUE(store.open(dir_.string()));
        EXPECT_FALSE(store.setAsidePath().empty());
        EXPECT_TRUE(fs::exists(store.setAsidePath()));
        // The return value matters here: the write must reach the fresh file, which the reopened
        // store then confirms by reading 9 and not the old 7.
        EXPECT_TRUE(store.setInteger("m_iQianBi", 9));
    }
    testing::internal::GetCapturedStderr();
    SettingsStore reopened;
    ASSERT_TRUE(reopened.open(dir_.string()));
    EXPECT_EQ(reopened.getInteger("m_iQianBi", 0), 9);
}

TEST_F(SettingsStoreTest, ReadOnlyStoreIsReadButNeverMovedAside) {
    if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
    {
        SettingsStore store;
        ASSERT_TRUE(store.open(dir_.string()));
        store.setInteger("Mode1_Level", 7);
    }
    // Without write permission on the folder, no file can be created, renamed or removed in it;
    // the next line protects the file's own content.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(file(), fs::perms::owner_read);
    testing::internal::CaptureStderr();
    SettingsStore store;
    bool persistent = store.open(dir_.string());
    std::string err = testing::internal::GetCapturedStderr();
    // Write permission returns before the checks, since TearDown could not empty the folder
    // without it.
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_FALSE(persistent);
    // A file that can be read but not written is still good, so it must stay in place under its
    // own name.
    EXPECT_TRUE(store.setAsidePath().empty());
    EXPECT_TRUE(fs::exists(file()));
    EXPECT_EQ(store.getInteger("Mode1_Level", 1), 7);
    EXPECT_NE(err.find(file()), std::string::npos) << err;
}

TEST_F(SettingsStoreTest, UnusableFolderFallsBackToMemory) {
    fs::create_directories(dir_);
    std::ofstream(dir_ / "plainfile") << "x";
    testing::internal::CaptureStderr();
    SettingsStore store;
    // A regular file stands where a parent folder is needed, so this path cannot be created, not
    // even by root.
    EXPECT_FALSE(store.open((dir_ / "plainfile" / "sub").string()));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("plainfile"), std::string::npos);
    store.setInteger("k", 2);
    EXPECT_EQ(store.getInteger("k", 0), 2);
}

TEST_F(SettingsStoreTest, GroupsReachTheFileOnlyWhenTheOutermostEnds) {
    SettingsStore store;
    ASSERT_TRUE(store.open(dir_.string()));
    store.setInteger("before", 1);
    {
        // The group ends when this object leaves the scope, so the closing brace is what writes
        // the values.
        SettingsStore::Group outer(&store);
        store.setInteger("stars", 3);
        store.beginGroup();
        store.setInteger("total", 30);
        EXPECT_TRUE(store.endGroup()); // joins the outer group, writes nothing yet
        // Reads the file directly, because store.getInteger would also show values that are only
        // in memory.
        EXPECT_EQ(testsupport::valueInStoreFile(file(), "total"), std::nullopt);
        store.setInteger("stars", 2); // the last value of a key wins
        EXPECT_EQ(store.getInteger("stars", 0), 2) << "reads see the group's values at once";
        EXPECT_EQ(testsupport::valueInStoreFile(file(), "stars"), std::nullopt);
        // Pending values are counted by key: stars was written twice but counts once, total makes
        // two, and before had already landed outside the group.
        EXPECT_EQ(store.pendingCount(), 2u);
    }
    EXPECT_EQ(testsupport::valueInStoreFile(file(), "stars"), 2);
    EXPECT_EQ(testsupport::valueInStoreFile(file(), "total"), 30);
    EXPECT_EQ(testsupport::valueInStoreFile(file(), "before"), 1);
    EXPECT_EQ(store.pendingCount(), 0u);
    EXPECT_FALSE(store.isFailing());
}

// A child writes groups of three keys that must always agree, reporting each
// landed group through a pipe; it is killed at seeded random moments, again
// and again on the same file. After every kill the three keys agree and no
// reported group is lost.
TEST_F(SettingsStoreTest, GroupsAreAllOrNothingAcrossSigkills) {
    // The fixed seed repeats the same list of delays in each run, though the exact point of each
    // kill still depends on timing.
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayUs(200, 20000);
    int acknowledged = 0;
    for (int kill = 0; kill < 25; ++kill) {
        // The kill comes at a random moment after the round's first group,
        // however slow the machine is to start the child.
        const testsupport::KilledChild killed = testsupport::forkAndKill(
            [&](const std::function<void(int)>& report) {
                SettingsStore store;
                if (!store.open(dir_.string(), SettingsStore::Durability::Normal)) ::_exit(3);
                // Carries on from the last group in the file, so stars only grows over the rounds
                // and a drop can only mean a lost group.
                for (int i = store.getInteger("stars", 0) + 1;; ++i) {
                    {
                        SettingsStore::Group group(&store);
                        store.setInteger("stars", i);
                        store.setInteger("total", i * 3);
                        store.setInteger("unlocked", i + 1);
                        // A key whose name changes from group to group, cycling through 50 names,
                        // so a group touches varying rows as well as the three fixed ones.
                        store.setInteger("level" + std::to_string(i % 50), i);
                    }
                    // Reported only after the inner scope has closed and the group has ended. A
                    // report from inside it would claim values that had not landed.
                    report(i);
                }
            },
            [](int) { return true; }, delayUs(random));
        acknowledged = std::max(acknowledged, killed.lastReport);
        ASSERT_TRUE(killed.diedOfSignal) << "kill " << kill << ": the child ended first";

        SettingsStore store;
        ASSERT_TRUE(store.open(dir_.string()));
        const int stars = store.getInteger("stars", 0);
        // The file may be ahead of the reports, as a kill can fall between the end of a group and
        // its report. It must never be behind them.
        ASSERT_GE(stars, acknowledged) << "kill " << kill;
        ASSERT_EQ(store.getInteger("total", 0), stars * 3) << "kill " << kill;
        // The default 1 fits an empty store, where stars is 0 and unlocked would be 1.
        ASSERT_EQ(store.getInteger("unlocked", 1), stars + 1) << "kill " << kill;
        if (stars > 0) {
            ASSERT_EQ(store.getInteger("level" + std::to_string(stars % 50), -1), stars);
        }
        // Raises the floor to what was just read, including a group that landed unreported, so the
        // next kill may not undo it either.
        acknowledged = stars;
    }
    EXPECT_GT(acknowledged, 0);
}

// Ways a good file stops taking writes, each with the way it is lifted.
struct WriteFault {
    const char* name;
    // Sets the fault up on an existing store file (and the open store).
    std::function<void(const std::string& file, SettingsStore& store)> apply;
    // Lifts it again.
    std::function<void(const std::string& file, SettingsStore& store)> lift;
    // Whether it is there from the open (the store opens without writing).
    bool atOpen;
};

// Patches one byte in place: opening for both reading and writing keeps the rest of the file. Byte
// 18 of an SQLite header is the write version, and a value above 2 makes SQLite treat the file as
// read-only while still reading it.
void setWriteVersion(const std::string& file, char version) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(18);
    f.put(version);
}

// Holds the locking connection between apply and lift, whose lambdas capture nothing and so share
// no other state.
sqlite3* gLocker = nullptr;

std::vector<WriteFault> writeFaults() {
    return {
        {"HeaderRefusesWrites",
         [](const std::string& file, SettingsStore&) { setWriteVersion(file, 3); },
         [](const std::string& file, SettingsStore&) { setWriteVersion(file, 2); }, true},
        {"LockedByAnotherConnection",
         [](const std::string& file, SettingsStore&) {
             // An ASSERT in this lambda leaves only the lambda; the test body goes on and fails at
             // its own checks.
             ASSERT_EQ(sqlite3_open(file.c_str(), &gLocker), SQLITE_OK);
             // IMMEDIATE takes the write lock at once, without waiting for a first write, and it
             // is held until the COMMIT in lift.
             ASSERT_EQ(sqlite3_exec(gLocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
                       SQLITE_OK);
         },
         [](const std::string&, SettingsStore&) {
             sqlite3_exec(gLocker, "COMMIT", nullptr, nullptr, nullptr);
             sqlite3_close(gLocker);
             gLocker = nullptr;
         },
         false},
        {"DiskFull",
         [](const std::string&, SettingsStore& store) { store.limitFileSizeForTesting(1); },
         [](const std::string&, SettingsStore& store) { store.limitFileSizeForTesting(0); }, false},
    };
}

// Runs the same test body once per fault, with the folder handling of the plain fixture.
class SettingsStoreFaultTest : public SettingsStoreTest,
                               public ::testing::WithParamInterface<WriteFault> {};

TEST_P(SettingsStoreFaultTest, WritesStayInMemoryAndLandOnceTheFileTakesThemAgain) {
    const WriteFault& fault = GetParam();
    {
        SettingsStore store;
        ASSERT_TRUE(store.open(dir_.string()));
        // Saved and closed before the fault exists, so there is a good file with a known value to
        // read later.
        store.setInteger("m_iQianBi", 10);
    }
    SettingsStore store;
    testing::internal::CaptureStderr();
    if (fault.atOpen) {
        // Applied before the open, so the store meets the fault there: it must report false yet
        // still load the values.
        fault.apply(file(), store);
        EXPECT_FALSE(store.open(dir_.string()));
    } else {
        ASSERT_TRUE(store.open(dir_.string()));
        fault.apply(file(), store);
    }
    EXPECT_EQ(store.getInteger("m_iQianBi", 0), 10) << "the file's values are read";
    // Enough new keys to need new pages when the disk is full.
    std::map<std::string, int> written;
    for (int i = 0; i < 300; ++i)
        written["Mode1_Level" + std::to_string(i) + "_Score"] = 1000 + i;
    // The |= operator evaluates its right side even when anyFailed is already true, so all 300
    // writes are attempted. A || here would stop writing after the first failure.
    bool anyFailed = false;
    for (const auto& [key, value] : written)
        anyFailed |= !store.setInteger(key, value);
    EXPECT_TRUE(anyFailed);
    EXPECT_TRUE(store.isFailing());
    // The count follows changes into the failing state, not single writes, so a long fault does
    // not add up 300 failures.
    EXPECT_EQ(store.failureCount(), 1) << "one failure, however many writes fail";
    EXPECT_FALSE(store.lastError().empty());
    EXPECT_GT(store.pendingCount(), 0u);
    for (const auto& [key, value] : written)
        ASSERT_EQ(store.getInteger(key, -1), value) << key;
    // Must come before the lift: a failed retry has to keep the pending values, or the successful
    // one below would have nothing to save.
    EXPECT_FALSE(store.retryPending()) << "still failing";

    fault.lift(file(), store);
    // One retry has to bring over the whole backlog and end the failing state, with no new write
    // needed to set it off.
    EXPECT_TRUE(store.retryPending());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(file()), std::string::npos) << err;
    EXPECT_FALSE(store.isFailing());
    EXPECT_EQ(store.pendingCount(), 0u);
    EXPECT_FALSE(store.lastError().empty()) << "the reason stays for whoever reports it";
    // Closed so that the next store can learn the values only from the file.
    store.close();

    SettingsStore later;
    ASSERT_TRUE(later.open(dir_.string()));
    for (const auto& [key, value] : written)
        ASSERT_EQ(later.getInteger(key, -1), value) << key;
    EXPECT_EQ(later.getInteger("m_iQianBi", 0), 10);
}

// Names the cases after their faults. GoogleTest accepts only letters, digits and underscores
// here, which new fault names must respect.
INSTANTIATE_TEST_SUITE_P(Faults, SettingsStoreFaultTest, ::testing::ValuesIn(writeFaults()),
                         [](const auto& info) { return std::string(info.param.name); });

// A write-protected store (simulated, as file modes do not bind root) is
// read, never written, and leaves nothing behind that would keep a later,
// writable run from saving.
TEST_F(SettingsStoreTest, ReadOnlyRunLeavesNoSideFilesAndALaterRunSaves) {
    {
        SettingsStore store;
        ASSERT_TRUE(store.open(dir_.string()));
        store.setInteger("Mode1_Level", 7);
    }
    // The writable run must have cleaned up its own log file, or the check further down could not
    // tell which run left one behind.
    ASSERT_FALSE(fs::exists(file() + "-wal"));
    {
        testing::internal::CaptureStderr();
        SettingsStore store;
        EXPECT_FALSE(store.open(dir_.string(), SettingsStore::Durability::Full,
                                SettingsStore::Access::ReadOnly));
        EXPECT_EQ(store.getInteger("Mode1_Level", 1), 7);
        EXPECT_TRUE(store.isFailing());
        EXPECT_NE(store.lastError().find("read-only"), std::string::npos) << store.lastError();
        // False means not saved, yet the next line reads 8: memory takes the value while the file
        // keeps 7.
        EXPECT_FALSE(store.setInteger("Mode1_Level", 8));
        EXPECT_EQ(store.getInteger("Mode1_Level", 1), 8);
        EXPECT_FALSE(store.retryPending());
        store.close();
        testing::internal::GetCapturedStderr();
    }
    // These are the endings SQLite gives its log, shared memory and rollback journal files.
    for (const char* side : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(fs::exists(file() + side)) << side;
    EXPECT_TRUE(fs::exists(file()));
    SettingsStore store;
    ASSERT_TRUE(store.open(dir_.string()));
    EXPECT_EQ(store.getInteger("Mode1_Level", 1), 7) << "the read-only run wrote nothing";
    EXPECT_TRUE(store.setInteger("Mode1_Level", 9));
    EXPECT_FALSE(store.isFailing());
}

TEST(SettingsStoreInstance, DefaultsToAnInMemoryStore) {
    SettingsStore* fallback = SettingsStore::getInstance();
    ASSERT_NE(fallback, nullptr);
    {
        // Declared in an inner scope so that it is destroyed while installed. Its destructor has
        // to bring the fallback back, or getInstance would return a dangling pointer.
        SettingsStore mine;
        SettingsStore::setInstance(&mine);
        EXPECT_EQ(SettingsStore::getInstance(), &mine);
    }
    // A destroyed store never stays installed.
    EXPECT_EQ(SettingsStore::getInstance(), fallback);
}

} // namespace
