#pragma once
// BoardProbe: a read-only view of the board screen's own nodes and the state
// its mechanics keep beside the board model, for the harness dump, tests and
// tools. What the board holds (cells, chain, counters, targets) is read from
// PlayingGameScene::model() instead. A probe reads the screen as it is now; it
// keeps a reference, so it lives no longer than the screen. Main thread only.

#include "board/PlayingGameScene.h"

class BoardProbe {
  public:
    explicit BoardProbe(const PlayingGameScene& board) : board_(board) {}

    // The level as it was read.
    int currentLevel() const { return board_.currentLevel_; }
    const LevelData& levelData() const { return board_.levelData_; }
    const std::vector<int>& lineData() const { return board_.lineData_; }
    const std::vector<int>& scoreList() const { return board_.scoreList_; }
    const grove::PlistValue& levelBoards() const { return board_.levelBoards_; }
    int userLanguage() const { return board_.userLanguage_; }
    int boardOffsetX() const { return board_.boardOffsetX_; }
    int boardOffsetY() const { return board_.boardOffsetY_; }

    // The screen's nodes (null when not shown).
    grove::Node* beginDialog() const { return board_.beginDialog_; }
    ShowLevelTime* statusPanel() const { return board_.statusPanel_; }
    grove::Menu* toolMenu() const { return board_.boosters_.menu(); }
    grove::MenuItemImage* pauseItem() const { return board_.boosters_.pauseItem(); }
    const std::array<grove::MenuItemImage*, 3>& toolItems() const {
        return board_.boosters_.buttons();
    }
    grove::Node* toolShade() const { return board_.boosters_.shade(); }
    grove::Node* fireKnife() const { return board_.specials_.cutter(); }
    grove::Node* redCircle() const { return board_.lineDrawing_.redCircle(); }
    grove::Node* redSpinner() const { return board_.lineDrawing_.redSpinner(); }
    grove::Node* tipFinger() const { return board_.tutorial_.finger(); }
    grove::Node* tipPicture() const { return board_.tutorial_.picture(); }
    grove::Node* targetEffect() const { return board_.targets_.targetEffect(); }
    grove::Node* energyMeterAnimation() const { return board_.targets_.energyMeterAnimation(); }
    grove::ProgressTimer* scoreBar() const { return board_.scoreBar_.bar(); }
    grove::ProgressTimer* energyBar() const { return board_.targets_.energyBar(); }

    // Where the finger is (0, 0 when none), in board space.
    grove::Vec2 touchPoint() const { return board_.lineDrawing_.touchPoint(); }
    // Centres of the target counters and of the score bar's stars.
    const std::array<grove::Vec2, 5>& targetPositions() const {
        return board_.targets_.targetPositions();
    }
    const std::array<grove::Vec2, 3>& starPositions() const {
        return board_.scoreBar_.starPositions();
    }
    float scoreBarScale() const { return board_.scoreBar_.scale(); }
    int energyPercent() const { return board_.targets_.energyPercent(); }

    // Boosters: the board's copy of the counts (booster n at index n - 1) and the
    // armed one (0 none).
    const std::array<int, 3>& toolCounts() const { return board_.boosters_.counts(); }
    int armedTool() const { return board_.boosters_.armed(); }

    // Tutorial tips.
    const std::vector<int>& tipList() const { return board_.tutorial_.cells(1); }
    const std::vector<int>& tipList2() const { return board_.tutorial_.cells(2); }
    const std::vector<int>& tipList3() const { return board_.tutorial_.cells(3); }
    int tipsLeft() const { return board_.tutorial_.tipsLeft(); }
    int tipsTotal() const { return board_.tutorial_.tipsTotal(); }
    int tipState() const { return board_.tutorial_.state(); }

    // The end check, continues, rockets, refill.
    int moveOutRecheck() const { return board_.targets_.outOfMovesRecheck(); }
    int continueTier() const { return board_.continueOffers_.tier(); }
    int rocketsFired() const { return board_.specials_.rocketsFired(); }
    int keyColumn() const { return board_.gravity_.keyColumn(); }
    int gameMode() const { return board_.gameMode_; }

  private:
    const PlayingGameScene& board_;
};
