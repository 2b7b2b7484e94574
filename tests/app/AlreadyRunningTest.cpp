// Two games on one data folder: the second is refused before it touches the
// store, and the first one's progress is all there afterwards.

#include "tests/engine/harness/GameBinary.h"
#include "tests/support/StoreFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// A headless game that reads its script from a pipe, so the test decides
// when it ends.
class RunningGame {
  public:
    explicit RunningGame(const std::string& dataDir) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            ::execl(ORCHARD_BUILD_DIR "/orchard", "orchard", "--headless", "--data",
                    dataDir.c_str(), "--script", "-", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        toGame_ = ::fdopen(in[1], "w");
        fromGame_ = ::fdopen(out[0], "r");
    }
    ~RunningGame() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            end();
        }
    }
    void send(const std::string& lines) {
        std::fputs(lines.c_str(), toGame_);
        std::fflush(toGame_);
    }
    // The next line the game prints ("" once it has ended).
    std::string readLine() {
        char buffer[1 << 16];
        std::string line;
        while (std::fgets(buffer, sizeof buffer, fromGame_)) {
            line += buffer;
            if (!line.empty() && line.back() == '\n') break;
        }
        return line;
    }
    // Closes the script and waits: the game's exit status.
    int end() {
        if (toGame_) std::fclose(toGame_);
        toGame_ = nullptr;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        if (fromGame_) std::fclose(fromGame_);
        fromGame_ = nullptr;
        ended_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
    FILE* toGame_ = nullptr;
    FILE* fromGame_ = nullptr;
    bool ended_ = false;
};

TEST(AlreadyRunning, ASecondGameOnTheFolderIsRefusedAndNothingIsLost) {
    harnesstest::TempDir dir;
    const std::string data = dir.file("data");
    const std::string store = data + "/settings.sqlite";
    RunningGame first(data);
    first.send("store Mode1_Level 5\nstore m_iQianBi 300\nframes 2\ndump\n");
    ASSERT_NE(first.readLine().find("\"frame\""), std::string::npos) << "the first game runs";

    // Its pre-launch `store` lines included: the second writes nothing.
    const harnesstest::RunResult second =
        harnesstest::runScript(dir, "store m_iQianBi 473100\nstore Mode1_Level 81\nwait 1\ndump\n");
    EXPECT_EQ(second.status, 4);
    EXPECT_NE(second.err.find("already running"), std::string::npos) << second.err;
    EXPECT_EQ(second.out, "") << "the second game never launched";
    EXPECT_EQ(testsupport::valueInStoreFile(store, "m_iQianBi"), 300);

    first.send("store m_iQianBi 301\nquit\n");
    EXPECT_EQ(first.end(), 0);
    EXPECT_EQ(testsupport::valueInStoreFile(store, "m_iQianBi"), 301);
    EXPECT_EQ(testsupport::valueInStoreFile(store, "Mode1_Level"), 5);

    // Once the first has ended the folder is free again.
    const harnesstest::RunResult later = harnesstest::runScript(dir, "wait 0.1\n");
    EXPECT_EQ(later.status, 0) << later.err;
}

} // namespace
