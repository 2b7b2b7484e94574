#pragma once
// Kill tests: a forked child does some saving and reports each value it saw
// saved through a pipe; the parent kills it with SIGKILL at a chosen moment
// and collects every report that left the child before the kill. What the
// child reported must then be in the file. execAndKill does the same for a
// program (the game binary) whose output lines are its reports.

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

struct KilledChild {
    int lastReport = -1;       // the highest value reported; -1 for none
    bool diedOfSignal = false; // killed, rather than ended or crashed first
};

// SIGKILL to child, then waits for it: true when the kill ended it.
inline bool killAndReap(pid_t child) {
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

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
    result.diedOfSignal = killAndReap(child);
    return result;
}

// Runs argv[0] with argv, its standard output into a pipe; the parent hands
// each output line to killAfter until that holds (or the output ends), then
// kills it. lastReport: the number of the last line read (0 the first), -1
// for none.
inline KilledChild execAndKill(const std::vector<std::string>& argv,
                               const std::function<bool(const std::string& line)>& killAfter) {
    KilledChild result;
    int fds[2];
    if (argv.empty() || ::pipe(fds) != 0) return result;
    const pid_t child = ::fork();
    if (child < 0) return result;
    if (child == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    FILE* lines = ::fdopen(fds[0], "r");
    char* line = nullptr;
    size_t size = 0;
    while (lines && ::getline(&line, &size, lines) > 0) {
        ++result.lastReport;
        if (killAfter(line)) break;
    }
    result.diedOfSignal = killAndReap(child);
    std::free(line);
    if (lines)
        std::fclose(lines);
    else
        ::close(fds[0]);
    return result;
}

} // namespace testsupport
