#include "board/BoardHarness.h"
#include "board/BoardCursor.h"
#include "board/BoardProbe.h"
#include "common/ItemKind.h"

#include "board/PlayingGameScene.h"
#include "common/BoardTags.h"
#include "engine/core/Director.h"
#include "engine/render/ProgressTimer.h"
#include "level/BeginLevelLayer.h"
#include "level/ShowLevelTime.h"
#include "level/TargetShowLayer.h"
#include "record/GlobalData.h"

#include <algorithm>

using namespace grove;

namespace orchard {

namespace {

std::string itemName(const PlayingGameScene& board, int cell, const Node* item) {
    const CellRecord& rec = board.model().cell(cell);
    if (rec.state != 1) return "none";
    const int kind = rec.kind;
    if (isRedMonster(kind)) return "red";
    if (isSpreadingCube(kind)) return "cube";
    if (isDropBlock(kind)) return "drop";
    if (holdsItsCell(kind)) return "stone";
    if (isFruit(kind) && item) {
        if (board.isBee(item)) return "bee";
        if (item->getChildByTag(tag(ItemTag::BombNumber))) return "bomb";
        return "fruit";
    }
    return "none";
}

} // namespace

nlohmann::json boardDump(const PlayingGameScene& board) {
    nlohmann::json chain = nlohmann::json::array();
    for (int i = 0; i < PlayingGameScene::kCellCount && board.model().chainAt(i) >= 0; ++i)
        chain.push_back(board.model().chainAt(i));

    nlohmann::json targets = nlohmann::json::array();
    if (BoardProbe(board).levelData().targetType == 1) {
        // A score goal: kind 0 stands for the score.
        targets.push_back({{"kind", 0}, {"remaining", board.model().targetRemaining(0)}});
    } else {
        for (int i = 0; i < board.model().targetIntCount() / 2 && i < 4; ++i)
            targets.push_back({{"kind", board.model().targetList()[2 * i]},
                               {"remaining", board.model().targetRemaining(i)}});
    }

    nlohmann::json cells = nlohmann::json::array();
    for (int cell = 0; cell < PlayingGameScene::kCellCount; ++cell) {
        const CellRecord& rec = board.model().cell(cell);
        if (rec.state == -1) continue;
        const Node* item = rec.state == 1 ? board.itemOf(cell) : nullptr;
        nlohmann::json marks = nlohmann::json::array();
        if (item) {
            if (item->getChildByTag(tag(ItemTag::HorizontalMark))) marks.push_back("h");
            if (item->getChildByTag(tag(ItemTag::VerticalMark))) marks.push_back("v");
            if (item->getChildByTag(tag(ItemTag::Lock))) marks.push_back("lock");
            if (item->getChildByTag(tag(ItemTag::Cover))) marks.push_back("cover");
            if (item->getChildByTag(tag(ItemTag::HorizontalLight))) marks.push_back("light15");
            if (item->getChildByTag(tag(ItemTag::VerticalLight))) marks.push_back("light25");
        }
        if (std::find(chain.begin(), chain.end(), cell) != chain.end()) marks.push_back("chain");
        cells.push_back({{"cell", cell},
                         {"state", rec.state},
                         {"kind", rec.kind},
                         {"layer", rec.layer},
                         {"x", rec.x},
                         {"y", rec.y},
                         {"item", itemName(board, cell, item)},
                         {"marks", marks},
                         {"countdown", board.model().bombCountdown(cell)}});
    }

    nlohmann::json panel = nullptr;
    if (BoardProbe(board).statusPanel())
        panel = {{"score", BoardProbe(board).statusPanel()->getScoreTotal()},
                 {"movesLeft", BoardProbe(board).statusPanel()->getMovesLeft()},
                 {"energy", BoardProbe(board).statusPanel()->getEnergyCount()}};

    // The level's end: the continue tier, the out-of-moves re-check mark and
    // the score bar with its star marks (where they sit, reached or not).
    nlohmann::json starMarks = nlohmann::json::array();
    for (int i = 0; i < 3; ++i)
        starMarks.push_back({{"x", BoardProbe(board).starPositions()[i].x},
                             {"y", BoardProbe(board).starPositions()[i].y},
                             {"reached", i < board.model().starCount()}});
    const float scoreBar =
        BoardProbe(board).scoreBar() ? BoardProbe(board).scoreBar()->getPercentage() : 0.0f;

    // The keyboard cursor's cell (-1 while the board has none).
    int cursor = -1;
    for (const auto& child : board.getChildren())
        if (auto* c = dynamic_cast<const BoardCursor*>(child.get())) cursor = c->cell();

    return {{"level", BoardProbe(board).currentLevel()},
            {"cursor", cursor},
            {"score", board.model().score()},
            {"movesLeft", board.model().movesLeft()},
            {"starCount", board.model().starCount()},
            {"levelWon", static_cast<int>(board.model().levelWon())},
            {"gameOver", static_cast<int>(board.model().gameOver())},
            {"boardBusy", static_cast<int>(board.model().boardBusy())},
            {"boardSettled", static_cast<int>(board.model().boardSettled())},
            {"pendingFlights", board.model().pendingFlights()},
            {"spreadArmed", board.model().spreadArmed()},
            {"stoneCounts", board.model().stoneCounts()},
            {"dropCounts", board.model().dropCounts()},
            {"iceCount", board.model().iceCount()},
            {"groundCount", board.model().groundCount()},
            {"lineState", board.model().lineState()},
            // Line specials: both lists whole (-1 after the last entry), blasts this move.
            {"hLineList", board.model().horizontalLines()},
            {"vLineList", board.model().verticalLines()},
            {"lineBlastCount", board.model().lineBlastCount()},
            {"armedTool", BoardProbe(board).armedTool()},
            // Boosters and the tutorial: the board's copies of the counts, the tip shown.
            {"toolCounts", BoardProbe(board).toolCounts()},
            {"tipState", BoardProbe(board).tipState()},
            {"tipsLeft", BoardProbe(board).tipsLeft()},
            {"tipPicture", BoardProbe(board).tipPicture()
                               ? nlohmann::json(BoardProbe(board).tipPicture()->getName())
                               : nlohmann::json(nullptr)},
            {"chain", chain},
            // The cells of the idle hint pulsing now ([] when none).
            {"idleHint", board.idleHintState().cells()},
            {"chainKind", board.model().chainKind()},
            {"targetType", BoardProbe(board).levelData().targetType},
            {"targets", targets},
            {"energyKind", BoardProbe(board).levelData().energyKind},
            {"energyGoal", BoardProbe(board).levelData().energyGoal},
            {"levelKinds", board.model().levelKinds()},
            {"boardOffsetX", BoardProbe(board).boardOffsetX()},
            {"boardOffsetY", BoardProbe(board).boardOffsetY()},
            {"relifeTime", BoardProbe(board).continueTier()},
            {"moveOutRecheck", BoardProbe(board).moveOutRecheck()},
            {"scoreBar", scoreBar},
            {"starMarks", starMarks},
            {"panel", panel},
            {"cells", cells}};
}

void installBoardHooks(HarnessHooks& hooks) {
    // Chained: other targets fall through to the hook installed before.
    auto previous = std::move(hooks.gotoScreen);
    hooks.gotoScreen = [previous](const std::string& target, int level) {
        if (target != "level") return previous ? previous(target, level) : false;
        if (level < 0) return false;
        GlobalData* record = GlobalData::instance();
        const int before = record->getCurrentLevel();
        record->setCurrentLevel(level);
        auto scene = PlayingGameScene::scene();
        Director* director = Director::getInstance();
        if (!scene || !director) {
            // A level that is not there must not stay current for what follows.
            record->setCurrentLevel(before);
            return false;
        }
        director->replaceScene(scene.get(), 0);
        return true;
    };
    hooks.cellCentre = [](int cell) -> std::optional<Vec2> {
        PlayingGameScene* board = PlayingGameScene::running();
        if (!board || !PlayingGameScene::isCell(cell) || board->model().cell(cell).state == -1)
            return std::nullopt;
        return board->convertToWorldSpace(board->cellPosition(cell));
    };
    hooks.dumpWriters.push_back([](nlohmann::json& dump) {
        PlayingGameScene* board = PlayingGameScene::running();
        dump["board"] = board ? boardDump(*board) : nlohmann::json(nullptr);
    });
    // The intro dialogs over the board, while open.
    hooks.dumpWriters.push_back([](nlohmann::json& dump) {
        PlayingGameScene* board = PlayingGameScene::running();
        BeginLevelLayer* gift = nullptr;
        TargetShowLayer* intro = nullptr;
        if (board)
            for (const auto& child : board->getChildren()) {
                if (!gift) gift = dynamic_cast<BeginLevelLayer*>(child.get());
                if (!intro) intro = dynamic_cast<TargetShowLayer*>(child.get());
            }
        dump["BeginLevelLayer"] =
            gift ? nlohmann::json{{"gift", gift->getGift()}} : nlohmann::json(nullptr);
        dump["TargetShowLayer"] = intro ? nlohmann::json{{"startFlag", intro->getStartFlag()},
                                                         {"targetType", intro->getTargetType()},
                                                         {"targets", intro->getTargetCount()}}
                                        : nlohmann::json(nullptr);
    });
}

} // namespace orchard
