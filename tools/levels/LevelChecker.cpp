#include "tools/levels/LevelChecker.h"
#include "tools/levels/NearRepeatCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "board/LevelFile.h"
#include "board/LevelValidator.h"
#include "tools/levels/LevelCodes.h"

namespace {

using Problems = std::vector<LevelChecker::Problem>;

// Parses a list the strict way: every piece an optional '-' and digits. A
// trailing comma is harmless (it adds nothing in the game either); an empty
// piece or any other text is reported, since the game would read it as 0.
std::vector<int> strictList(const std::string& text, const std::string& key, int level,
                            Problems& problems) {
    std::vector<std::string> pieces;
    splitText(text, pieces, ',');
    std::vector<int> values;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto& piece = pieces[i];
        std::size_t start = !piece.empty() && piece[0] == '-' ? 1 : 0;
        const bool clean = piece.size() > start && piece.size() - start <= 9 &&
                           std::all_of(piece.begin() + static_cast<long>(start), piece.end(),
                                       [](char c) { return c >= '0' && c <= '9'; });
        if (!clean) {
            problems.push_back({level, "\"" + key + "\" number " + std::to_string(i + 1) +
                                           " is \"" + piece + "\", not an integer"});
        }
        values.push_back(levelTextToInt(piece));
    }
    return values;
}

// One board position as LineData describes it. The default, with exists false, stands for a cell
// that no tuple names, and hasItem is false for it whatever the codes are.
struct Cell {
    bool exists = false;
    int kind = 0;
    int layer = 0;
};

// An item is laid for every code but 0, 13, 14 and codes above 15; floors are
// laid only under cells with an item.
bool hasItem(const Cell& cell) {
    return cell.exists && cell.kind != 0 && cell.kind != 13 && cell.kind != 14 && cell.kind <= 15;
}

// The starting board, indexed by cell number: eight cells to a row, so row = cell / 8 and column =
// cell % 8.
struct Board {
    std::array<Cell, LevelCodes::kCells> cells{};
    std::vector<int> kinds; // fruit kinds dealt, in order of first appearance
    // Counts only cells that really get an item. The predicate is a plain function pointer, so a
    // lambda passed here cannot capture anything; checkTargets has its own countOf for tests on
    // the whole cell.
    int count(bool (*predicate)(int kind)) const {
        int n = 0;
        for (const auto& cell : cells)
            n += hasItem(cell) && predicate(cell.kind) ? 1 : 0;
        return n;
    }
    // Looks at the fruit kinds gathered from LineData, so it answers false for everything until
    // checkBoard has read the tuples.
    bool deals(int kind) const {
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    }
};

// True for the eight neighbours of a cell, diagonals included. Rows and columns are compared
// separately so that row ends do not touch: cells 7 and 8 follow each other but lie in columns 7
// and 0, so they are not adjacent.
bool adjacent(int a, int b) {
    const int dr = std::abs(a / 8 - b / 8);
    const int dc = std::abs(a % 8 - b % 8);
    return a != b && dr <= 1 && dc <= 1;
}

// Names a target code for the messages. 16 and 20 exist here only as targets: what they count lies
// in the cells' layer codes, not in their kinds.
std::string describeKind(int kind) {
    switch (kind) {
    case 15:
        return "red monsters (15)";
    case 16:
        return "blue monsters (16)";
    case 20:
        return "ice (20)";
    case -10:
        return "spreading cubes (-10)";
    default:
        return "kind " + std::to_string(kind);
    }
}

