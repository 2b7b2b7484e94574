// Reading the level and laying the board.

#include "board/BoardCursor.h"
#include "board/LevelFile.h"
#include "board/PlayingGameScene.h"
#include "common/BoardEffects.h"
#include "common/BoardTags.h"
#include "common/ItemKind.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "level/BeginLevelLayer.h"
#include "level/ShowLevelTime.h"
#include "record/GlobalData.h"
#include "services/MusicPlayManager.h"
#include "services/OrchardGlow_NewSdk.h"

#include <algorithm>
#include <cstdio>

using namespace grove;

namespace {

// Every board picture of the level comes from this sheet; loading it again
// does nothing.
constexpr const char* kBoardSheet = "OrchardGlowPNG.plist";

// Centres by the parent's content size, so the parent must already have its picture. The position
// is in the parent's own coordinates, and the child moves, scales and goes away with the parent.
// With frame set, file names a frame of a loaded sheet instead of a picture file. The tag is how
// later code finds the child again.
RefPtr<Sprite> centredChild(Node* parent, const std::string& file, int z, int tag,
                            bool frame = false) {
    auto child = frame ? Sprite::createWithSpriteFrameName(file) : Sprite::create(file);
    Size size = parent->getContentSize();
    child->setPosition(size.width / 2, size.height / 2);
    parent->addChild(child, z, tag);
    return child;
}

// Half-cell steps of a 58-point cell that centre a narrower or shorter board.
int centringOffset(int middle) {
    // The argument is the middle column or row, rounded down. A 3 lies half a cell from the
    // centre, a 2 one and a half cells (87) and a 1 two and a half (145). Other middles give 0,
    // which leaves the board where the level data puts it.
    switch (middle) {
    case 3:
        return 29;
    case 2:
        return 87;
    case 1:
        return 145;
    default:
        return 0;
    }
}

} // namespace

bool PlayingGameScene::init() {
    // Time runs at its normal rate on the board; its pictures come from one sheet.
    Director* director = Director::getInstance();
    if (director) director->setTimeScale(1);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kBoardSheet);
    Size visible = director ? director->getVisibleSize() : Size{480, 800};
    setContentSize(visible);

    // The effect that plays where a target counter is hit.
    targets_.buildTargetEffect();

    // One of three backgrounds.
    int bg = static_cast<int>(Random::next() % 3);
    auto background = Sprite::create(formatName("play_bg%d.png", bg + 1));
    background->setPosition(visible.width / 2, visible.height / 2);
    addChild(background, -5, tag(BoardTag::Background));

    // The fields start at their set-up values (see the header); the
    // arrays that start at -1 are filled by the constructor.
    model_.setLineState(-2);
    model_.setBoardSettled(true);
    model_.setSpreadArmed(1);

    // A new level starts as a loss by moves until it ends otherwise.
    GlobalData* record = GlobalData::instance();
    record->setFailType(1);
    userLanguage_ = record->getUserLanguage();

    // An empty board and empty line lists before the level is laid.
    clearCells();
    clearLineLists();

    // A continue may be offered again; no gift is in play yet.
    record->setContinueOfferAllowed(true);
    record->setGiftType(-1);
    currentLevel_ = record->getCurrentLevel();

    // The level itself: moves, items, targets, energy.
    if (!readLevel()) return false;

    // The level summary other screens show.
    record->setCurrentLevelData(levelData_);

    // The status panel with a counter per target.
    auto panel = ShowLevelTime::create();
    if (panel) {
        panel->setPosition(0, 0);
        addChild(panel, 1);
        statusPanel_ = panel;
        if (levelData_.targetType == 1) {
            if (model_.targetRemaining(0) > 0)
                statusPanel_->initTargetLabel(0, targets_.targetPositions()[0],
                                              model_.targetRemaining(0));
        } else {
            for (int i = 0; i < model_.targetIntCount() / 2 && i < 5; ++i) {
                if (model_.targetRemaining(i) <= 0) break;
                statusPanel_->initTargetLabel(i, targets_.targetPositions()[i],
                                              model_.targetRemaining(i));
            }
        }
    }

    // The start gift offer (after the third level) or, after 0.6 s, the target intro.
    RefPtr<BeginLevelLayer> gift;
    if (OrchardGlow_NewSdk::GetGiftADStatus() == 1 && currentLevel_ > 2)
        gift = BeginLevelLayer::create();
    if (gift) {
        gift->setOnClose([this](int) {
            beginDialog_ = nullptr;
            levelFlow_.showTargetIntro(0);
        });
        gift->openIn(this, 3, tag(BoardTag::Dialog));
        gift->slideIn(gift.get(), {0, 1100}, {0, 0}, 0.5f);
        beginDialog_ = gift;
    } else {
        scheduleOnce([this](float dt) { levelFlow_.showTargetIntro(dt); }, 0.6f, "ShowTargetLayer");
    }

    // No finger yet.
    lineDrawing_.setTouchPoint({0, 0});

    // The booster bar and the pause button, with the board's copy of the counts.
    boosters_.buildBar();

    // The score bar and its stars.
    gameMode_ = record->getMode();
    buildScoreBar();

    // The game music, unless it is off or already playing.
    MusicPlayManager* music = MusicPlayManager::instance();
    if (record->isMusicOn() && !music->isPlayBackMusic())
        music->playBackMusic("Music/GameBGM.mp3", true);

    // Keyboard and pad play: a cursor over the cells.
    addChild(BoardCursor::create(*this), BoardCursor::kZOrder);

    // Touch waits for the intro to end.
    setTouchEnabled(false);
    setBackKeyEnabled(true);
    return true;
}

