#pragma once
// ShowLevelTime: the status panel over the board. It shows the level number,
// the score, the moves left, one counter per level target (a tick once met),
// the energy meter (icon, energy collected, energy needed) and the count of
// each booster. The board creates it once per level and from then on only
// tells it what changed; the panel keeps its own counters and never reads
// the board. Every update that finds its label missing still changes its
// counter and skips the display. Main thread only.

#include "engine/core/Geometry.h"
#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "record/LevelData.h"

#include <array>

namespace grove {
class Label;
class Sprite;
} // namespace grove

class ShowLevelTime : public grove::Layer {
  public:
    static grove::RefPtr<ShowLevelTime> create();

    // Builds the panel from the player record (current level, level data,
    // move limit, booster counts). False only if the layer cannot be made.
    bool init();

    // Creates target label index (0..2) at where (moved 10 right, 14 down)
    // showing count, at scale 0 until targetNumShowOut. Any index counts. A
    // score level's goal (label 0) gets its caption above it, popping in with it.
    void initTargetLabel(int index, grove::Vec2 where, int count);
    // Pops the created target labels into view.
    void targetNumShowOut();
    // Adds points to the running score and shows the total.
    void updateScoreLabel(int points);
    // Shows remaining on target label index; 0 or less adds a tick instead.
    void updateTargetLabel(int index, int remaining);
    // Adds delta to the moves left (never below 0) and pulses the label.
    void updateLimitMove(int delta);
    // Shows the record's count of booster (1..3) plus delta.
    void updateToolUsedNum(int booster, int delta);
    // One more energy; returns the meter's percentage (100 when full).
    int updateEnergyNum();
    void removeItself(grove::Node* node);

    // Read-only views for the board, the dump and tests.
    int getScoreTotal() const { return scoreTotal_; }
    int getMovesLeft() const { return movesLeft_; }
    int getEnergyCount() const { return energyCount_; }
    int getTargetLabelCount() const { return targetLabelCount_; }
    int getToolCount(int booster) const;
    grove::Label* getScoreLabel() const { return scoreLabel_; }
    grove::Label* getMovesLabel() const { return movesLabel_; }
    grove::Label* getEnergyLabel() const { return energyLabel_; }
    grove::Label* getTargetLabel(int index) const;
    grove::Label* getToolLabel(int booster) const;
    grove::Node* getWidgetContainer() const { return widgets_; }
    grove::Sprite* getEnergyIcon() const { return energyIcon_; }
    // The score goal's caption (score levels only, else null).
    grove::Sprite* getScoreCaption() const { return scoreCaption_; }

  private:
    void pulseOnce(grove::Node* node);
    void pulseForever(grove::Node* node);

    grove::Node* widgets_ = nullptr;
    int level_ = 0;
    LevelData levelData_;
    grove::Label* levelLabel_ = nullptr;
    grove::Label* scoreLabel_ = nullptr;
    grove::Sprite* scoreCaption_ = nullptr;
    int scoreTotal_ = 0;
    grove::Label* movesLabel_ = nullptr;
    int movesLeft_ = 0;
    std::array<grove::Label*, 3> targetLabels_{};
    int targetLabelCount_ = 0;
    grove::Label* energyLabel_ = nullptr;
    int energyCount_ = 0;
    char energyText_[64] = {};
    grove::Sprite* energyIcon_ = nullptr;
    std::array<grove::Label*, 3> toolLabels_{};
    std::array<int, 3> toolCounts_{};
};