// One number is a score goal, two or more are (kind, count) pairs. Pass the scores as read: an
// empty list only switches off the comparison with the one-star score, and moves of 0 or less
// switch off the limits on points and fruits per move.
void checkTargets(const std::vector<int>& targets, const std::vector<int>& scores, int moves,
                  const Board& board, int level, Problems& problems) {
    const auto problem = [&](const std::string& message) { problems.push_back({level, message}); };
    if (targets.empty()) {
        problem("\"NumOfTarget\" is empty");
        return;
    }
    if (targets.size() == 1) {
        if (targets[0] <= 100) {
            // The limit is 300 points a move, so with 20 moves a goal of 6000 passes and 6001 is
            // reported. The branches are exclusive, so a score goal gets at most one message.
            problem("\"NumOfTarget\" " + std::to_string(targets[0]) +
                    " is neither a score goal (above 100) nor a (kind, count) pair");
        } else if (moves > 0 && targets[0] > 300 * moves) {
            problem("score goal " + std::to_string(targets[0]) + " in " + std::to_string(moves) +
                    " moves needs more than 300 points a move");
        } else if (!scores.empty() && targets[0] < scores[0]) {
            problem("score goal " + std::to_string(targets[0]) + " is below the one-star score " +
                    std::to_string(scores[0]) + ": the level could be won without a star");
        }
        return;
    }
    if (targets.size() % 2 != 0) problem("\"NumOfTarget\" ends with a kind that has no count");
    // Integer division drops a last kind without a count, so the loop below never reads past the
    // end of the list.
    const std::size_t pairs = targets.size() / 2;
    if (pairs > 3) {
        problem(std::to_string(pairs) + " targets: the panel shows at most three counters");
    }

    const auto countOf = [&](auto predicate) {
        int n = 0;
        for (const auto& cell : board.cells)
            n += hasItem(cell) && predicate(cell) ? 1 : 0;
        return n;
    };
    // The counts are nested: a -7 block is counted for the targets -5, -6 and -7, and a -3 block
    // for -1, -2 and -3. These totals become the caps; the switch below works out separately how
    // many can be collected where the two differ.
    const int stones = countOf([](const Cell& c) { return c.kind < -4 && c.kind != -10; });
    const int stones2 = countOf([](const Cell& c) { return c.kind < -5 && c.kind != -10; });
    const int stones3 = countOf([](const Cell& c) { return c.kind == -7; });
    const int drops = countOf([](const Cell& c) { return c.kind <= -1 && c.kind >= -4; });
    const int drops2 = countOf([](const Cell& c) { return c.kind <= -2 && c.kind >= -4; });
    const int drops3 = countOf([](const Cell& c) { return c.kind == -3; });
    const int cubes = countOf([](const Cell& c) { return c.kind == -10; });
    // Laid and breakable ice are kept apart because ice under an unbreakable block counts towards
    // the cap but can never be collected. With 10 layers laid, 2 of them under such blocks, a
    // target of 9 is within the cap but above the 8 that can break.
    int iceLaid = 0;
    int iceBreakable = 0;
    int ground = 0;
    int groundFreeable = 0;
    for (int i = 0; i < LevelCodes::kCells; ++i) {
        const auto& cell = board.cells[static_cast<std::size_t>(i)];
        if (!hasItem(cell)) continue;
        const int ice = LevelCodes::iceLayers(cell.layer);
        iceLaid += ice;
        if (!LevelCodes::isUnbreakable(cell.kind)) iceBreakable += ice;
        if (!LevelCodes::hasGround(cell.layer)) continue;
        ++ground;
        // Blue monsters come out only from rows 1-7, columns 1-6, once no
        // unbreakable ice is left around them.
        const int row = i / 8, column = i % 8;
        // This test also keeps the neighbour lookup below inside the array: from rows 1-7 and
        // columns 1-6, one step in any direction stays within cells 0 to 71.
        if (row < 1 || row > 7 || column < 1 || column > 6) continue;
        // The cell itself is part of the 3 x 3 block searched, so unbreakable ice on the ground
        // cell holds its monster back too.
        bool stuck = false;
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                const auto& around =
                    board.cells[static_cast<std::size_t>((row + dr) * 8 + column + dc)];
                if (hasItem(around) && LevelCodes::iceLayers(around.layer) > 0 &&
                    LevelCodes::isUnbreakable(around.kind))
                    stuck = true;
            }
        }
        if (!stuck) ++groundFreeable;
    }

    // A repeated kind is reported and then checked like the others, so its count also adds to
    // fruitPieces.
    std::set<int> seen;
    int fruitPieces = 0;
    for (std::size_t n = 0; n < pairs; ++n) {
        const int kind = targets[2 * n];
        const int count = targets[2 * n + 1];
        const std::string name =
            "target " + std::to_string(n + 1) + " (" + describeKind(kind) + ")";
        if (!seen.insert(kind).second) problem(name + " repeats an earlier target");
        if (count <= 0) problem(name + " has count " + std::to_string(count));
        // cap: what the game lowers the count to; meetable: what play can deliver.
        int cap = -1;
        // -1 means that no limit applies. A real limit of 0 is different: it makes any positive
        // count a problem.
        int meetable = -1;
        switch (kind) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
            if (!board.deals(kind)) problem(name + ": the board deals no fruit of that kind");
            // Adds up the fruits of all fruit targets for the moves check after the loop. A
            // negative count adds nothing, so it cannot hide too large a demand from another
            // target.
            fruitPieces += std::max(count, 0);
            break;
        case 7:
        case 8:
        case 9:
            problem(name + ": fruits of that kind never appear on a board");
            break;
        case 15: {
            if (board.count([](int k) { return k == 15; }) == 0)
                problem(name + ": the board has no red monster to start with");
            // A cell counts as a portal only when it has layer code 2 and holds an item, since no
            // floor is laid under an empty cell.
            bool respawn = false;
            for (int i = 21; i < LevelCodes::kCells; ++i) {
                const auto& cell = board.cells[static_cast<std::size_t>(i)];
                if (hasItem(cell) && cell.layer == 2) respawn = true;
            }
            if (!respawn) problem(name + ": no portal on cells 21-71 for later monsters");
            // The division rounds down: 20 moves allow 6 monsters, and 7 are reported. With no
            // moves the limit is 0.
            if (count > std::max(moves, 0) / 3)
                problem(name + ": " + std::to_string(count) + " monsters in " +
                        std::to_string(moves) + " moves is more than one every three moves");
            break;
        }
        case 16:
            cap = ground;
            meetable = groundFreeable;
            break;
        case 20:
            cap = iceLaid;
            meetable = iceBreakable;
            break;
        // Has no cap, so a count above the cubes laid at the start gets the "can be collected"
        // message.
        case -10:
            meetable = cubes;
            break;
        case -7:
            cap = board.count([](int k) { return k == -7; });
            meetable = stones3;
            break;
        case -6:
            cap = stones2;
            meetable = board.count([](int k) { return k == -6 || k == -7; });
            break;
        case -5:
            // The cap also takes in kinds below -7 other than -10, which the collectable count
            // leaves out. With one -5, one -7 and one -8 on the board the cap is 3 but only 2 can
            // be collected, so a count of 3 gets the second message below.
            cap = stones;
            meetable = board.count([](int k) { return k >= -7 && k <= -5; });
            break;
        case -3:
            cap = drops3;
            meetable = drops3;
            break;
        case -2:
            cap = drops2;
            meetable = board.count([](int k) { return k == -2 || k == -3; });
            break;
        // Works the same way with -4, which counts towards the cap but not towards what can be
        // collected.
        case -1:
            cap = drops;
            meetable = board.count([](int k) { return k >= -3 && k <= -1; });
            break;
        default:
            problem(name + " is not a target kind");
            // Continues the loop over the targets, not the switch, so an unknown kind gets no
            // message about limits.
            continue;
        }
        // The cap is tested first and a target gets only one of the two messages. With a cap of 5
        // and 3 collectable, a count of 6 is reported as above the cap, and 4 as more than can be
        // collected.
        if (cap >= 0 && count > cap) {
            problem(name + ": count " + std::to_string(count) + " is above the " +
                    std::to_string(cap) + " the board lays (the game lowers it)");
        } else if (meetable >= 0 && count > meetable) {
            problem(name + ": count " + std::to_string(count) + " but only " +
                    std::to_string(meetable) + " can be collected on this board");
        }
    }
    // With 20 moves the fruit targets together may ask for 80 fruits; 81 are reported. The sum is
    // taken over all targets because they share the same moves.
    if (moves > 0 && fruitPieces > 4 * moves) {
        problem("fruit targets need " + std::to_string(fruitPieces) + " fruits in " +
                std::to_string(moves) + " moves (more than four a move)");
    }
}

