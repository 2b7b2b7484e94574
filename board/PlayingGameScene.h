#pragma once
// PlayingGameScene: the board screen. One full-screen layer shows a whole
// level: the items of its cells, the chain being drawn, the status panel and
// the booster bar. What the board holds (cells, kinds, floors, the chain,
// line lists, counters, targets, moves) is its BoardModel; the screen owns
// the nodes and the timers and hands events to its mechanics, some of which
// are collaborators of their own (BoardTutorial, ScoreBar, IdleHint,
// MoveEnds). A new one is built for every level played (replay and next
// level included) and is never reset in place.
//
// The board is 8 columns by 9 rows; cell index = row * 8 + column, row 0 at
// the top. The item of a cell is the child of this layer whose tag is the
// cell index. Play runs as timers of this layer (sampler 0.02 s, gravity pass
// 0.07 s, score/fairy tick 0.08 s, score bar 0.1 s, possible-move check 3 s)
// started by startPlay; the steps coordinate only through the model's flags
// (boardBusy, boardSettled, pendingFlights, gameOver), and each callback
// takes the board as it finds it. Tests and the harness read the screen's
// own state through BoardProbe.
//
// The members are split over several files by concern:
//   PlayingGameScene.cpp            life cycle, touch hooks, shared helpers
//   PlayingGameSceneSetup.cpp       reading the level and laying the board
//   PlayingGameSceneLineDrawing.cpp sampler, chain rules, segments, geometry
//   PlayingGameSceneResolution.cpp  bursts, scoring, fairies, end of a move
//   PlayingGameSceneGravity.cpp     gravity pass, refill, move check, reorder
//   PlayingGameSceneTargets.cpp     targets, icons, energy meter, score bar
//   PlayingGameSceneSpecials.cpp    line fruits, red circle, rockets, bombs
//   PlayingGameSceneObstacles.cpp   blocks, spreading cubes, ice, creatures
//   PlayingGameSceneLevelFlow.cpp   start of play, end of a level
//   PlayingGameSceneContinue.cpp    continue offers, hand-over to the result screen
//   PlayingGameSceneTools.cpp       booster bar and boosters in play
//   BoardTutorial.cpp               the tutorial tips (a collaborator of its own)
// Main thread only.

#include "board/BoardModel.h"
#include "board/BoardTutorial.h"
#include "board/IdleHint.h"
#include "board/MoveEnds.h"
#include "board/ScoreBar.h"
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
class Menu;
class MenuItemImage;
class ProgressTimer;
class Sprite;
} // namespace grove

class ShowLevelTime;

class PlayingGameScene : public grove::Layer {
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
    bool fingerDown() const { return touchPoint_.x > 0; }
    // An end-of-move step is still to come: a burst move's own or a short
    // release's.
    bool moveEndPending() const { return moveEnds_.pending() > 0 || isScheduled("SetStartDrop"); }

    // The board's state.
    const BoardModel& model() const { return model_; }
    BoardModel& model() { return model_; }

    // The idle hint (its cells for the harness).
    const IdleHint& idleHintState() const { return idleHint_; }

  private:
    friend class BoardProbe;
    friend struct BoardFixture;

    // --- the mechanics, run by the timers and the touch hooks ------------------
    using TouchFn = void (PlayingGameScene::*)(const grove::Touch* touch, void* event);
    void processTouches(const std::vector<grove::Touch>& touches, TouchFn handler, void* event);
    void touchBegan(const grove::Touch* touch, void* event);
    void touchMoved(const grove::Touch* touch, void* event);
    // Release: resolves the chain. touch may be null (a release with no finger).
    void touchEnded(const grove::Touch* touch, void* event);

    // --- set-up ---------------------------------------------------------------
    void clearCells();
    void clearLineLists();
    void layItems();

    // --- line drawing -----------------------------------------------------------
    void sampleFinger(float dtSec);
    bool addToChain(int cell);
    void drawSegment(int from, int to, int index);

