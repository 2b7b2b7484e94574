#pragma once
// CompleteTimeShow: the panel of the result screen. It shows the level
// number, on a win the level score and the best score (already including this
// result), and the coin purse. It reads everything from the player record
// when it is built; the result screen asks it to re-read the purse
// (setCoinNewNum) as coins arrive. Main thread only.

#include "engine/core/Layer.h"
#include "engine/core/Ref.h"

namespace grove {
class Label;
}

class CompleteTimeShow : public grove::Layer {
  public:
    static grove::RefPtr<CompleteTimeShow> create();
    ~CompleteTimeShow() override;

    bool init();
    // Reads GlobalData::getTotalCoin() and shows it.
    void setCoinNewNum();

    // Views for the dump and tests.
    int getLevelScore() const { return levelScore_; }
    int getBestScore() const { return bestScore_; }
    int getCoinTotal() const { return coinTotal_; }

  private:
    grove::Node* widgets_ = nullptr;
    int levelScore_ = 0;
    int level_ = 0;
    int bestScore_ = 0;
    int coinTotal_ = 0;
    grove::Label* coinLabel_ = nullptr;
};