// Follows the column down from each red monster, one row (8 cells) at a time, until it meets a
// portal or a block that cannot move or break. The search starts one row below, so a portal under
// the monster itself does not count.
void checkRedMonsters(const Board& board, int level, Problems& problems) {
    for (int i = 0; i < LevelCodes::kCells; ++i) {
        if (!hasItem(board.cells[static_cast<std::size_t>(i)]) ||
            board.cells[static_cast<std::size_t>(i)].kind != 15)
            continue;
        bool portal = false;
        bool blocked = false;
        for (int below = i + 8; below < LevelCodes::kCells && !portal && !blocked; below += 8) {
            const auto& cell = board.cells[static_cast<std::size_t>(below)];
            // Gaps in the column do not end the search. The block test comes before the portal
            // test, so a portal floor under an unbreakable fixed block counts as blocked.
            if (!hasItem(cell)) continue;
            if (LevelCodes::isUnbreakable(cell.kind) && LevelCodes::isFixedBlock(cell.kind))
                blocked = true;
            else if (cell.layer == 2)
                portal = true;
        }
        if (blocked) {
            problems.push_back({level, "red monster on cell " + std::to_string(i) +
                                           " is held up by an unbreakable stone below it"});
        } else if (!portal) {
            problems.push_back({level, "red monster on cell " + std::to_string(i) +
                                           " has no portal below it in its column"});
        }
    }
}

