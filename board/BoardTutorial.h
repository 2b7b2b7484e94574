#pragma once
// BoardTutorial: the tutorial tips of a level, owned by the board screen and
// called at fixed points: start of play (the first tip), the end check (the
// next tip), the sampler (a finger tip lets a chain start only on its first
// cell) and the release (a tip being followed is lifted off).
//
// A tip is a picture made for the level and tip over the board; a finger tip
// (three cells or more) adds a finger tracing its chain and holds every
// other chain until the player starts on the tip's first cell; a text tip
// pulses a caption instead. The pictures are children of the board node given
// to show() (the node tree owns them; the pointers here are cleared when they
// go). The first level's tips are shown once per player: once its last tip
// has been lifted off, the player record remembers it and later plays of that
// level have no tips. Main thread only.

#include <vector>

namespace grove {
class Node;
}
class BoardModel;
struct LevelDefinition;

class BoardTutorial {
  public:
    // The tips of level (zero-based index levelIndex): none when it has none,
    // or when it is the first level and the player has seen its tips before.
    void load(const LevelDefinition& level, int levelIndex);

    // Shows tip n (1 to 3) of the level over board, with the cells' centres
    // from model; language picks the captions, level (zero-based) the pictures.
    void show(grove::Node& board, const BoardModel& model, int tip, int language, int level);
    // The finger went up: a tip the player was following goes. The first
    // level's last tip going marks its tutorial seen in the player record.
    void released();
    // The finger reached cell with no chain yet while a finger tip shows:
    // true (the tip is being followed) when cell is the tip's first cell.
    bool startsOnTip(int cell);

    // Tips not shown yet, and the level's number of tips.
    int tipsLeft() const { return tipsLeft_; }
    int tipsTotal() const { return tipsTotal_; }
    // 1 a tip shows (or is followed), -1 a finger tip waits for its first
    // cell, 0 none shown yet.
    int state() const { return state_; }
    // The tip's picture and finger while they show (null otherwise).
    grove::Node* picture() const { return picture_; }
    grove::Node* finger() const { return finger_; }
    // The cells of tip n (1 to 3).
    const std::vector<int>& cells(int n) const;

  private:
    friend struct BoardFixture;

    // The cells of the tip whose finger shows.
    const std::vector<int>& shownCells() const;

    std::vector<int> tips_[3];
    int tipsLeft_ = 0;
    int tipsTotal_ = 0;
    int state_ = 0;
    bool firstLevel_ = false;
    grove::Node* picture_ = nullptr;
    grove::Node* finger_ = nullptr;
};
