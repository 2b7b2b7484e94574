#pragma once
// Kill tests: a forked child does some saving and reports each value it saw
// saved through a pipe; the parent kills it with SIGKILL at a chosen moment
// and collects every report that left the child before the kill. What the
// child reported must then be in the file.

#include <algorithm>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

struct KilledChild {
    int lastReport = -1;       // the highest value reported; -1 for none
    bool diedOfSignal = false; // killed, rather than ended or crashed first
};

// The child runs work(report) and then ends; report(value) sends a value to
// the parent (work itself _exits with 3 when it cannot start). The parent
// reads reports until killAfter(value) holds, waits delayUs more, then kills.
inline KilledChild forkAndKill(const std::function<void(const std::function<void(int)>&)>& work,
                               const std::function<bool(int)>& killAfter, int delayUs = 0) {
    KilledChild result;
    int fds[2];
    if (::pipe(fds) != 0) return result;
    const pid_t child = ::fork();
    if (child < 0) return result;
    if (child == 0) {
        ::close(fds[0]);
        work([&](int value) {
            if (::write(fds[1], &value, sizeof value) != sizeof value) ::_exit(4);
        });
        ::_exit(0);
    }
    ::close(fds[1]);
    int value;
    while (::read(fds[0], &value, sizeof value) == sizeof value) {
        result.lastReport = std::max(result.lastReport, value);
        if (killAfter(value)) break;
    }
    if (delayUs > 0) ::usleep(static_cast<useconds_t>(delayUs));
    ::kill(child, SIGKILL);
    // Reports sent before the kill landed are still in the pipe.
    while (::read(fds[0], &value, sizeof value) == sizeof value)
        result.lastReport = std::max(result.lastReport, value);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    result.diedOfSignal = WIFSIGNALED(status);
    return result;
}

} // namespace testsupport