// Checks the cells that each tip lists against the starting board. The first list must be a full
// chain that can be drawn at once; for the second and third only the first cell must hold a fruit.
void checkTips(const grove::PlistValue& dict, const Board& board, int level, Problems& problems) {
    const char* keys[] = {"Tips", "Tips2", "Tips3"};
    // Starts true because "Tips" has no list before it, which also means keys[t - 1] is never read
    // with t = 0.
    bool previous = true;
    for (int t = 0; t < 3; ++t) {
        const auto* value = dict.find(keys[t]);
        if (value == nullptr) {
            previous = false;
            continue;
        }
        const std::string key = keys[t];
        if (!previous) {
            problems.push_back({level, "\"" + key + "\" is given without \"" + keys[t - 1] +
                                           "\": its tip would show the wrong list"});
        }
        const auto cells = strictList(LevelFile::valueText(*value), key, level, problems);
        bool onBoard = true;
        for (const int cell : cells) {
            if (cell < 0 || cell >= LevelCodes::kCells ||
                !hasItem(board.cells[static_cast<std::size_t>(cell)])) {
                problems.push_back({level, "\"" + key + "\" names cell " + std::to_string(cell) +
                                               ", which holds nothing on this board"});
                onBoard = false;
            }
        }
        // kindAt indexes the board directly, so a list with a cell off the board must stop here. A
        // list of fewer than three cells gets no further checks either.
        if (!onBoard || cells.size() < 3) continue;
        const auto kindAt = [&](int cell) {
            return board.cells[static_cast<std::size_t>(cell)].kind;
        };
        if (t == 0) {
            // Locked fruits may be part of the chain: the burst only breaks the lock.
            const int kind = LevelCodes::fruitKind(kindAt(cells[0]));
            // Holds the cells already passed, since a chain may not use a cell twice. Cells 0, 1,
            // 9 of one kind form a chain; 0, 1, 0 fails on the repeat, and 0, 2, 3 fails because 0
            // and 2 do not touch.
            std::set<int> used;
            bool chain = kind > 0;
            for (std::size_t i = 0; i < cells.size() && chain; ++i) {
                chain = LevelCodes::fruitKind(kindAt(cells[i])) == kind &&
                        used.insert(cells[i]).second &&
                        (i == 0 || adjacent(cells[i - 1], cells[i]));
            }
            if (!chain) {
                problems.push_back({level, "\"Tips\" is not a chain of touching fruits of one "
                                           "kind on the starting board"});
            }
        } else if (LevelCodes::fruitKind(kindAt(cells[0])) == 0) {
            problems.push_back({level, "\"" + key + "\" starts on cell " +
                                           std::to_string(cells[0]) +
                                           ", which holds no fruit: the chain could never start"});
        }
    }
}

} // namespace

// Leaves the wording to the game's validator, so problems from both sources read alike in one
// list.
std::string LevelChecker::format(const Problem& problem) {
    return LevelValidator::format(problem);
}

