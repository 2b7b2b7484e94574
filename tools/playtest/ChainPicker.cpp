#include "tools/playtest/ChainPicker.h"

#include "board/BoardHarness.h"
#include "board/BoardProbe.h"
#include "board/ChainRules.h"
#include "board/PlayingGameScene.h"
#include "common/ItemKind.h"

#include <algorithm>
#include <bitset>
#include <tuple>

namespace playtest {

namespace {

// BoardSnapshot::cells has 72 entries and is indexed by loops up to this count, so the count must
// not exceed 72.
constexpr int kCells = PlayingGameScene::kCellCount;

bool onIce(int floor) {
    return floor == 1 || floor == 3 || floor == 5 || floor == 6;
}
bool onGround(int floor) {
    return floor == 5 || floor == 6;
}

// The cells a burst on cell damages: the four orthogonal neighbours.
template <class Fn> void forOrthogonal(int cell, Fn fn) {
    // The edge guards stop a step from wrapping: without them, the left neighbour of a cell in
    // column 0 would be the last cell of the row above.
    const int r = PlayingGameScene::rowOf(cell), c = PlayingGameScene::columnOf(cell);
    if (c > 0) fn(cell - 1);
    if (c < PlayingGameScene::kColumns - 1) fn(cell + 1);
    if (r > 0) fn(cell - PlayingGameScene::kColumns);
    if (r < PlayingGameScene::kRows - 1) fn(cell + PlayingGameScene::kColumns);
}

// target is capped by what each target still needs, while targetKind is the uncapped number of
// matching fruits and matters to Greedy alone.
struct Score {
    int bomb = 0;
    int target = 0;
    int length = 0;
    int specials = 0;
    int targetKind = 0;
};

// Compared as tuples, larger is better.
auto keyOf(const Score& s, Policy policy) {
    // Both returns must have the same tuple type for the deduced return type, hence the two
    // padding zeros.
    if (policy == Policy::Greedy) return std::make_tuple(s.length, s.targetKind, 0, 0);
    return std::make_tuple(s.bomb, s.target, s.length, s.specials);
}

Score evaluate(const BoardSnapshot& b, const std::vector<int>& path) {
    Score s;
    s.length = static_cast<int>(path.size());
    std::bitset<kCells> neighbours;
    for (int cell : path) {
        const auto& c = b.cells[cell];
        if (c.item == "bomb" && c.countdown >= 0 && c.countdown <= 3) ++s.bomb;
        if (c.lineMark || c.item == "bee") ++s.specials;
        forOrthogonal(cell, [&](int n) { neighbours.set(n); });
    }
    for (int cell : path)
        neighbours.reset(cell);

    for (const auto& [kind, remaining] : b.openTargets) {
        int count = 0;
        if (isChainKind(kind)) {
            for (int cell : path) {
                const auto& c = b.cells[cell];
                if (c.chainKind == kind && c.item == "fruit") ++count;
            }
            s.targetKind += count;
        } else if (isIce(kind) || isBlueMonster(kind)) {
            for (int cell : path)
                if (isIce(kind) ? onIce(b.cells[cell].floor) : onGround(b.cells[cell].floor))
                    ++count;
        } else if (isRedMonster(kind)) {
            // Fruits taken out under a red monster let it fall toward its portal.
            for (int m = 0; m < kCells; ++m) {
                if (!isRedMonster(b.cells[m].kind)) continue;
                for (int cell : path)
                    if (PlayingGameScene::columnOf(cell) == PlayingGameScene::columnOf(m) &&
                        cell > m)
                        ++count;
            }
        } else {
            for (int n = 0; n < kCells; ++n) {
                if (!neighbours.test(n) || !b.cells[n].exists) continue;
                const int k = b.cells[n].kind;
                if ((isBreakableDropBlock(kind) && isBreakableDropBlock(k)) ||
                    (isBreakableStoneBlock(kind) && isBreakableStoneBlock(k)) ||
                    (isSpreadingCube(kind) && isSpreadingCube(k)))
                    ++count;
            }
        }
        s.target += std::min(count, remaining);
    }
    return s;
}

// A draw from 0 to n - 1 (n > 0) that is the same on every platform (the
// standard distributions are not).
int drawBelow(std::mt19937& rng, int n) {
    return static_cast<int>(rng() % static_cast<unsigned>(n));
}

// One random walk: a random cell that starts a chain, then a random touching
// cell of its kind not yet in the walk, until there is none.
std::vector<int> randomWalk(const BoardSnapshot& board, std::mt19937& rng) {
    std::vector<int> starts;
    for (int cell = 0; cell < kCells; ++cell)
        if (board.cells[cell].chainKind != 0 &&
            (board.requiredStart < 0 || cell == board.requiredStart))
            starts.push_back(cell);
    if (starts.empty()) return {};
    std::vector<int> walk{starts[drawBelow(rng, static_cast<int>(starts.size()))]};
    const int kind = board.cells[walk[0]].chainKind;
    std::bitset<kCells> used;
    used.set(walk[0]);
    for (;;) {
        std::vector<int> next;
        for (int n = 0; n < kCells; ++n)
            if (!used.test(n) && board.cells[n].chainKind == kind &&
                ChainRules::touches(walk.back(), n))
                next.push_back(n);
        if (next.empty()) return walk;
        walk.push_back(next[drawBelow(rng, static_cast<int>(next.size()))]);
        used.set(walk.back());
    }
}

// The longest of three walks that reach three cells; when none does, three
// more, for a bounded number of rounds.
std::vector<int> noviceChain(const BoardSnapshot& board, std::mt19937& rng) {
    for (int round = 0; round < ChainPicker::kNoviceRounds; ++round) {
        std::vector<int> best;
        for (int w = 0; w < ChainPicker::kNoviceWalks; ++w) {
            std::vector<int> walk = randomWalk(board, rng);
            if (walk.size() > best.size()) best = std::move(walk);
        }
        if (best.size() >= 3) return best;
        if (best.empty()) break;
    }
    return {};
}

struct Search {
    const BoardSnapshot& board;
    Policy policy;
    std::vector<int> path;
    std::bitset<kCells> used;
    int steps = 0;
    std::vector<int> best;
    Score bestScore;
    bool haveBest = false;