    // --- resolution and scoring ---------------------------------------------------
    void burstChain();
    void burstItem(grove::Node* node);
    void fireChainLines(int a, int b);
    void scoreTick(float dtSec);
    // Lays the fairy lights the chain has reached (every third fruit from the
    // seventh on); a fruit that has its light already keeps it.
    void layFairyLights();
    void addFairyLight(int cell, int markerTag);
    // End-of-move step. Run while a finger is down (the next chain being
    // drawn), it ends without that chain's counts and leaves them to it.
    void finishMove(float dtSec);
    void endBoosterMove(float dtSec);
    void removeNode(grove::Node* node);
    void resetPosition(grove::Node* node);

    // --- gravity, refill, possible moves --------------------------------------------
    void gravityPass(float dtSec);
    void createNewFruit(int cell, int from);
    void dropItemInto(grove::Node* sprite, int cell, int unused);
    void landItem(grove::Node* node);
    int choosePortalColumn();
    void releaseRedMonster(int cell);
    void checkPossibleMoves(float dtSec);
    void reorderBoard();
    void redealFruit(grove::Node* fruit);
    void endReorder(float dtSec);

    // --- targets and progress ---------------------------------------------------------
    void layTargets();
    void buildScoreBar();
    void flyToTarget(grove::Node* node, int index);
    void flyCreatureToTarget(grove::Node* node, int cell, int index);
    void targetFlightArrived(grove::Node* node);
    void checkEnd(float dtSec);
    void recheckEnd(float dtSec);
    // An energy light reached the meter (board side of the energy meter).
    void energyLightArrived(grove::Node* light);

    // --- special fruits ------------------------------------------------------------------
    // Line blast from cell (dir 0 its row, 1 its column) with the waves drawn
    // at point; the cells burst 0.1 s apart from 0.1 s on.
    void fireLineBlast(grove::Vec2 point, int cell, int dir);
    // Rebuilds the dark preview of the drawn chain's lines and enlists the line
    // fruits found on them; called every score tick while the chain holds one.
    void previewLineBlasts(int state);
    // Target cell for a fairy or a rocket, or -1 when no cell qualifies.
    int lineFruitTarget();
    // Arrival of a marker node tagged 1100 + cell (horizontal) or 1200 + cell
    // (vertical): the cell's fruit becomes a line fruit. Removes the node.
    void markerArrived(grove::Node* fairy);
    // Fires the red circle at point: the cutter clears around it for 0.8 s,
    // then the end-of-move step runs again. size has no effect.
    void fireRedCircle(grove::Vec2 point, int size);
    // One beat of the rocket volley when called by its timer. Called
    // directly (dtSec 0) when the energy meter fills: sets the volley up,
    // three beats 1.7 s apart from 1.7 s on.
    void launchRocketVolley(float dtSec);
    // Shows countdown n on the bomb of cell (nothing when it is no bomb).
    void showBombCountdown(int cell, int n);
    // The bomb of cell explodes; unless the end is decided, the level is lost
    // (out-of-moves end 2 s later, fail type 0).
    void explodeBomb(int cell);
    // The steps of a blast: lo / hi are the stopping obstacles (-1 none).
    void burstAlongLine(grove::Vec2 point, int dir, int lo, int hi, int cell);
    // The item of cell bursts after n x 0.1 s.
    void burstCellLater(int cell, int n);
    // Nearest obstacle (kind below 0) from cell, cell included, in its row
    // (side 1 left, 2 right) or column (side 1 down, 2 up); -1 when none.
    int nearestObstacleInRow(int cell, int side);
    int nearestObstacleInColumn(int cell, int side);
    // Darkens cell as hit by a line of direction dir; a line fruit found
    // there joins the other list.
    void previewLineCell(int cell, int dir);
    // End of the red circle's cutter.
    void endRedCircle(float dtSec);
    // Launches one rocket of the volley toward lineFruitTarget().
    void launchRocket(float dtSec);
    // Arrival of a rocket (tag 1500 + cell): makes a bee fruit there or next
    // to it. Removes the rocket.
    void rocketArrived(grove::Node* rocket);