std::vector<LevelChecker::Problem> LevelChecker::checkBoard(const grove::PlistValue& dict,
                                                            int level) {
    Problems problems;
    const auto problem = [&](const std::string& message) { problems.push_back({level, message}); };
    for (const auto& [key, value] : dict.asDict()) {
        if (!value.isString()) problem("\"" + key + "\" is not a text value");
    }
    // What the game itself refuses comes from the game's own checks.
    auto gameProblems = LevelValidator::checkBoard(dict, level);
    problems.insert(problems.end(), gameProblems.begin(), gameProblems.end());
    // The game lays the whole tuples and ignores a remainder; a design has none.
    if (const auto* value = dict.find("LineData");
        value != nullptr &&
        LevelFile::valueText(*value).size() <= LevelValidator::kMaxLineDataBytes) {
        std::vector<int> numbers;
        parseIntList(LevelFile::valueText(*value), numbers);
        if (numbers.size() % 5 != 0)
            problem("\"LineData\" has " + std::to_string(numbers.size()) +
                    " numbers, not whole (cell, x, y, kind, layer) tuples");
    }
    const auto list = [&](const char* key) {
        const auto* value = dict.find(key);
        if (value == nullptr) return std::vector<int>{};
        return strictList(LevelFile::valueText(*value), key, level, problems);
    };
    const auto single = [&](const char* key, int fallback) {
        const auto values = list(key);
        if (dict.find(key) == nullptr) return fallback;
        if (values.size() != 1) problem(std::string("\"") + key + "\" is not a single number");
        return values.empty() ? 0 : values[0];
    };

    const int moves = single("Moves", 0);
    if (dict.find("Moves") != nullptr && moves <= 0)
        problem("\"Moves\" is " + std::to_string(moves));
    single("Bomb", -1);
    single("FruitLock", 0);

    Board board;
    const auto lineData = list("LineData");
    if (dict.find("LineData") != nullptr) {
        for (std::size_t t = 0; t + 5 <= lineData.size(); t += 5) {
            const int cell = lineData[t], x = lineData[t + 1], y = lineData[t + 2];
            const int kind = lineData[t + 3], layer = lineData[t + 4];
            const std::string at = "\"LineData\" tuple " + std::to_string(t / 5 + 1) + " (cell " +
                                   std::to_string(cell) + ")";
            // Cells off the board and repeats are reported by the game's checks.
            if (cell < 0 || cell >= LevelCodes::kCells) continue;
            auto& slot = board.cells[static_cast<std::size_t>(cell)];
            if (x != LevelCodes::gridX(cell) || y != LevelCodes::gridY(cell)) {
                problem(at + ": position (" + std::to_string(x) + ", " + std::to_string(y) +
                        ") is off the grid, expected (" + std::to_string(LevelCodes::gridX(cell)) +
                        ", " + std::to_string(LevelCodes::gridY(cell)) + ")");
            }
            if (!LevelCodes::isKnownKind(kind))
                problem(at + ": unknown kind code " + std::to_string(kind));
            if (!LevelCodes::isKnownLayer(layer))
                problem(at + ": unknown layer code " + std::to_string(layer));
            slot.exists = true;
            slot.kind = kind;
            slot.layer = layer;
            if (!hasItem(slot) && layer != 0)
                problem(at + ": a floor under a cell that stays empty is never laid");
            if (hasItem(slot) && LevelCodes::isUnbreakable(kind) &&
                LevelCodes::iceLayers(layer) > 0)
                problem(at + ": ice under an unbreakable block can never break");
            if (layer == 2 && LevelCodes::fruitKind(kind) == 0)
                problem(at + ": a portal must hold a fruit at the start");
            const int fruit = LevelCodes::fruitKind(kind);
            if (fruit > 0 && !board.deals(fruit)) board.kinds.push_back(fruit);
        }
        if (lineData.size() >= 5 && board.kinds.empty()) problem("the board deals no fruit");
    }
    checkRedMonsters(board, level, problems);

    const auto scores = list("Scores");
    if (dict.find("Scores") != nullptr) {
        if (scores.size() < 3) {
            problem("\"Scores\" has " + std::to_string(scores.size()) + " numbers, needs three");
        } else if (scores[0] <= 0 || scores[1] <= scores[0] || scores[2] <= scores[1]) {
            problem("\"Scores\" " + std::to_string(scores[0]) + ", " + std::to_string(scores[1]) +
                    ", " + std::to_string(scores[2]) + " are not three rising positive scores");
        }
    }
    if (dict.find("NumOfTarget") != nullptr) {
        checkTargets(list("NumOfTarget"), scores, moves, board, level, problems);
    }
    if (dict.find("NumOfEnergy") != nullptr) {
        const auto energy = list("NumOfEnergy");
        if (energy.size() != 2) {
            problem("\"NumOfEnergy\" has " + std::to_string(energy.size()) +
                    " numbers, needs (kind, count)");
        }
        if (!energy.empty() && !board.deals(energy[0]))
            problem("energy kind " + std::to_string(energy[0]) + " is not dealt on this board");
        if (energy.size() >= 2 && energy[1] <= 0)
            problem("energy count " + std::to_string(energy[1]) + " is not positive");
    }
    checkTips(dict, board, level, problems);
    return problems;
}

