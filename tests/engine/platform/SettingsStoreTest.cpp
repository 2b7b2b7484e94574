#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using grove::SettingsStore;
namespace fs = std::filesystem;

namespace {

class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("orchard-store-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
        store.setInteger("m_iQianBi", 250);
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
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        SettingsStore store;
        if (!store.open(dir_.string())) ::_exit(3);
        for (int i = 0;; ++i) {
            store.setInteger("key" + std::to_string(i % 500), i);
            if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(4);
        }
    }
    ::close(fds[1]);
    int last = -1;
    int value;
    while (last < 300 && ::read(fds[0], &value, sizeof value) == sizeof value)
        last = value;
    ::kill(child, SIGKILL);
    // Writes acknowledged before the kill landed are still in the pipe.
    while (::read(fds[0], &value, sizeof value) == sizeof value)
        last = value;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended with status " << status;
    ASSERT_GE(last, 300);

    SettingsStore store;
    ASSERT_TRUE(store.open(dir_.string()));
    for (int i = std::max(0, last - 499); i <= last; ++i)
        ASSERT_GE(store.getInteger("key" + std::to_string(i % 500), -1), i) << "write " << i;
}

TEST_F(SettingsStoreTest, CorruptFileIsMovedAsideKeptAndDefaultsUsed) {
    fs::create_directories(dir_);
    const std::string garbage(8192, '\x5a');
    std::ofstream(file(), std::ios::binary) << garbage;

    testing::internal::CaptureStderr();
    SettingsStore store;
    bool persistent = store.open(dir_.string());
    std::string err = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(persistent);
    EXPECT_EQ(store.getInteger("Mode1_Level", 1), 1);
    EXPECT_TRUE(store.all().empty());
    const std::string aside = store.setAsidePath();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(aside.rfind(file() + ".corrupt-", 0), 0u) << aside;
    std::ifstream in(aside, std::ios::binary);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), garbage);
    EXPECT_NE(err.find(file()), std::string::npos) << err;
    EXPECT_NE(err.find(aside), std::string::npos) << err;

    // The fresh file works and a second corrupt file does not overwrite the first.
    store.setInteger("Mode1_Level", 3);
    store.close();
    SettingsStore again;
    ASSERT_TRUE(again.open(dir_.string()));
    EXPECT_EQ(again.getInteger("Mode1_Level", 1), 3);
    again.close();
    std::ofstream(file(), std::ios::binary | std::ios::trunc) << "not a database either";
    testing::internal::CaptureStderr();
    SettingsStore third;
    third.open(dir_.string());
    testing::internal::GetCapturedStderr();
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
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(file(), fs::perms::owner_read);
    testing::internal::CaptureStderr();
    SettingsStore store;
    bool persistent = store.open(dir_.string());
    std::string err = testing::internal::GetCapturedStderr();
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_FALSE(persistent);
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
    EXPECT_FALSE(store.open((dir_ / "plainfile" / "sub").string()));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("plainfile"), std::string::npos);
    store.setInteger("k", 2);
    EXPECT_EQ(store.getInteger("k", 0), 2);
}

TEST(SettingsStoreInstance, DefaultsToAnInMemoryStore) {
    SettingsStore* fallback = SettingsStore::getInstance();
    ASSERT_NE(fallback, nullptr);
    {
        SettingsStore mine;
        SettingsStore::setInstance(&mine);
        EXPECT_EQ(SettingsStore::getInstance(), &mine);
    }
    // A destroyed store never stays installed.
    EXPECT_EQ(SettingsStore::getInstance(), fallback);
}

} // namespace
