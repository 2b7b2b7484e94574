#include "services/VolumeIndicator.h"

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <string>

namespace orchard {

namespace {

constexpr const char* kTimerKey = "orchard.volume-indicator";
constexpr float kBoardX = 240, kBoardY = 690;
// On the board (260 x 110): the rows' base lines and the bars' spacing.
constexpr float kRowBaseY[2] = {59, 14};
constexpr float kFirstBarX = 72, kBarStep = 18;
// The bars rise from half height to full, left to right.
constexpr float kLowestBarScale = 0.5f;

int barsFor(int percent) {
    return (std::clamp(percent, 0, 100) + 5) / 10;
}

} // namespace

VolumeIndicator::VolumeIndicator() {
    root_ = grove::Layer::create();
    root_->setName("VolumeIndicator");
    root_->setCascadeOpacityEnabled(true);
    root_->setVisible(false);
    auto board = grove::Sprite::create("Volume_Board.png");
    board->setPosition(kBoardX, kBoardY);
    board->setCascadeOpacityEnabled(true);
    root_->addChild(board.get());
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < kBars; ++i) {
            auto bar = grove::Sprite::create("Volume_Bar_0.png");
            bar->setAnchorPoint({0.5f, 0});
            bar->setPosition(kFirstBarX + kBarStep * i, kRowBaseY[row]);
            bar->setScaleY(kLowestBarScale + (1 - kLowestBarScale) * i / (kBars - 1));
            board->addChild(bar.get());
            bars_[row][i] = bar.get();
        }
}

VolumeIndicator::~VolumeIndicator() {
    if (grove::Director* director = grove::Director::getInstance())
        director->getScheduler()->unschedule(nullptr, kTimerKey);
    if (root_->getParent()) root_->removeFromParent(true);
}

void VolumeIndicator::show(int musicPercent, int effectsPercent) {
    lit_ = {barsFor(musicPercent), barsFor(effectsPercent)};
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < kBars; ++i)
            bars_[row][i]->setTexture(i < lit_[row] ? "Volume_Bar_1.png" : "Volume_Bar_0.png");
    elapsedSec_ = 0;
    root_->setOpacity(255);
    root_->setVisible(true);
    if (!shown_)
        if (grove::Director* director = grove::Director::getInstance())
            director->getScheduler()->schedule(
                nullptr, kTimerKey, [this](float dtSec) { tick(dtSec); }, 0);
    shown_ = true;
    tick(0);
}

void VolumeIndicator::tick(float dtSec) {
    if (!shown_) return;
    grove::Director* director = grove::Director::getInstance();
    grove::Scene* scene = director ? director->getRunningScene() : nullptr;
    if (scene && root_->getParent() != scene) {
        if (root_->getParent()) root_->removeFromParent(false);
        scene->addChild(root_.get(), kZ);
    }
    elapsedSec_ += dtSec;
    if (elapsedSec_ >= kShowSec + kFadeSec) {
        hide();
        return;
    }
    const float fade = std::max(0.0f, elapsedSec_ - kShowSec) / kFadeSec;
    root_->setOpacity(static_cast<uint8_t>(255 * (1 - fade) + 0.5f));
}

void VolumeIndicator::hide() {
    shown_ = false;
    root_->setVisible(false);
    if (root_->getParent()) root_->removeFromParent(false);
    if (grove::Director* director = grove::Director::getInstance())
        director->getScheduler()->unschedule(nullptr, kTimerKey);
}

int VolumeIndicator::litBars(int row) const {
    return row == 0 || row == 1 ? lit_[row] : 0;
}

uint8_t VolumeIndicator::opacity() const {
    return shown_ ? root_->getOpacity() : 0;
}

} // namespace orchard
