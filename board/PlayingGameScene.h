#pragma once
// PlayingGameScene: the board screen. One full-screen layer shows a whole
// level: the items of its cells, the chain being drawn, the status panel and
// the booster bar. What the board holds (cells, kinds, floors, the chain,
// line lists, counters, targets, moves) is its BoardModel. The screen owns
// the nodes and the timers and hands events to its mechanics, each a
// collaborator with its own state and a narrow Host interface that this
// screen implements (the layer, the status panel, the few steps one
// mechanic asks of another):
//   LineDrawing      sampler, chain rules, the chain's pictures, red circle
//   ChainResolution  bursts, scoring, fairies, the ends of moves
//   Specials         line blasts and preview, markers, cutter, rockets, bombs
//   GravityRefill    gravity pass, refill, portals, move check, reorder
//   Obstacles        blocks, spreading cubes, blue monsters, bees
//   TargetsAndEnd    targets, icons, energy meter, the end check
//   Boosters         booster bar, pause button, boosters in play
//   LevelFlow        target intro, start of play, banners, bonus phase
//   ContinueOffers   continue offers, hand-over to the result screen
// and BoardTutorial, ScoreBar and IdleHint. A new screen is built for every
// level played (replay and next level included) and is never reset in place.
//
// The board is 8 columns by 9 rows; cell index = row * 8 + column, row 0 at
// the top. The item of a cell is the child of this layer whose tag is the
// cell index. Play runs as timers of this layer (sampler 0.02 s, gravity pass
// 0.07 s, score/fairy tick 0.08 s, score bar 0.1 s, possible-move check 3 s)
// started when the intro closes; the mechanics' timers are this layer's too,
// so they stop with it. The steps coordinate only through the model's flags
// (boardBusy, boardSettled, pendingFlights, gameOver), and each callback
// takes the board as it finds it. Tests and the harness read the screen's
// own state through BoardProbe.
//
// PlayingGameScene.cpp holds the life cycle, the touch handlers and what the
// screen lends its mechanics; PlayingGameSceneSetup.cpp reads the level and
// lays the board. Main thread only.

#include "board/BoardModel.h"
#include "board/BoardTutorial.h"
#include "board/Boosters.h"
#include "board/ChainResolution.h"
#include "board/ContinueOffers.h"
#include "board/GravityRefill.h"
#include "board/IdleHint.h"
#include "board/LevelFlow.h"
#include "board/LineDrawing.h"
#include "board/Obstacles.h"
#include "board/ScoreBar.h"
#include "board/Specials.h"
#include "board/TargetsAndEnd.h"
#include "engine/core/Geometry.h"
#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/platform/Plist.h"
#include "record/LevelData.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace grove {
class Sprite;
} // namespace grove

class ShowLevelTime;

