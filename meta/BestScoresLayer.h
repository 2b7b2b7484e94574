#pragma once
// BestScoresLayer: the desktop edition's leaderboard, a local table of the
// player's own results: for every unlocked level its stars and best score
// (the settings store's "Mode1_Level%d_Star" and "Mode1_Level%d_Score"), ten
// levels a page with arrows between pages. It opens on the page of the
// newest unlocked level. A modal dialog in the frame the map's dialogs use
// (backdrop, the board dropping in, the close button or the back key
// closing it).
//
// The desktop services open it on the running scene when the game asks for
// the leaderboard (the menu's crown, the result screen's leaderboard
// button): openOnRunningScene(). Main thread only.

#include "engine/ui/DialogLayer.h"

#include <vector>

namespace grove {
class MenuItemImage;
class Sprite;
} // namespace grove

class BestScoresLayer : public grove::DialogLayer {
  public:
    static constexpr int kRowsPerPage = 10;

    struct Row {
        int level = 0; // as the map numbers it, from 1
        int stars = 0;
        int score = 0;
    };

    static grove::RefPtr<BestScoresLayer> create();
    // Opens one over whatever runs now (nothing when no scene runs).
    static void openOnRunningScene();
    BestScoresLayer();

    // --- state the harness and tests read ----------------------------------
    int getPage() const { return page_; }
    int getPageCount() const;
    // The rows of the page shown.
    const std::vector<Row>& getRows() const { return rows_; }

  private:
    void showPage(int page);
    void turnPage(int delta);

    int levels_ = 0;
    int page_ = 0;
    std::vector<Row> rows_;
    // Non-owning; children of the board.
    grove::Sprite* board_ = nullptr;
    grove::Node* rowsNode_ = nullptr;
    grove::MenuItemImage* left_ = nullptr;
    grove::MenuItemImage* right_ = nullptr;
};
