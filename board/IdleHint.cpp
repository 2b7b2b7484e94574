#include "board/IdleHint.h"
#include "board/BoardProbe.h"

#include "board/PlayingGameScene.h"
#include "common/BoardTags.h"
#include "engine/actions/Actions.h"
#include "record/GlobalData.h"

using namespace grove;

bool IdleHint::mayCount(const PlayingGameScene& board) const {
    // Index 0 is the first level, whose tutorial shows the first chain itself.
    if (BoardProbe(board).currentLevel() == 0) return false;
    if (BoardProbe(board).tipPicture() || BoardProbe(board).tipFinger() ||
        BoardProbe(board).tipsLeft() > 0)
        return false;
    if (!GlobalData::instance()->getIdleHintFlag()) return false;
    return board.isTouchEnabled() && !board.fingerDown() && board.model().boardSettled() &&
           !board.model().boardBusy() && board.model().pendingFlights() == 0 &&
           !board.moveEndPending() && !board.model().gameOver() && !board.model().levelWon() &&
           BoardProbe(board).armedTool() == 0 && !BoardProbe(board).toolShade() &&
           !BoardProbe(board).fireKnife() && !board.isScheduled("Switch_Over_Fly");
}

bool IdleHint::stillInPlace(const PlayingGameScene& board) const {
    for (size_t i = 0; i < cells_.size(); ++i) {
        const CellRecord& rec = board.model().cell(cells_[i]);
        if (rec.state != 1 || rec.sprite != fruits_[i].get() || rec.kind != kinds_[i]) return false;
        if (fruits_[i]->getParent() != &board) return false;
    }
    return true;
}

void IdleHint::tick(PlayingGameScene& board, float dtSec) {
    if (!mayCount(board) || (!cells_.empty() && !stillInPlace(board))) {
        stop();
        return;
    }
    if (!cells_.empty()) return;
    idleSec_ += dtSec;
    // A little slack: frame times summed in float fall just short of the mark.
    if (idleSec_ + 1e-4f < kIdleSec) return;
    std::array<int, 3> chain{};
    if (board.model().findPossibleChain(&chain)) show(board, chain);
}

void IdleHint::show(PlayingGameScene& board, const std::array<int, 3>& chain) {
    for (int cell : chain) {
        Node* fruit = board.model().cell(cell).sprite;
        if (!fruit) {
            stop();
            return;
        }
        cells_.push_back(cell);
        fruits_.emplace_back(fruit);
        kinds_.push_back(board.model().cell(cell).kind);
        scales_.push_back(fruit->getScale());
        auto pulse = RepeatForever::create(Sequence::create(ScaleTo::create(kPulseSec, kPulseScale),
                                                            ScaleTo::create(kPulseSec, 1.0f)));
        pulse->setTag(tag(ActionTag::IdleHint));
        fruit->runAction(pulse);
    }
}

void IdleHint::touched() {
    stop();
}

void IdleHint::stop() {
    idleSec_ = 0;
    for (size_t i = 0; i < fruits_.size(); ++i) {
        Node* fruit = fruits_[i].get();
        // Only a pulse still running is undone: whatever replaced it owns the scale now.
        if (!fruit->getActionByTag(tag(ActionTag::IdleHint))) continue;
        fruit->stopActionByTag(tag(ActionTag::IdleHint));
        fruit->setScale(scales_[i]);
    }
    cells_.clear();
    fruits_.clear();
    kinds_.clear();
    scales_.clear();
}