std::vector<LevelChecker::Problem> LevelChecker::checkLevels(const grove::PlistValue& root,
                                                             int expectLevels) {
    Problems problems;
    const auto* list = root.isDict() ? root.find("LevelDataList") : nullptr;
    if (list == nullptr || !list->isArray()) {
        problems.push_back({0, "the file has no \"LevelDataList\" array"});
        return problems;
    }
    const auto& levels = list->asArray();
    if (expectLevels > 0 && static_cast<int>(levels.size()) != expectLevels) {
        problems.push_back({0, "the file holds " + std::to_string(levels.size()) + " levels, " +
                                   std::to_string(expectLevels) + " expected"});
    }
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int level = static_cast<int>(i) + 1;
        const auto& entry = levels[i];
        if (!entry.isArray() || entry.asArray().empty() || !entry.asArray().front().isDict()) {
            problems.push_back({level, "the entry holds no board dictionary"});
            continue;
        }
        auto found = checkBoard(entry.asArray().front(), level);
        problems.insert(problems.end(), found.begin(), found.end());
    }
    const auto repeats = NearRepeatCheck::find(root);
    problems.insert(problems.end(), repeats.begin(), repeats.end());
    return problems;
}

// Each page is a text of x,y pairs, one for each level button. Too few buttons are a problem but
// extra ones are not, unlike the exact count in checkLevels.
std::vector<LevelChecker::Problem> LevelChecker::checkMap(const grove::PlistValue& root,
                                                          int expectLevels) {
    Problems problems;
    const auto* list = root.isDict() ? root.find("PositionList") : nullptr;
    if (list == nullptr || !list->isArray()) {
        problems.push_back({0, "the file has no \"PositionList\" array"});
        return problems;
    }
    int total = 0;
    const auto& pages = list->asArray();
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const std::string page = "page " + std::to_string(p + 1) + ": ";
        if (!pages[p].isString()) {
            problems.push_back({0, page + "not a text value"});
            continue;
        }
        // strictList does not know the page, so its problems are collected here first and then
        // added with the page in front.
        Problems pieces;
        const auto numbers = strictList(pages[p].asString(), "PositionList", 0, pieces);
        for (auto& piece : pieces)
            problems.push_back({0, page + piece.message});
        if (numbers.size() % 2 != 0) problems.push_back({0, page + "ends with an x that has no y"});
        const std::size_t count = numbers.size() / 2;
        for (std::size_t k = 0; k < count; ++k) {
            const int x = numbers[2 * k], y = numbers[2 * k + 1];
            // total holds the buttons of the pages before this one: after a first page with 10
            // buttons, the second button of page two (k = 1) is level 12.
            const int level = total + static_cast<int>(k) + 1;
            // The map claims touches only inside 20 < x < 460, 130 < y < 720.
            if (x <= 50 || x >= 430 || y <= 160 || y >= 620) {
                // Centres from 51 to 429 in x and from 161 to 619 in y pass. That leaves 30 to the
                // edge of the touch area on three sides and 100 at the high end of y.
                problems.push_back({level, page + "button at (" + std::to_string(x) + ", " +
                                               std::to_string(y) + ") is off the touch area"});
            }
            // Compares with the earlier buttons of the same page, so each pair is tested once and
            // buttons on different pages never clash.
            for (std::size_t j = 0; j < k; ++j) {
                const double dx = x - numbers[2 * j], dy = y - numbers[2 * j + 1];
                // Centres exactly 70 apart pass. Buttons at (100, 200) and (140, 250) are about 64
                // apart and are reported. The squares are taken in double, where large coordinates
                // cannot overflow an int.
                if (std::sqrt(dx * dx + dy * dy) < 70) {
                    problems.push_back(
                        {level, page + "button overlaps the button of level " +
                                    std::to_string(total + static_cast<int>(j) + 1)});
                }
            }
        }
        // Added only after the page is done, because the level numbers above count from the total
        // before it.
        total += static_cast<int>(count);
    }
    if (expectLevels > 0 && total < expectLevels) {
        problems.push_back({0, "the pages place " + std::to_string(total) + " buttons, " +
                                   std::to_string(expectLevels) + " expected"});
    }
    return problems;
}
