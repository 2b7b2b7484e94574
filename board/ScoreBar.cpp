#include "board/ScoreBar.h"

#include "board/BoardModel.h"
#include "engine/actions/Actions.h"
#include "engine/actions/CalmMotion.h"
#include "engine/actions/ReducedMotion.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "services/MusicPlayManager.h"

#include <cstdio>

using namespace grove;

namespace {

// The bar's percentage at which star i (0 to 2) is reached. A level without
// three positive thresholds still gets a bar that can fill.
int starPercent(const std::vector<int>& scores, int i) {
    const int s3 = scores.size() >= 3 && scores[2] > 0 ? scores[2] : 1;
    const int threshold = i < static_cast<int>(scores.size()) ? scores[i] : s3;
    return threshold * 100 / s3;
}

} // namespace

void ScoreBar::build(Node& board, const std::vector<int>& scores) {
    board_ = &board;
    scores_ = scores;
    auto bar =
        ProgressTimer::create(Sprite::createWithSpriteFrameName("OG_Progress_ProgressColor.png"));
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint({0, 1});
    bar->setBarChangeRate({1, 0});
    bar->setPosition(240, 667);
    bar->setPercentage(0);
    board.addChild(bar, -2);
    bar_ = bar;

    // A level without three positive thresholds still gets a bar that can fill.
    const int s3 = scores_.size() >= 3 && scores_[2] > 0 ? scores_[2] : 1;
    scale_ = 366.0f / static_cast<float>(s3);
    const Vec2 at = bar->getPosition();
    for (int i = 0; i < 3; ++i) {
        const int threshold = i < static_cast<int>(scores_.size()) ? scores_[i] : s3;
        Vec2 place =
            i == 2 ? Vec2{at.x + 183, at.y - 2} : Vec2{at.x - 183 + threshold * scale_, at.y - 2};
        auto star = Sprite::create("OG_Progress_EmptyStar.png");
        star->setPosition(place);
        star->setScale(0.9f);
        board.addChild(star, -2);
        stars_[i] = place;
    }
}

void ScoreBar::tick(BoardModel& model) {
    if (!bar_) return;
    float p = bar_->getPercentage();
    if (model.starCount() == 3 || p > 99) return;
    const int t = static_cast<int>(model.score() * scale_ * 100 / 366);
    if (!(p < t)) return;
    p = static_cast<float>(static_cast<int>(p + (model.levelWon() ? 2 : 1)));
    bar_->setPercentage(p);
    p = bar_->getPercentage();
    if (starPercent(scores_, model.starCount()) <= p) reachStar(model, model.starCount());
}

void ScoreBar::fillToScore(BoardModel& model) {
    if (!bar_) return;
    const int t = static_cast<int>(model.score() * scale_ * 100 / 366);
    if (bar_->getPercentage() < t) bar_->setPercentage(static_cast<float>(t));
    const float p = bar_->getPercentage();
    // Every star the bar now passes, in order (the tick gives one at a time).
    while (model.starCount() < 3 && starPercent(scores_, model.starCount()) <= p)
        reachStar(model, model.starCount());
}

void ScoreBar::reachStar(BoardModel& model, int i) {
    if (i < 0 || i > 2) return;
    MusicPlayManager::instance()->playSoundEffect("Music/Star_Achieved.mp3");
    const Vec2 at = stars_[i];
    auto glow = Sprite::create("OG_StarLight.png");
    glow->setPosition(at);
    glow->setScale(0.2f);
    board_->addChild(glow);
    if (ReducedMotion::isOn()) {
        // A gentle glow that fades out, not a light that vanishes at full strength.
        glow->setOpacity(0);
        glow->runAction(Sequence::create(
            Spawn::create(Sequence::create(FadeTo::create(0.3f, 90), FadeTo::create(0.3f, 0)),
                          ScaleTo::create(0.6f, 2)),
            RemoveSelf::create()));
    } else {
        glow->runAction(
            Sequence::create(Spawn::create(FadeTo::create(0.3f, 200), ScaleTo::create(0.3f, 4)),
                             RemoveSelf::create()));
    }
    auto star = Sprite::create("OG_Progress_FullStar.png");
    star->setPosition(at);
    star->setScale(0.2f);
    board_->addChild(star, -2);
    if (ReducedMotion::isOn())
        star->runAction(
            Spawn::create(CalmMotion::scalePop(0.5f, 2.5f, 0.2f, 1), RotateBy::create(0.5f, 360)));
    else
        star->runAction(Sequence::create(
            Spawn::create(ScaleTo::create(0.5f, 2.5f), RotateBy::create(0.5f, 360)),
            ScaleTo::create(0.2f, 1)));
    model.setStarCount(i + 1);
    auto sparkle = Sprite::create("Birth_0.png");
    sparkle->setPosition(at);
    sparkle->setScale(1.5f);
    board_->addChild(sparkle);
    Sequence::Parts frames;
    for (int k = 1; k <= 12; ++k) {
        frames.push_back(DelayTime::create(0.06f));
        frames.push_back(CallFunc::create([k](Node* n) {
            char name[32];
            std::snprintf(name, sizeof name, "Birth_%d.png", k);
            if (auto* s = dynamic_cast<Sprite*>(n)) s->setTexture(std::string(name));
        }));
    }
    frames.push_back(DelayTime::create(0.06f));
    frames.push_back(RemoveSelf::create());
    sparkle->runAction(Sequence::createWithList(std::move(frames)));
}