class PlayingGameScene : public grove::Layer,
                         private TargetsAndEnd::Host,
                         private Boosters::Host,
                         private Obstacles::Host,
                         private ContinueOffers::Host,
                         private LevelFlow::Host,
                         private GravityRefill::Host,
                         private Specials::Host,
                         private LineDrawing::Host,
                         private ChainResolution::Host {
  public:
    static constexpr int kCellCount = BoardModel::kCellCount;
    static constexpr int kColumns = BoardModel::kColumns;
    static constexpr int kRows = BoardModel::kRows;
    // Tag of the board screen in its scene.
    static constexpr int kSceneTag = 1;

    // A new scene holding a new board for the player record's current level.
    // nullptr when the level cannot be read (the error is logged): the caller
    // stays where it is.
    static grove::RefPtr<grove::Scene> scene();
    // The board screen of the running scene, or nullptr.
    static PlayingGameScene* running();
    // The icon of a target kind, shared by the status area and the target
    // intro (locked fruits 7 to 9 show the fruit under the lock); null for a
    // kind that is no target.
    static grove::RefPtr<grove::Sprite> targetIconFor(int kind);

    PlayingGameScene();
    ~PlayingGameScene() override;

    // Builds the level and starts the intro. False when the level file or
    // the level cannot be read; nothing is scheduled then.
    bool init();
    void onEnter() override;
    void onExit() override;
    // The back key (Escape on a desktop) pauses, as a tap on the pause button
    // would, and only while that button would take the tap.
    void onBackKey() override;

    // --- touch hooks --------------------------------------------------------
    void onTouchesBegan(const std::vector<grove::Touch>& touches) override;
    void onTouchesMoved(const std::vector<grove::Touch>& touches) override;
    void onTouchesEnded(const std::vector<grove::Touch>& touches) override;
    // --- what the board shows --------------------------------------------------
    static int rowOf(int cell) { return BoardModel::rowOf(cell); }
    static int columnOf(int cell) { return BoardModel::columnOf(cell); }
    static bool isCell(int cell) { return BoardModel::isCell(cell); }
    // The item node of a cell (board child tagged with the cell), or null.
    grove::Node* itemOf(int cell) const;
    grove::Vec2 cellPosition(int cell) const;
    bool isBee(const grove::Node* node) const;
    bool fingerDown() const override { return lineDrawing_.fingerDown(); }
    // An end-of-move step is still to come: a burst move's own or a short
    // release's.
    bool moveEndPending() const override {
        return resolution_.pendingMoveEnds() > 0 || isScheduled("SetStartDrop");
    }

    // The board's state.
    const BoardModel& model() const { return model_; }
    BoardModel& model() { return model_; }

    // The idle hint (its cells for the harness).
    const IdleHint& idleHintState() const { return idleHint_; }

  private:
    friend class BoardProbe;
    friend struct BoardFixture;

    // --- the touch handlers: the finger point to LineDrawing, the release to
    // ChainResolution ----------------------------------------------------------
    using TouchFn = void (PlayingGameScene::*)(const grove::Touch* touch, void* event);
    void processTouches(const std::vector<grove::Touch>& touches, TouchFn handler, void* event);
    void touchBegan(const grove::Touch* touch, void* event);
    void touchMoved(const grove::Touch* touch, void* event);
    // Release: resolves the chain. touch may be null (a release with no finger).
    void touchEnded(const grove::Touch* touch, void* event);

    // --- set-up ---------------------------------------------------------------
    // Reading the level definition into the fields; false with the error logged.
    bool readLevel();
    void chooseEnergy(bool present);
    void clearCells();
    void clearLineLists();
    void layItems();
    void buildScoreBar();

    // --- the timers of play ------------------------------------------------------
    // Sampler, refill, score tick, score bar, move check and idle hint.
    void startPlayTimers() override;

    // --- the resume hooks of the dialogs over the board -------------------------
    // A dialog over the board closed: the board's timers and actions resume,
    // touch and the booster bar come back on, gameOver is cleared.
    void resumePlay() override;
    // A coin dialog closed: touch and the booster bar come back on.
    void resumeAfterCoinDialog() override;

    // --- what the screen lends its mechanics (their Host interfaces) -------------
    grove::Layer& stage() override { return *this; }
    ShowLevelTime* statusPanel() override { return statusPanel_; }
    const BoardTutorial& tutorial() const override { return tutorial_; }
    void showTip(int tip) override;
    bool tipAllowsChainAt(int cell) override;
    int currentLevel() const override { return currentLevel_; }
    int userLanguage() const override { return userLanguage_; }
    int boardOffsetX() const override { return boardOffsetX_; }
    int boardOffsetY() const override { return boardOffsetY_; }
    void releaseFinger() override { touchEnded(nullptr, nullptr); }
    void stopIdleHint() override { idleHint_.stop(); }
    // Handed on to the mechanic that does it.
    void sampleFinger(float dtSec) override { lineDrawing_.sampleFinger(dtSec); }
    void setTouchPoint(grove::Vec2 point) override { lineDrawing_.setTouchPoint(point); }
    float redCircleScale() const override;
    void burstItem(grove::Node* node) override { resolution_.burstItem(node); }
    void finishMove(float dtSec) override { resolution_.finishMove(dtSec); }
    void endBoosterMove(float dtSec) override { resolution_.endBoosterMove(dtSec); }
    void gravityPass(float dtSec) override { gravity_.gravityPass(dtSec); }
    void reorderBoard() override { gravity_.reorderBoard(); }
    void redMonsterLanded() override;
    int lineFruitTarget() override { return specials_.lineFruitTarget(); }
    void markerArrived(grove::Node* fairy) override { specials_.markerArrived(fairy); }
    void showBombCountdown(int cell, int n) override { specials_.showBombCountdown(cell, n); }
    void startCutter(grove::Vec2 at) override { specials_.startCutter(at); }
    void endRedCircle(float dtSec) override { specials_.endRedCircle(dtSec); }
    void energyMeterFull() override { specials_.launchRocketVolley(0); }
    void disableBoosterMenu() override { boosters_.setMenuEnabled(false); }
    void announceLevelComplete() override { levelFlow_.showLevelComplete(); }
    void warnFewMoves() override { levelFlow_.showFewMovesWarning(); }
    void announceOutOfMoves() override { levelFlow_.showOutOfMoves(); }
    void offerContinue(float dtSec) override { continueOffers_.offerContinue(dtSec); }

    BoardModel model_;
    BoardTutorial tutorial_;
    // The level as read and the screen's own nodes (non-owning: the node
    // tree owns them).
    grove::Node* beginDialog_ = nullptr;
    int currentLevel_ = 0;
    ShowLevelTime* statusPanel_ = nullptr;
    std::vector<int> lineData_;
    std::vector<int> scoreList_;
    int gameMode_ = 1;
    grove::PlistValue levelBoards_;
    LevelData levelData_;
    int userLanguage_ = 0;
    int boardOffsetX_ = 0;
    int boardOffsetY_ = 0;

    // The mechanics, each holding references to the model and to those it
    // hands work to (declared after them).
    ScoreBar scoreBar_;
    TargetsAndEnd targets_{model_, levelData_, *this};
    Boosters boosters_{model_, *this};
    Obstacles obstacles_{model_, levelData_, targets_, *this};
    ContinueOffers continueOffers_{model_, targets_, boosters_, obstacles_, *this};
    LevelFlow levelFlow_{model_, boosters_, scoreBar_, continueOffers_, *this};
    Specials specials_{model_, obstacles_, targets_, continueOffers_, *this};
    LineDrawing lineDrawing_{model_, boosters_, specials_, *this};
    ChainResolution resolution_{model_,    levelData_,   targets_,  obstacles_,
                                specials_, lineDrawing_, boosters_, *this};
    GravityRefill gravity_{model_, levelData_, targets_, boosters_, levelFlow_, *this};
    // Shows a possible chain to a player who has stopped touching the board.
    IdleHint idleHint_;
};