bool PlayingGameScene::readLevel() {
    const std::string path = LevelFile::levelFilePath();
    LevelRead read = LevelFile::readLevel(path, currentLevel_);
    if (!read.ok) {
        logWarning(read.error);
        return false;
    }
    LevelDefinition& def = read.level;
    levelBoards_ = def.levelBoards;
    tutorial_.load(def, currentLevel_);
    model_.setMovesLeft(def.moves);
    levelData_.moves = def.moves;
    levelData_.bombOdds = def.bombOdds;
    levelData_.coverOdds = def.coverOdds;
    lineData_ = def.lineData;
    layItems();
    scoreList_ = def.scoreList;
    model_.targetList() = def.targetList;
    targets_.layTargets();
    GlobalData::instance()->setLimitMoves(model_.movesLeft());
    model_.energyList() = def.energyList;
    chooseEnergy(def.hasEnergyList);
    return true;
}

void PlayingGameScene::chooseEnergy(bool present) {
    if (!present) {
        int kind = 0;
        bool found = false;
        for (int attempt = 0; attempt < 20 && !found; ++attempt) {
            int slot = static_cast<int>(Random::next() % 6);
            if (model_.levelKinds()[slot] > 0) {
                kind = model_.levelKinds()[slot];
                found = true;
            }
        }
        if (!found) kind = model_.levelKinds()[0];
        model_.energyList().clear();
        model_.energyList().push_back(kind);
        if (kind > kindCode(ItemKind::None)) {
            int base = currentLevel_ <= 21    ? 15
                       : currentLevel_ <= 51  ? 18
                       : currentLevel_ <= 101 ? 20
                                              : 24;
            model_.energyList().push_back(base + static_cast<int>(Random::next() % 6));
        }
    } else if (!model_.energyList().empty()) {
        if (std::find(model_.levelKinds().begin(), model_.levelKinds().end(),
                      model_.energyList()[0]) == model_.levelKinds().end())
            model_.energyList().push_back(model_.levelKinds()[0]);
    }
    // A list without a count (or without any kind) gives no energy goal.
    levelData_.energyKind = model_.energyList().empty() ? 0 : model_.energyList()[0];
    levelData_.energyGoal = model_.energyList().size() >= 2 ? model_.energyList()[1] : 0;
}

void PlayingGameScene::clearCells() {
    for (int i = 0; i < kCellCount; ++i) {
        model_.cell(i).state = -1;
        model_.cell(i).sprite = nullptr;
        model_.cell(i).kind = 0;
        model_.bombCountdown(i) = -1;
    }
}

void PlayingGameScene::clearLineLists() {
    model_.horizontalLines().fill(-1);
    model_.verticalLines().fill(-1);
}