    // --- obstacles and creatures ------------------------------------------------------------
    // One hit on the block or spreading cube of cell; cells without one, a
    // block still showing its last hit's debris and unbreakable blocks ignore it.
    void hitObstacle(int cell);
    // End of a move: one spreading cube swallows one eligible fruit next to it.
    void spreadCube();
    // A continue: one eligible fruit anywhere becomes a spreading cube.
    void spreadCubeOnContinue();
    // End of a move on ground-and-ice boards: frees blue monsters whose ice is gone.
    void freeBlueMonsters();
    // A bee fruit burst at point: a bee flies to beeTarget's cell.
    // While it flies it counts in pendingFlights.
    void launchBee(grove::Vec2 point, int kind);
    // A bee's target cell, or -1 when none was found.
    int beeTarget();
    // A bee (board child 1600 + target) reached its target.
    void beeArrived(grove::Node* bee);
    void faceBeeLeft(grove::Node* bee);
    void faceBeeRight(grove::Node* bee);

    // --- level flow ----------------------------------------------------------------------------
    void showTargetIntro(float dtSec);
    void startPlay();
    void showFewMovesWarning(float dtSec);
    void showLevelComplete(float dtSec);
    void showOutOfMoves(float dtSec);
    // First arrival of the target intro: pops the target icons and counters.
    void popTargetIcons();
    // The bonus phase after a win with moves left, then the win hand-over.
    void startBonusPhase(float dtSec);
    void startBonusBursts(float dtSec);
    void bonusPhaseStep(float dtSec);
    void bonusFirework(float dtSec);
    void endLevelWon(float dtSec);

    // --- continue offers and the result hand-over --------------------------------------------
    // After a decided failure (gameOver 1, fail type set): opens the video or
    // the coin continue offer over the board, or ends the level.
    void offerContinue(float dtSec);
    // Ends the level as lost and opens the result screen.
    void endLevelLost(float dtSec);
    // An offer granted the continue: the grant of the fail type and tier,
    // bombs about to explode wound back to 5, and play resumes.
    void startContinue();
    // Saves the level score and opens the result screen over the board (on
    // the board's scene). The outcome (play chance, stars) is set before.
    void openResultScreen(float dtSec);
    // A dialog over the board closed: the board's timers and actions resume,
    // touch and the booster bar come back on; a decided end (gameOver) stays.
    void resumePlay();
    // A coin dialog closed: touch and the booster bar come back on.
    void resumeAfterCoinDialog();

    // --- boosters and pause ----------------------------------------------------------------------
    void buildBoosterBar();
    void boosterTapped(grove::Node* sender);
    void pausePlay(grove::Node* sender);
    // The booster branch of the sampler: the armed booster goes to item.
    void useArmedBooster(grove::Node* item);
    // Touch and the booster bar on or off together (start and end of play).
    void setBoosterBarEnabled(bool enabled);
    // The purchase dialog closed after a purchase: play resumes and three of
    // the bought booster (GlobalData::getBuyType) fly into its button.
    void resumeAfterPurchase();
    // The purchase dialog found the purse short: the coin shop opens over
    // the board (opener code 1) and play comes back when it closes.
    void openCoinShop();
    // The reward flight of count boosters into the button of booster (1..3).
    void flyBoostersIn(int booster, int count);
    // Centre of the booster's button in board space; (0, 0) for other numbers.
    grove::Vec2 boosterButtonPosition(int booster) const;
    // The reward flight of booster (1..3) has landed: the board copy becomes
    // 3 (the purchase has already saved the record's count).
    void boosterFlightArrived(int booster);

    // --- tutorial
    // ----------------------------------------------------------------------------------
    void showTip(int tip);

    // Fixed-grid position used for new items (not the cell record).
    grove::Vec2 gridPosition(int cell) const;
    // The level's energy fruit kind (first number of energyList, 0 when none).
    int energyKind() const { return model_.energyKind(); }
    bool isTargetKind(int kind) const { return model_.isTargetKind(kind); }
    // Number of chain entries before the first -1.
    int chainLength() const { return model_.chainLength(); }

