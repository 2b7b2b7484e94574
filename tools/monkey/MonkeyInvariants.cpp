/*
 * Tests a JSON dump of the game's state, and the live dialogs behind it, against fixed rules and
 * returns one line of text per breach. The dump and dialog checks are static and keep nothing
 * between calls, so their order doesn't matter. The progress check carries two timestamps from
 * call to call, which a restart clears. Absent fields take a default and are judged by it, but the
 * dump itself must be a JSON object, since value() throws on any other type.
 */
#include "tools/monkey/MonkeyInvariants.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/DialogLayer.h"
#include "record/GlobalData.h"

#include <set>
#include <string_view>

namespace orchard {

namespace {

// An integer field of a JSON object; fallback when absent or not a number.
long long intOf(const nlohmann::json& object, const char* key, long long fallback = 0) {
    // With the default fallback of 0, an absent field passes the below-zero checks but fails the
    // range check on unlockedLevels, which starts at 1. Fractions are cut off, so 2.9 reads as 2.
    if (!object.is_object()) return fallback;
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return fallback;
    return it->get<long long>();
}

// The strict size test demands at least one character between prefix and suffix and keeps the two
// from overlapping: "Mode1_Level12_Star" matches, "Mode1_Level_Star" does not. What stands between
// them is not checked to be a number.
bool isLevelStarKey(std::string_view key) {
    constexpr std::string_view prefix = "Mode1_Level", suffix = "_Star";
    return key.size() > prefix.size() + suffix.size() && key.substr(0, prefix.size()) == prefix &&
           key.substr(key.size() - suffix.size()) == suffix;
}

// A visible node is still hidden when an ancestor is invisible, so the whole parent chain is
// walked up to the root.
bool shownOnStage(const grove::Node* node) {
    if (!node->isRunning()) return false;
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

} // namespace

std::vector<std::string> MonkeyInvariants::checkDump(const nlohmann::json& dump) {
    std::vector<std::string> problems;
    // value() returns a copy; binding it to a const reference keeps that copy alive until the
    // function ends.
    const nlohmann::json& record = dump.value("record", nlohmann::json());
    if (!record.is_object()) {
        problems.push_back("the dump has no player record");
        // The checks below call record.value(), which throws on anything but an object, so the
        // function has to stop here.
        return problems;
    }

    if (const long long coins = intOf(record, "coins"); coins < 0)
        problems.push_back("coins are " + std::to_string(coins) + ", below 0");
    if (const auto& tools = record.value("toolNums", nlohmann::json()); tools.is_array())
        for (size_t i = 0; i < tools.size(); ++i)
            if (tools[i].is_number() && tools[i].get<long long>() < 0)
                problems.push_back("booster " + std::to_string(i) + " count is " +
                                   std::to_string(tools[i].get<long long>()) + ", below 0");

    const long long unlocked = intOf(record, "unlockedLevels");
    if (unlocked < 1 || unlocked > GlobalData::kMaxLevels)
        problems.push_back("unlocked levels are " + std::to_string(unlocked) + ", outside 1.." +
                           std::to_string(GlobalData::kMaxLevels));

    // The total counts each level's best once: the stored stars must add up to it.
    const nlohmann::json& store = dump.value("store", nlohmann::json());
    // Stays 0 when the dump has no store, in which case any total other than 0 is reported.
    long long levelStars = 0;
    if (store.is_object())
        for (const auto& [key, value] : store.items()) {
            if (!isLevelStarKey(key) || !value.is_number()) continue;
            const long long stars = value.get<long long>();
            if (stars < 0 || stars > 3)
                problems.push_back("\"" + key + "\" is " + std::to_string(stars) +
                                   ", outside 0..3");
            // An out-of-range value is added too, so one bad entry can show up twice: once by its
            // key and once in the total. Stars of 3, 2 and 1 need a total of 6.
            levelStars += stars;
        }
    if (const long long total = intOf(record, "totalStars"); total != levelStars)
        problems.push_back("total stars are " + std::to_string(total) +
                           " but the levels' stars add up to " + std::to_string(levelStars));

    const nlohmann::json& dialogs = dump.value("dialogs", nlohmann::json::array());
    // insert() reports false for a name already in the set, so a dialog listed three times gives
    // two lines.
    std::set<std::string> seen;
    for (const auto& d : dialogs)
        if (d.is_string() && !seen.insert(d.get<std::string>()).second)
            problems.push_back("dialog " + d.get<std::string>() + " is open twice");

    if (const nlohmann::json& board = dump.value("board", nlohmann::json()); board.is_object()) {
        if (const long long moves = intOf(board, "movesLeft"); moves < 0)
            problems.push_back("the board has " + std::to_string(moves) + " moves left");
        if (const long long score = intOf(board, "score"); score < 0)
            problems.push_back("the board's score is " + std::to_string(score));
    }
    return problems;
}

std::vector<std::string> MonkeyInvariants::checkDialogs(const nlohmann::json& dump,
                                                        const grove::Director& director) {
    std::vector<std::string> problems;
    std::vector<grove::DialogLayer*> open;
    // Without a running scene the list stays empty, and the dump must then list no dialogs either.
    if (grove::Scene* scene = director.getRunningScene())
        open = grove::DialogLayer::openDialogs(scene);

    const nlohmann::json& listed = dump.value("dialogs", nlohmann::json::array());
    std::vector<std::string> names;
    for (grove::DialogLayer* dialog : open)
        names.push_back(dialog->getClassName());
    // JSON arrays compare element by element, so the order must match as well as the names.
    if (listed != nlohmann::json(names))
        problems.push_back("the dump lists dialogs " + listed.dump() + " but the screen holds " +
                           nlohmann::json(names).dump());

    for (grove::DialogLayer* dialog : open)
        if (!shownOnStage(dialog))
            problems.push_back("dialog " + dialog->getClassName() +
                               " is listed but not shown on the stage");

    // A dialog swallows every touch: only the top-most one's buttons are
    // reachable. While it slides out, what its reward put on screen may be
    // reachable already.
    if (!open.empty() && !open.back()->isClosing()) {
        const std::string top = open.back()->getClassName();
        // The set folds buttons with the same owner and name into one line and sorts the output. A
        // button without an owner counts as a stranger too.
        std::set<std::string> strangers;
        for (const auto& b : dump.value("buttons", nlohmann::json::array())) {
            const std::string owner = b.value("owner", std::string());
            if (owner != top) strangers.insert(owner + "'s " + b.value("name", std::string("?")));
        }
        for (const std::string& s : strangers)
            problems.push_back(s + " is reachable over the top dialog " + top);
    }

    // Searches from the top down past dialogs that are closing: with A below a closing B, the
    // result is A. It stays null when every dialog is closing, and topDialog() must then be null
    // as well.
    grove::DialogLayer* topOpen = nullptr;
    for (auto it = open.rbegin(); it != open.rend() && !topOpen; ++it)
        if (!(*it)->isClosing()) topOpen = *it;
    // Compares pointers, not class names, so two dialogs of one class are still told apart.
    if (grove::DialogLayer::topDialog() != topOpen)
        problems.push_back("the back key would go to " +
                           std::string(grove::DialogLayer::topDialog()
                                           ? grove::DialogLayer::topDialog()->getClassName()
                                           : std::string("no dialog")) +
                           ", not to the top open dialog " +
                           (topOpen ? topOpen->getClassName() : std::string("(none)")));
    return problems;
}

std::vector<std::string> MonkeyInvariants::checkProgress(const nlohmann::json& dump) {
    std::vector<std::string> problems;
    const double t = dump.value("t", 0.0);
    // A negative time means no call has been made since construction or restart(). The first dump
    // starts both clocks, so a launch that begins without a screen gets the full allowance.
    if (lastSceneSec_ < 0) lastSceneSec_ = t;
    if (lastButtonSec_ < 0) lastButtonSec_ = t;
    if (dump.value("scene", nlohmann::json()).is_string()) lastSceneSec_ = t;
    if (!dump.value("buttons", nlohmann::json::array()).empty()) lastButtonSec_ = t;
    // With a screen last seen at 20 s, a dump at 35 s still passes and one at 35.5 s is reported
    // as 15 s, because the cast cuts the fraction. The report repeats on each call until a screen
    // is seen again.
    if (t - lastSceneSec_ > kMaxNoSceneSec)
        problems.push_back("no screen on view for " + std::to_string(int(t - lastSceneSec_)) +
                           " s");
    if (t - lastButtonSec_ > kMaxNoButtonSec)
        problems.push_back("no button to tap for " + std::to_string(int(t - lastButtonSec_)) +
                           " s");
    return problems;
}

// Needed whenever the dump's clock starts over: with old, larger times kept, the differences would
// turn negative and hide a stall.
void MonkeyInvariants::restart() {
    lastSceneSec_ = -1;
    lastButtonSec_ = -1;
}

} // namespace orchard