void PlayingGameScene::layItems() {
    model_.setHasSpreading(false);
    const int bombOdds = levelData_.bombOdds;
    const int coverOdds = levelData_.coverOdds;

    // Cells outside the grid would write past the board: they are left out.
    struct Tuple {
        int cell, x, y, kind, layer;
    };
    std::vector<Tuple> tuples;
    const size_t n = lineData_.size() / 5;
    for (size_t j = 0; j < n; ++j) {
        Tuple t{lineData_[5 * j], lineData_[5 * j + 1], lineData_[5 * j + 2], lineData_[5 * j + 3],
                lineData_[5 * j + 4]};
        if (!isCell(t.cell)) {
            logWarning("level " + std::to_string(currentLevel_ + 1) + ": LineData entry " +
                       std::to_string(j + 1) + " names cell " + std::to_string(t.cell) +
                       ", outside 0..71; left out");
            continue;
        }
        tuples.push_back(t);
    }

    // A board narrower or shorter than the grid is centred; a full one is lowered.
    boardOffsetX_ = boardOffsetY_ = 0;
    int lowering = 35;
    if (!tuples.empty()) {
        int minCol = 7, maxCol = 0, minRow = 8, maxRow = 0;
        for (const Tuple& t : tuples) {
            minCol = std::min(minCol, columnOf(t.cell));
            maxCol = std::max(maxCol, columnOf(t.cell));
            minRow = std::min(minRow, rowOf(t.cell));
            maxRow = std::max(maxRow, rowOf(t.cell));
        }
        const int colSpan = maxCol - minCol;
        const int rowSpan = maxRow - minRow;
        if (colSpan % 2 == 0) boardOffsetX_ = centringOffset(minCol + colSpan / 2);
        if (rowSpan % 2 == 1) boardOffsetY_ = centringOffset(minRow + rowSpan / 2);
        if (boardOffsetY_ == 0 && rowSpan == 8) lowering = 38;
    }

    // The items: monsters, blocks, cubes and fruits (locked, covered, bombs).
    for (size_t j = 0; j < tuples.size(); ++j) {
        const Tuple& t = tuples[j];
        const int X = t.x + boardOffsetX_;
        const int Y = t.y - lowering - boardOffsetY_;
        const Vec2 at{static_cast<float>(X), static_cast<float>(Y)};
        model_.chainAt(j) = -1;
        CellRecord& rec = model_.cell(t.cell);
        rec.state = 1;
        rec.kind = t.kind;
        rec.layer = t.layer;
        rec.x = X;
        rec.y = Y;

        RefPtr<Node> item;
        bool obstacle = false;
        bool block = false;
        if (isRedMonster(t.kind)) {
            auto monster = BoardEffects::createArmature("RedMonsterAnimation");
            monster->setPosition(at);
            addChild(monster, -1, t.cell);
            BoardEffects::play(monster, 0);
            monster->runAction(ScaleTo::create(0.5f, 1.0f));
            continue;
        } else if (isDropBlock(t.kind)) {
            auto drop = Sprite::create("obstacleDrop1.png");
            drop->setPosition(at);
            ++model_.dropCounts()[0];
            if (t.kind != kindCode(ItemKind::DropBlock1)) {
                auto second = centredChild(drop, "obstacleDrop2.png", 1, tag(LayerTag::Inner));
                ++model_.dropCounts()[1];
                if (t.kind == kindCode(ItemKind::DropBlock3)) {
                    centredChild(second, "obstacleDrop3.png", 1, tag(LayerTag::Inner));
                    ++model_.dropCounts()[2];
                }
            }
            item = drop;
            obstacle = block = true;
        } else if (isSpreadingCube(t.kind)) {
            auto grid = Sprite::createWithSpriteFrameName("InvisibleGrid.png");
            grid->setPosition(at);
            auto honey = BoardEffects::createArmature("HoneyMonster");
            Size size = grid->getContentSize();
            honey->setPosition(size.width / 2, size.height / 2 + 1);
            honey->setScale(0.9f);
            grid->addChild(honey, 1);
            BoardEffects::play(honey, 1);
            model_.setHasSpreading(true);
            item = grid;
            obstacle = true;
        } else if (holdsItsCell(t.kind)) {
            auto stone = Sprite::create("obstale1.png");
            stone->setPosition(at);
            ++model_.stoneCounts()[0];
            if (t.kind != kindCode(ItemKind::StoneBlock1)) {
                auto second = centredChild(stone, "obstale2.png", 1, tag(LayerTag::Inner));
                ++model_.stoneCounts()[1];
                if (t.kind == kindCode(ItemKind::StoneBlock3)) {
                    centredChild(second, "obstale3.png", 1, tag(LayerTag::Inner));
                    ++model_.stoneCounts()[2];
                }
            }
            item = stone;
            obstacle = block = true;
        } else if (isFruitCode(t.kind)) {
            const int code = t.kind;
            const int fruitKind = fruitOfCode(code);
            bool bomb = false;
            if (isFruit(code) && bombOdds > 0 && Random::next() % bombOdds == 0) bomb = true;
            auto fruit = Sprite::createWithSpriteFrameName(
                formatName(bomb ? "Bomb%d.png" : "Fruit%d.png", bomb ? code : fruitKind));
            fruit->setPosition(at);
            fruit->setScale(0);
            if (isLockedFruitCode(code)) {
                centredChild(fruit, "Lock.png", 1, tag(ItemTag::Lock));
                rec.kind = fruitKind;
            }
            for (int& slot : model_.levelKinds()) {
                if (slot == fruitKind) break;
                if (slot == 0) {
                    slot = fruitKind;
                    break;
                }
            }
            fruit->runAction(ScaleTo::create(0.5f, 1.0f));
            if (coverOdds > 0 && Random::next() % coverOdds == 0)
                centredChild(fruit, "WaiPiece.png", 1, tag(ItemTag::Cover));
            if (bomb) {
                model_.bombCountdown(t.cell) = 15 + static_cast<int>(Random::next() % 6);
                centredChild(fruit, formatName("Bomb_Num_%d.png", model_.bombCountdown(t.cell)), 3,
                             tag(ItemTag::BombNumber), true);
                auto flame = BoardEffects::createParticle("BombFrame.plist", false);
                Size size = fruit->getContentSize();
                flame->setPosition(size.width - 6, size.height - 4);
                fruit->addChild(flame);
            }
            item = fruit;
        } else {
            continue; // an empty cell of the board
        }

        addChild(item, -1, t.cell);
        rec.sprite = item;
        if (obstacle) item->runAction(ScaleTo::create(0.5f, 1.0f));
        if (block) model_.setHasStones(true);
        model_.items()[item] = FruitData{rec.kind, rec.layer, X, Y};
    }

    // Tiles, floors and borders under every cell that shows an item.
    auto present = [this](int cell) { return isCell(cell) && getChildByTag(cell) != nullptr; };
    for (int cell = 0; cell < kCellCount; ++cell) {
        Node* item = getChildByTag(cell);
        if (!item) continue;
        const int col = columnOf(cell), row = rowOf(cell);
        const Vec2 at = item->getPosition();
        auto tile = Sprite::create((col + row) % 2 == 1 ? "og_cube2.png" : "og_cube1.png");
        tile->setPosition(at);
        addChild(tile, -5);
        const Size tileSize = tile->getContentSize();

        const int layer = model_.cell(cell).layer;
        if (layer == 5 || layer == 6 || layer == 1 || layer == 3) {
            if (layer == 5 || layer == 6) {
                auto ground = Sprite::create("Ground24.png");
                ground->setPosition(at);
                addChild(ground, -4, boardTag(BoardTag::GroundBase, cell));
                model_.setGroundCount(model_.groundCount() + 1);
                model_.setHasGroundIce(true);
            }
            auto ice = Sprite::create("ice_cube.png");
            ice->setPosition(at);
            addChild(ice, -3, boardTag(BoardTag::IceBase, cell));
            model_.setIceCount(model_.iceCount() + 1);
            if (layer == 6 || layer == 3) {
                centredChild(ice, "ice_cube_double.png", 1, tag(LayerTag::Inner));
                model_.setIceCount(model_.iceCount() + 1);
            }
        } else if (layer == 2) {
            auto portal = Sprite::create("Game_Portal.png");
            portal->setPosition(tileSize.width / 2, row == 8 ? 13.0f : 0.0f);
            tile->addChild(portal, 2);
            auto light = BoardEffects::createParticle("Portal_Light.plist", false);
            Size ps = portal->getContentSize();
            light->setPosition(ps.width / 2, ps.height / 2);
            light->setScale(1.2f);
            portal->addChild(light, 1);
        }

        bool shadow = false;
        auto addShadow = [&] {
            if (shadow) return;
            shadow = true;
            auto s = Sprite::create("og_cube_shadow.png");
            s->setPosition(tileSize.width / 2 + 3, tileSize.height / 2 - 3);
            tile->addChild(s, -2, cell);
        };
        if (row == 0 || !present(cell - 8))
            centredChild(tile, "og_cube_line1.png", 1, tag(TileTag::BorderTop));
        if (!present(cell + 8) || row == 8) {
            centredChild(tile, "og_cube_line2.png", 1, tag(TileTag::BorderBottom));
            addShadow();
        }
        if (col == 0 || !present(cell - 1))
            centredChild(tile, "og_cube_line3.png", 1, tag(TileTag::BorderLeft));
        if (col == 7 || !present(cell + 1))
            centredChild(tile, "og_cube_line4.png", 1, tag(TileTag::BorderRight));
        if (col == 7)
            addShadow();
        else if (col >= 1 && !present(cell + 1))
            addShadow();
    }
    // The background and the floor under the board (tiles, borders, shadows,
    // ground, ice) hold still for most of a level: drawn once and reused
    // until something there changes.
    cacheChildrenBelow(-2);
}