    // --- helpers and state --------------------------------------------------

    // The armed booster's overlay and lights go; the pause button comes back.
    void removeArmedState();
    // The number of layers of kind laid on the board caps a target count of
    // that kind; -1: no cap.
    int targetCap(int kind) const;

    BoardModel model_;
    BoardTutorial tutorial_;
    // The screen's nodes (non-owning: the node tree owns them) and the state
    // of its mechanics that the board model does not hold.
    grove::Node* beginDialog_ = nullptr;
    int currentLevel_ = 0;
    int moveOutRecheck_ = 0;
    ShowLevelTime* statusPanel_ = nullptr;
    grove::Vec2 touchPoint_{0, 0};
    std::vector<int> lineData_;
    std::vector<int> scoreList_;
    std::array<grove::Vec2, 5> targetPositions_{};
    int gameMode_ = 1;
    grove::PlistValue levelBoards_;
    LevelData levelData_;
    grove::Menu* toolMenu_ = nullptr;
    grove::Node* fireKnife_ = nullptr;
    int keyColumn_ = -1;
    // Re-deals in a row after which the board still had no chain (cubes or
    // holes can keep any deal from making one).
    int fruitlessReorders_ = 0;
    grove::Node* redCircle_ = nullptr;
    grove::Node* redSpinner_ = nullptr;
    int targetBiasDivisor_ = 4;
    int userLanguage_ = 0;
    int boardOffsetX_ = 0;
    int boardOffsetY_ = 0;
    grove::Node* targetEffect_ = nullptr;
    grove::Node* energyMeterAnimation_ = nullptr;
    grove::MenuItemImage* pauseItem_ = nullptr;
    std::array<grove::MenuItemImage*, 3> toolItems_{};
    std::array<int, 3> toolCounts_{};
    grove::Node* toolShade_ = nullptr;
    int armedTool_ = 0;
    int continueTier_ = -1;

    // Targets and progress.
    ScoreBar scoreBar_;
    grove::ProgressTimer* energyBar_ = nullptr;
    // Last percentage the energy meter reported.
    int energyPercent_ = 0;
    // Rockets launched in the current volley (special fruits).
    int rocketsFired_ = 0;

    // A bursting fruit's fairy lights (15, 25) release their fairies. caneForm draws the
    // fairy as a plain picture (the cane-cover break).
    void releaseFairies(grove::Node* fruit, grove::Vec2 pos, bool caneForm);
    // Undoes one chain fruit (cut back or a released short chain).
    void undoChainFruit(grove::Node* fruit);
    // Reading the level definition into the fields; false with the error logged.
    bool readLevel();
    void chooseEnergy(bool present);

    // Ends of moves: each released chain that burst ends on its own timer.
    MoveEnds moveEnds_;
    void scheduleMoveEnd(float delaySec);
    void runMoveEnd(int id, float dtSec);
    // The end-of-move step itself, on the board's counters as they are.
    void endOfMoveStep(float dtSec);
    MoveEnds::Counters moveEndCounters() const;
    void setMoveEndCounters(const MoveEnds::Counters& counters);
    // A step that clears boardBusy is still to come: a move's end, the shared
    // end, the cutter's end or a booster's drop flag.
    bool busyClearPending() const;
    // The end of a line blast set off after every such step had run (a late
    // burst of a chained blast or of the cutter): lets the board refill.
    void lineBlastEnd(float dtSec);
    // The coin continue's boosters go to the record with its price (the
    // offer's paid hook); startContinue then only shows them.
    void saveContinueGrant();
    bool continueGrantSaved_ = false;
    // Obstacles: a fruit a spreading cube may swallow; turning one into a cube.
    bool canBeSwallowed(int cell) const;
    void swallowIntoCube(int cell, bool withHoney);
    // A bee's end without a strike or after it: the move is finished as after a booster.
    void endBeeFlight(grove::Node* bee);

    // Shows a possible chain to a player who has stopped touching the board.
    IdleHint idleHint_;
};