    void consider() {
        const Score s = evaluate(board, path);
        // The strict comparison keeps the first of equal chains, which makes the result
        // repeatable: lower start cells and lower next cells win ties.
        if (!haveBest || keyOf(s, policy) > keyOf(bestScore, policy)) {
            best = path;
            bestScore = s;
            haveBest = true;
        }
    }

    // Expects path to hold at least the start cell and used to mark exactly the cells in path.
    // Both are restored after each branch, so siblings start from the same state.
    void walk(int kind) {
        if (path.size() >= 3) consider();
        if (static_cast<int>(path.size()) >= ChainPicker::kMaxLength) return;
        const int last = path.back();
        for (int n = 0; n < kCells; ++n) {
            // The budget is shared by all branches of one start, so once it reaches 0 the whole
            // recursion unwinds. On a large field the result is therefore the best chain found,
            // not necessarily the best there is.
            if (steps <= 0) return;
            if (used.test(n) || board.cells[n].chainKind != kind) continue;
            if (!ChainRules::touches(last, n)) continue;
            --steps;
            path.push_back(n);
            used.set(n);
            walk(kind);
            used.reset(n);
            path.pop_back();
        }
    }
};

} // namespace

std::optional<Policy> policyFromName(const std::string& name) {
    if (name == "greedy") return Policy::Greedy;
    if (name == "target") return Policy::Target;
    if (name == "novice") return Policy::Novice;
    return std::nullopt;
}

const char* policyName(Policy policy) {
    switch (policy) {
    case Policy::Greedy:
        return "greedy";
    case Policy::Novice:
        return "novice";
    case Policy::Target:
        break;
    }
    return "target";
}

BoardSnapshot BoardSnapshot::of(const PlayingGameScene& board) {
    BoardSnapshot s;
    // The dump names items and marks as the harness reports them.
    const nlohmann::json dump = orchard::boardDump(board);
    for (const auto& c : dump["cells"]) {
        const int cell = c["cell"].get<int>();
        if (!PlayingGameScene::isCell(cell)) continue;
        Cell& out = s.cells[cell];
        out.exists = c["state"].get<int>() != -1;
        out.kind = c["kind"].get<int>();
        out.floor = c["layer"].get<int>();
        out.item = c["item"].get<std::string>();
        for (const auto& mark : c["marks"])
            if (mark == "h" || mark == "v")
                out.lineMark = true;
            else if (mark == "lock" || mark == "cover")
                out.shielded = true;
        out.countdown = out.item == "bomb" ? c["countdown"].get<int>() : -1;
        out.chainKind = c["state"].get<int>() == 1 ? ChainRules::chainKindAt(board, cell) : 0;
    }
    s.scoreGoal = BoardProbe(board).levelData().targetType == 1;
    if (!s.scoreGoal)
        for (int i = 0; i + 1 < board.model().targetIntCount() &&
                        i + 1 < static_cast<int>(board.model().targetList().size()) && i / 2 < 5;
             i += 2)
            if (board.model().targetRemaining(i / 2) > 0)
                s.openTargets.emplace_back(board.model().targetList()[i],
                                           board.model().targetRemaining(i / 2));
    if (BoardProbe(board).tipFinger()) {
        // The finger of a tip only lets a chain start on the tip's first cell.
        const int t = BoardProbe(board).tipsTotal() - BoardProbe(board).tipsLeft();
        const std::vector<int>& tips = t == 1   ? BoardProbe(board).tipList()
                                       : t == 2 ? BoardProbe(board).tipList2()
                                                : BoardProbe(board).tipList3();
        if (!tips.empty()) {
            s.requiredStart = tips[0];
            s.tipChain = tips;
        }
    }
    return s;
}

bool ChainPicker::isLegal(const BoardSnapshot& board, const std::vector<int>& chain) {
    if (chain.size() < 3) return false;
    std::bitset<kCells> used;
    const int kind = PlayingGameScene::isCell(chain[0]) ? board.cells[chain[0]].chainKind : 0;
    if (kind == 0) return false;
    for (size_t i = 0; i < chain.size(); ++i) {
        const int cell = chain[i];
        // isCell must come first, because bitset::test throws on an index out of range. The used
        // test rejects a chain that returns to an earlier cell.
        if (!PlayingGameScene::isCell(cell) || used.test(cell)) return false;
        if (board.cells[cell].chainKind != kind) return false;
        if (i > 0 && !ChainRules::touches(chain[i - 1], cell)) return false;
        used.set(cell);
    }
    return true;
}

std::vector<int> ChainPicker::pick(const BoardSnapshot& board, Policy policy) {
    std::mt19937 rng(1);
    return pick(board, policy, rng);
}

std::vector<int> ChainPicker::pick(const BoardSnapshot& board, Policy policy, std::mt19937& rng) {
    // Every player follows a tip's finger.
    if (board.requiredStart >= 0 && isLegal(board, board.tipChain)) return board.tipChain;
    if (policy == Policy::Novice) return noviceChain(board, rng);
    Search search{board, policy, {}, {}, 0, {}, {}, false};
    for (int start = 0; start < kCells; ++start) {
        const int kind = board.cells[start].chainKind;
        if (kind == 0) continue;
        if (board.requiredStart >= 0 && start != board.requiredStart) continue;
        search.steps = kStepsPerStart;
        search.path.assign(1, start);
        search.used.reset();
        search.used.set(start);
        search.walk(kind);
    }
    return search.best;
}

} // namespace playtest
