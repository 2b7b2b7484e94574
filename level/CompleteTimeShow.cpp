#include "level/CompleteTimeShow.h"

#include "common/FontNames.h"
#include "common/PictureNames.h"
#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "record/GlobalData.h"

#include <string>

using namespace grove;

RefPtr<CompleteTimeShow> CompleteTimeShow::create() {
    auto panel = makeRef<CompleteTimeShow>();
    panel->init();
    return panel;
}

// The nodes go with the node tree.
CompleteTimeShow::~CompleteTimeShow() = default;

bool CompleteTimeShow::init() {
    // No node name: the panel is part of the result screen, not a dialog.
    GlobalData* record = GlobalData::instance();
    Director* director = Director::getInstance();
    const Size visible = director ? director->getVisibleSize() : Size{480, 800};
    levelScore_ = record->getLevelScore();
    level_ = record->getCurrentLevel();
    bestScore_ = record->getLevelRecordScore();
    coinTotal_ = record->getTotalCoin();

    // One holder node for everything the panel shows.
    auto widgets = Node::create();
    addChild(widgets);
    widgets_ = widgets;

    // The level number, counted from 1 for the player.
    auto level = Label::createWithBMFont("Select_Font_LevelNum.fnt", std::to_string(level_ + 1));
    level->setPosition(visible.width / 2 + 65, 715);
    widgets_->addChild(level);

    // A win shows the score and the level's best score.
    if (record->getChance() == record->getWinChance()) {
        auto scoreText = Sprite::create("OG_Win_ScoreTxt.png");
        scoreText->setAnchorPoint({0, 0.5f});
        scoreText->setPosition(90, 450);
        widgets_->addChild(scoreText);
        auto score = Label::createWithBMFont("Win_Font_ScoreNum.fnt", std::to_string(levelScore_));
        score->setAnchorPoint({1, 0.5f});
        score->setPosition(370, 456);
        widgets_->addChild(score);
        auto bestText = Sprite::create("OG_Win_HighScoreTxt.png");
        bestText->setAnchorPoint({0, 0.5f});
        bestText->setPosition(90, 400);
        widgets_->addChild(bestText);
        auto best = Label::createWithBMFont("Win_Font_ScoreNum.fnt", std::to_string(bestScore_));
        best->setAnchorPoint({1, 0.5f});
        best->setPosition(370, 406);
        widgets_->addChild(best);
    }

    // The coin total, updated by setCoinNewNum as coins arrive.
    auto coin = Sprite::create(pictures::kPurse);
    coin->setPosition(110, 760);
    widgets_->addChild(coin);
    auto coins = Label::createWithBMFont(fonts::kPurse, std::to_string(coinTotal_));
    coins->setAnchorPoint({0, 0.5f});
    coins->setPosition(125, 760);
    widgets_->addChild(coins);
    coinLabel_ = coins;
    return true;
}

void CompleteTimeShow::setCoinNewNum() {
    coinTotal_ = GlobalData::instance()->getTotalCoin();
    if (coinLabel_) coinLabel_->setString(std::to_string(coinTotal_));
}
