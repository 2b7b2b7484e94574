#pragma once
// Running the real game binary from tests, inside a TempDir of its own.

#include "tests/engine/harness/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>

namespace harnesstest {

struct RunResult {
    int status = -1;
    std::string out, err;
};

// videoDriver: SDL's video driver for the run ("" leaves the environment's).
inline RunResult runOrchard(const TempDir& dir, const std::string& args,
                            const std::string& videoDriver = "") {
    const std::string driver = videoDriver.empty() ? "" : "SDL_VIDEODRIVER=" + videoDriver + " ";
    std::string cmd = "cd '" + dir.path.string() + "' && " + driver +
                      "'" ORCHARD_BUILD_DIR "/orchard' " + args + " >'" + dir.file("out.txt") +
                      "' 2>'" + dir.file("err.txt") + "' </dev/null";
    int raw = std::system(cmd.c_str());
    RunResult run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = dir.read("out.txt");
    run.err = dir.read("err.txt");
    return run;
}

inline RunResult runScript(const TempDir& dir, const std::string& script) {
    std::string path = dir.write("test.script", script);
    return runOrchard(dir, "--headless --data '" + dir.file("data") + "' --script '" + path + "'");
}

} // namespace harnesstest
