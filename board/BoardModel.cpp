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
