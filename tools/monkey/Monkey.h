#pragma once
// Monkey: a seeded random player of the whole game in the headless harness.
// It launches the game as `orchard --headless` does and plays events chosen
// from what is on screen: taps on the dump's reachable buttons, random taps
// and drags, chains through touching fruits of one kind and random chains on
// the board, the back key, waits, date changes, scripted service answers and
// jumps to screens. After every event it checks MonkeyInvariants.
//
// Every event is one or more harness script lines, parsed and executed
// exactly as a script is, and written (flushed) to a script file as it runs,
// so a crash too leaves its replay behind. When the game asks to exit, the
// monkey launches it again on the same data folder (a new script file), as a
// player would; the replay runs the scripts one after another. The monkey's
// own choices and the game's random numbers both come from the seed, so a
// seed and an event count always play the same game.
//
// Files in outDir: monkey-seed<S>-<L>.script per launch, monkey-seed<S>.sh
// (runs them with the game binary on a fresh data folder) and the data folder
// monkey-seed<S>-data. After a clean run they are removed unless keepFiles
// (which also keeps the last state as monkey-seed<S>-last.json).

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

namespace orchard {

struct MonkeyOptions {
    long seed = 1;
    long long events = 1000;
    std::string outDir = ".";
    // Keep the scripts and data folder after a clean run too.
    bool keepFiles = false;
    // Content folder; empty: the build's generated content.
    std::string contentDir;
    // A progress line every this many events (0: none).
    long long progressEvery = 0;
    // Deep play: mostly chains the board's rules allow (the playtest bot's
    // choice), on to the next level from the result screen, jumps to the
    // furthest open level; the random events stay in between.
    bool deep = false;
    // Print the seed and the replay when the process dies of a signal or a
    // sanitizer report (installs process-wide handlers: for the tool only).
    bool noteOnCrash = false;
};

struct MonkeyResult {
    bool ok = true;
    long long eventsRun = 0;
    int launches = 0;
    // What broke and where (empty after a clean run).
    std::string failure;
    // The replay: one script per launch, and the shell script running them.
    std::vector<std::string> scripts;
    std::string replayShell;
    // The state after the last event.
    nlohmann::json lastDump;
    // What the run reached: screens and dialogs seen, levels won (a level's
    // stars stored for the first time) and the most levels open.
    std::set<std::string> screensSeen, dialogsSeen;
    int levelsWon = 0;
    int mostUnlocked = 0;
    // The highest level (as shown) a board was seen for, and the items and
    // marks other than plain fruits met on boards.
    int deepestLevel = 0;
    std::set<std::string> mechanicsSeen;
};

class Monkey {
  public:
    explicit Monkey(MonkeyOptions options);
    // Plays the events; log gets the start line, progress and the verdict
    // (with the seed and the replay command on a failure). Throws nothing.
    MonkeyResult run(std::ostream& log);

  private:
    MonkeyOptions options_;
};

} // namespace orchard
