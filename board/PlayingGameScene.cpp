#include "board/PlayingGameScene.h"

#include "board/LevelFile.h"
#include "common/TargetIcon.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

using namespace grove;

RefPtr<Scene> PlayingGameScene::scene() {
    auto scene = Scene::create();
    auto layer = makeRef<PlayingGameScene>();
    // Returning here drops both references, so a half-built board never reaches a scene.
    if (!layer->init()) return nullptr;
    scene->addChild(layer, 0, kSceneTag);
    return scene;
}

PlayingGameScene* PlayingGameScene::running() {
    Director* director = Director::getInstance();
    if (!director || !director->getRunningScene()) return nullptr;
    // Gives null too when the tagged child is missing or is another type.
    return dynamic_cast<PlayingGameScene*>(director->getRunningScene()->getChildByTag(kSceneTag));
}

PlayingGameScene::PlayingGameScene() {
    setName("PlayingGameScene");
}

// The nodes go with the node tree; the level entry and the lists go with the
// members.
PlayingGameScene::~PlayingGameScene() = default;

void PlayingGameScene::onEnter() {
    Layer::onEnter();
}

void PlayingGameScene::onExit() {
    Layer::onExit();
}

void PlayingGameScene::onBackKey() {
    // A finger still drawing a chain keeps the board: pausing under it would
    // strand the chain.
    if (!fingerDown()) boosters_.pauseFromBackKey();
}

void PlayingGameScene::onTouchesBegan(const std::vector<Touch>& touches) {
    Layer::onTouchesBegan(touches);
    processTouches(touches, &PlayingGameScene::touchBegan, nullptr);
}

void PlayingGameScene::onTouchesMoved(const std::vector<Touch>& touches) {
    Layer::onTouchesMoved(touches);
    processTouches(touches, &PlayingGameScene::touchMoved, nullptr);
}

void PlayingGameScene::onTouchesEnded(const std::vector<Touch>& touches) {
    Layer::onTouchesEnded(touches);
    processTouches(touches, &PlayingGameScene::touchEnded, nullptr);
}

void PlayingGameScene::processTouches(const std::vector<Touch>& touches, TouchFn handler,
                                      void* event) {
    for (const Touch& touch : touches)
        (this->*handler)(&touch, event);
}

void PlayingGameScene::touchBegan(const Touch* touch, void*) {
    idleHint_.touched();
    if (touch) lineDrawing_.setTouchPoint(convertToNodeSpace(touch->getLocation()));
    // The counters start over for the new chain; moves still to end keep theirs.
    resolution_.freezeMoveEnds();
    model_.setChainCount(0);
    model_.setLineBlastCount(0);
    model_.setChainBurst(false);
    model_.setChainKind(0);
}

void PlayingGameScene::touchMoved(const Touch* touch, void*) {
    if (touch) lineDrawing_.setTouchPoint(convertToNodeSpace(touch->getLocation()));
}

void PlayingGameScene::touchEnded(const Touch*, void*) {
    // What the chain earned must not hang on the tick's phase: the lights its
    // fruits reached since the last tick are laid before it bursts.
    if (model_.chainCount() > 2) resolution_.layFairyLights();
    lineDrawing_.setTouchPoint({0, 0});
    model_.setBoardSettled(false);
    resolution_.fireChainLines(-1, -1);
    resolution_.burstChain();
    model_.setChainKind(0);
    model_.setLineState(-2);
    model_.horizontalLines()[0] = -1;
    model_.verticalLines()[0] = -1;
    model_.setLastHitCell(-1);
    clearLineLists();
    tutorial_.released();
}

Node* PlayingGameScene::itemOf(int cell) const {
    return getChildByTag(cell);
}

Vec2 PlayingGameScene::cellPosition(int cell) const {
    return {static_cast<float>(model_.cell(cell).x), static_cast<float>(model_.cell(cell).y)};
}

bool PlayingGameScene::isBee(const Node* node) const {
    return Obstacles::isBee(node);
}

void PlayingGameScene::showTip(int tip) {
    tutorial_.show(*this, model_, tip, userLanguage_, currentLevel_);
}

void PlayingGameScene::buildScoreBar() {
    scoreBar_.build(*this, scoreList_);
    model_.setScore(0);
    model_.setStarCount(0);
}

RefPtr<Sprite> PlayingGameScene::targetIconFor(int kind) {
    return TargetIcon::create(kind);
}

float PlayingGameScene::redCircleScale() const {
    return lineDrawing_.redCircle() ? lineDrawing_.redCircle()->getScale() : 1.0f;
}

void PlayingGameScene::redMonsterLanded() {
    if (gravity_.keyColumn() == -1) gravity_.setKeyColumn(gravity_.choosePortalColumn());
}

void PlayingGameScene::resumePlay() {
    resume();
    // After the win the bonus phase spends the moves left: a pause closed
    // then must not hand the board back (the player chained on with the moves
    // being converted, down below zero, and the level counted as not over).
    if (model_.levelWon()) return;
    // A loss decided while the dialog was open stays decided (its offer is on
    // its way); handed back, the board decided it again and opened a second
    // offer over the first. Only the continue reopens play.
    boosters_.setBarEnabled(true);
}

void PlayingGameScene::resumeAfterCoinDialog() {
    boosters_.setBarEnabled(true);
}

void PlayingGameScene::startPlayTimers() {
    schedule([this](float dt) { lineDrawing_.sampleFinger(dt); }, 0.02f, "Check_Fruit_Cut");
    schedule([this](float dt) { gravity_.gravityPass(dt); }, 0.07f, "Check_Blank_Data");
    schedule([this](float dt) { resolution_.scoreTick(dt); }, 0.08f, "UpdateTotalScore");
    schedule([this](float) { scoreBar_.tick(model_); }, 0.1f, "Check_Update_Progress");
    schedule([this](float dt) { gravity_.checkPossibleMoves(dt); }, 3.0f, "Switch_Check_Blank");
    schedule([this](float dt) { idleHint_.tick(*this, dt); }, 0, "IdleHintTick");
}

bool PlayingGameScene::tipAllowsChainAt(int cell) {
    return !tutorial_.finger() || tutorial_.startsOnTip(cell);
}
