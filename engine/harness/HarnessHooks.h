#pragma once
// What the game hands the engine's harness so that script commands and the
// state dump can reach game screens without the engine knowing the game.
// Every hook may be empty; the harness then reports the command as
// unavailable (goto, chain) or leaves the keys out (dump).

#include "engine/core/Geometry.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace grove {

struct HarnessHooks {
    // `goto menu`, `goto map`, `goto level N` (arg is N, else -1). Replaces the
    // running scene at once. Returns false when the target is unknown.
    std::function<bool(const std::string& target, int arg)> gotoScreen;
    // Centre of a board cell in design points, for `chain`; nullopt when no
    // board is on screen or the cell does not exist.
    std::function<std::optional<Vec2>(int cell)> cellCentre;
    // Name of the screen on view (dump "scene"). Empty hook: the name of the
    // running scene's first named child.
    std::function<std::string()> sceneName;
    // `service NAME VALUE`: the desktop services' scripted answers (names and
    // values already checked by the script). Returns "" or what is wrong.
    // Empty hook: the answer is ignored.
    std::function<std::string(const std::string& name, const std::string& value)> serviceAnswer;
    // A key pressed in the window that the engine does not use itself, by the
    // character it types ("-", "+", "a"; the keypad's minus and plus and the
    // "=" key beside minus count as "-" and "+"). Returns whether the game
    // used it. Empty hook: such keys are ignored.
    std::function<bool(const std::string& key)> keyDown;
    // Each writer adds its keys (record, board, map, ...) to the dump object.
    std::vector<std::function<void(nlohmann::json& dump)>> dumpWriters;

    // A `goto NAME [N]` target chained onto gotoScreen: fn gets N (-1 when
    // absent) and returns false when it cannot go there. The newest target
    // is asked first, so a later target of the same name replaces an earlier.
    void addGotoTarget(const std::string& name, std::function<bool(int arg)> fn) {
        auto previous = std::move(gotoScreen);
        gotoScreen = [previous, name, fn](const std::string& target, int arg) {
            if (target == name) return fn(arg);
            return previous ? previous(target, arg) : false;
        };
    }
};

} // namespace grove
