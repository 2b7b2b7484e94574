#pragma once
// MonkeyInvariants: the rules the monkey checks after every event. Each check
// returns every rule that is broken, one line each naming the value and what
// it should be; an empty list means the state is sound.
//
// checkDump looks at one state dump alone: the purse and booster counts are
// never negative, 1..400 levels are open, the star total is the sum of the
// stored level stars and no dialog is listed twice. checkDialogs holds the
// dump's "dialogs" against the running scene's tree: each one listed is in
// the tree, on the stage and shown, the top one that is not closing is the
// dialog the back key goes to, and while the top-most dialog is open (not
// sliding out) every reachable button belongs to it. checkProgress keeps time between calls
// and reports a game that stays without a screen, or without any button to
// tap, for far longer than any animation runs.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace grove {
class Director;
}

namespace orchard {

class MonkeyInvariants {
  public:
    // Longest stretches of game time tolerated without a named screen and
    // without a reachable button.
    static constexpr double kMaxNoSceneSec = 15;
    static constexpr double kMaxNoButtonSec = 600;

    static std::vector<std::string> checkDump(const nlohmann::json& dump);
    // director: the one the dump was taken from, before any further frame.
    static std::vector<std::string> checkDialogs(const nlohmann::json& dump,
                                                 const grove::Director& director);
    // Call after every event with its dump (needs "t", "scene", "buttons").
    std::vector<std::string> checkProgress(const nlohmann::json& dump);
    // Forget the times seen (a new launch).
    void restart();

  private:
    double lastSceneSec_ = -1;
    double lastButtonSec_ = -1;
};

} // namespace orchard
