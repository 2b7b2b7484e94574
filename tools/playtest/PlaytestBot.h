#pragma once
// PlaytestBot: plays one level through the real board headless, as a player
// would with the mouse, and writes down every command it gave so that the run
// replays exactly as a harness script.
//
// A run launches the game as `orchard --headless` does (the same hooks and
// services, a fresh settings store), declines the pre-level gift and the
// video offer, opens the level and waits for play to start. Then, each time
// the board comes to rest, it takes a snapshot, lets ChainPicker choose a
// chain and draws it with the harness's `chain` command (finger down on the
// first cell's centre, through the others, up). Of the boosters it uses the
// hammer (lollipop) alone, and only where it closes a target at no cost of a
// move: while a fruit target has exactly one fruit left, it arms the hammer
// and strikes the first fruit of that kind (the bar must show the hammer
// open, and the record must hold one). The rainbow bomb and the rearrange stay
// unused: no rule as plain as that says when they beat the next chain. A
// continue offer is taken as a player with the means would: the video offer
// while the run still has a video ready (RunOptions::videos), the coin offer
// while the purse can pay its price; otherwise it is closed with its close
// button (the default: no videos, no coins, every continue declined). The
// run's starting boosters and coins are written into the settings store
// before the launch, as the harness's `store` lines (with boosters, also the
// level as reached: the bar opens its boosters by the levels unlocked). The run ends when the
// result screen opens, or as stuck when the game time runs out or no chain
// is found for a long while.
//
// Every step goes through grove::Script (parsed lines executed on the
// runner), so script() is exactly what was done: `orchard --script` on it
// (with --levels when the run used its own level file) plays the same game,
// and its final dump shows the same score and outcome.
//
// One run at a time per process (the harness owns the process's director).

#include "tools/playtest/ChainPicker.h"

#include <string>

namespace playtest {

struct RunOptions {
    // Level file to play; empty: the shipped one.
    std::string levelsFile;
    // Content folder; empty: the one found beside the binary.
    std::string contentDir;
    Policy policy = Policy::Target;
    // Of each booster the record holds at the start ("TOOLNUM_1".."TOOLNUM_3").
    int boosters = 0;
    // Coins in the purse at the start ("m_iQianBi").
    int coins = 0;
    // Video continues the run may watch (the service has a video ready until
    // they are spent).
    int videos = 0;
    // Game time after which a run that has not ended counts as stuck.
    double maxGameSec = 1200;
};

struct RunResult {
    int level = 0; // zero-based index
    long seed = 0;
    bool won = false;
    int score = 0;
    int stars = 0;
    // Moves left when the level was won (before the bonus phase spends them);
    // on a loss, what was left at the end.
    int movesLeft = 0;
    // Chains that burst (each used one move).
    int movesUsed = 0;
    // Why it ended: "won", "moves" (out of moves), "bomb" (a timer bomb
    // exploded), "cubes" (the spreading cubes are gone), "stuck", "error".
    std::string outcome;
    // What went wrong for "error" (the level cannot be opened, a command failed).
    std::string error;
    // The harness script of the run, a comment header first.
    std::string script;
};

class PlaytestBot {
  public:
    // Plays level (zero-based) with seed. Never throws.
    static RunResult play(int level, long seed, const RunOptions& options);
};

} // namespace playtest
