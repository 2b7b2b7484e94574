#include "board/BoardModel.h"

BoardModel::BoardModel() {
    chain_.fill(-1);
    bombCountdown_.fill(-1);
    clearLines();
}

int BoardModel::chainLength() const {
    int n = 0;
    while (n < kCellCount && chain_[n] >= 0)
        ++n;
    return n;
}

void BoardModel::clearLines() {
    horizontalLines_.fill(-1);
    verticalLines_.fill(-1);
}

bool BoardModel::anyCubeLeft() const {
    for (const CellRecord& rec : cells_)
        if (rec.state == 1 && isAnyCube(rec.kind)) return true;
    return false;
}

bool BoardModel::isTargetKind(int kind) const {
    for (int i = 0; i + 1 < targetIntCount_ && i + 1 < static_cast<int>(targetList_.size()); i += 2)
        if (targetList_[i] == kind) return true;
    return false;
}

bool BoardModel::findPossibleChain(std::array<int, 3>* chain) const {
    auto sameKindNear = [this](int from, int kind, int skipA, int skipB) {
        const int r = rowOf(from), c = columnOf(from);
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                const int rr = r + dr, cc = c + dc;
                if (rr < 0 || rr >= kRows || cc < 0 || cc >= kColumns) continue;
                const int n = rr * 8 + cc;
                if (n == from || n == skipA || n == skipB) continue;
                if (cell(n).state == 1 && cell(n).kind == kind) return n;
            }
        }
        return -1;
    };
    for (int j = kCellCount - 1; j >= 0; --j) {
        if (cell(j).state != 1) continue;
        const int kind = cell(j).kind;
        if (!isFruit(kind)) continue;
        const int k = sameKindNear(j, kind, j, j);
        if (k < 0) continue;
        const int n = sameKindNear(k, kind, j, k);
        if (n < 0) continue;
        if (chain) *chain = {j, k, n};
        return true;
    }
    return false;
}
