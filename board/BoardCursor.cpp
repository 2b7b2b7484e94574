#include "board/BoardCursor.h"

#include "board/BoardProbe.h"
#include "board/PlayingGameScene.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/input/KeyInput.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/ui/DialogLayer.h"
#include "engine/ui/MenuItemImage.h"

using namespace grove;

namespace {

// The cursor's finger, apart from the mouse, the scripts and the key taps.
constexpr int kFingerId = KeyInput::kTapFingerId + 1;
enum Phase { kBegan, kMoved, kEnded };

// Half a cell, and the frame drawn just inside it: a light band with a dark
// edge, so it shows over every fruit, obstacle and floor.
constexpr float kHalfCell = 29;
constexpr float kBand = 4;
constexpr float kEdge = 2;
constexpr Color4B kIdleColour{255, 255, 255, 240};
constexpr Color4B kDrawingColour{255, 196, 0, 255};
constexpr Color4B kEdgeColour{20, 20, 40, 210};

void frame(Renderer& out, const Affine& world, Rect r, float width, Color4B colour) {
    const float x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    out.fillRect(world, Rect(x, y, w, width), colour);
    out.fillRect(world, Rect(x, y + h - width, w, width), colour);
    out.fillRect(world, Rect(x, y + width, width, h - 2 * width), colour);
    out.fillRect(world, Rect(x + w - width, y + width, width, h - 2 * width), colour);
}

// Keypad digits laid out as the keys sit: 7 8 9 / 4 _ 6 / 1 2 3.
bool keypadStep(Key key, int& dx, int& dy) {
    const int n = static_cast<int>(key) - static_cast<int>(Key::Keypad0);
    if (n < 1 || n > 9 || n == 5) return false;
    dx = (n - 1) % 3 - 1;
    dy = 1 - (n - 1) / 3;
    return true;
}

} // namespace

RefPtr<BoardCursor> BoardCursor::create(PlayingGameScene& board) {
    return makeRef<BoardCursor>(board);
}

BoardCursor::BoardCursor(PlayingGameScene& board) : board_(board) {
    setName("BoardCursor");
}

void BoardCursor::onEnter() {
    Node::onEnter();
    Director* director = Director::getInstance();
    if (!director) return;
    keyHandler_ = director->getKeyInput()->addHandler(
        this, 0, [this](const ControlEvent& e) { return handle(e); });
    // Before the dialogs' own filters: only a chain the cursor draws is taken.
    backFilter_ = director->getTouchDispatcher()->addBackKeyFilter(
        this, [this] { return cancelChain(); }, DialogLayer::kTouchPriority - 1);
}

void BoardCursor::onExit() {
    if (Director* director = Director::getInstance()) {
        director->getKeyInput()->removeHandler(keyHandler_);
        director->getTouchDispatcher()->removeHandler(backFilter_);
    }
    Node::onExit();
}

int BoardCursor::cell() const {
    const auto exists = [this](int c) {
        return PlayingGameScene::isCell(c) && board_.model().cell(c).state != -1;
    };
    if (exists(cell_)) return cell_;
    // The cell nearest the board's middle (ties to the lower index).
    cell_ = -1;
    float best = 1e9f;
    for (int c = 0; c < PlayingGameScene::kCellCount; ++c) {
        if (!exists(c)) continue;
        const float dr = static_cast<float>(PlayingGameScene::rowOf(c)) - 4.0f;
        const float dc = static_cast<float>(PlayingGameScene::columnOf(c)) - 3.5f;
        if (dr * dr + dc * dc < best) {
            best = dr * dr + dc * dc;
            cell_ = c;
        }
    }
    return cell_;
}

bool BoardCursor::boardTakesTouches() const {
    return board_.isRunning() && board_.isTouchEnabled();
}

bool BoardCursor::takesKeys() const {
    if (!boardTakesTouches()) return false;
    Node* scene = board_.getParent();
    return scene && DialogLayer::openDialogs(scene).empty();
}

double BoardCursor::now() const {
    Director* director = Director::getInstance();
    return director ? director->getTotalTime() : 0;
}

Vec2 BoardCursor::centreOf(int c) const {
    return board_.cellPosition(c);
}

bool BoardCursor::stepOf(const ControlEvent& e, int& dx, int& dy) const {
    if (e.direction(dx, dy)) return true;
    dx = dy = 0;
    if (e.is(Key('w'))) dy = -1;
    if (e.is(Key('s'))) dy = 1;
    if (e.is(Key('a'))) dx = -1;
    if (e.is(Key('d'))) dx = 1;
    if (dx != 0 || dy != 0) return true;
    return e.source == ControlEvent::Source::Keyboard && keypadStep(e.key, dx, dy);
}

bool BoardCursor::handle(const ControlEvent& e) {
    if (!takesKeys()) {
        dropFinger(); // the board stopped taking touches under the finger
        return false;
    }
    if (!e.down) return false;
    int dx = 0, dy = 0;
    if (stepOf(e, dx, dy)) {
        queueStep(dx, dy);
    } else if (e.isConfirm()) {
        confirm();
    } else if (e.is(Key('1')) || e.is(Key('2')) || e.is(Key('3'))) {
        if (!e.repeat) tapBooster(static_cast<int>(e.key) - '0');
    } else if (e.is(PadButton::LeftShoulder) || e.is(PadButton::RightShoulder)) {
        stepBooster(e.is(PadButton::RightShoulder) ? 1 : -1);
    } else if (e.is(PadButton::Start)) {
        if (Director* director = Director::getInstance()) director->getTouchDispatcher()->backKey();
    } else {
        // Tab goes to the focus ring (the pause and booster buttons).
        return false;
    }
    if (!shown_) markPictureChanged();
    shown_ = true;
    return true;
}

void BoardCursor::queueStep(int dx, int dy) {
    if (cancelling_) return;
    if (dx != 0) pendingDx_ = dx;
    if (dy != 0) pendingDy_ = dy;
    if (stepPending_) return;
    stepPending_ = true;
    scheduleOnce([this](float) { applyStep(); }, kCombineSec, "CursorStep");
}

void BoardCursor::applyStep() {
    if (!stepPending_) return;
    stepPending_ = false;
    unschedule("CursorStep");
    const int dx = pendingDx_, dy = pendingDy_;
    pendingDx_ = pendingDy_ = 0;
    const int from = cell();
    if (from < 0) return;
    int row = PlayingGameScene::rowOf(from), column = PlayingGameScene::columnOf(from);
    // Over the cells the level does not have, to the next one it has.
    for (;;) {
        row += dy;
        column += dx;
        if (row < 0 || row >= PlayingGameScene::kRows || column < 0 ||
            column >= PlayingGameScene::kColumns)
            return;
        const int c = row * PlayingGameScene::kColumns + column;
        if (board_.model().cell(c).state != -1) {
            cell_ = c;
            break;
        }
    }
    markPictureChanged();
    // The board may have stopped taking touches since the keys were pressed
    // (a won level ends the chain being drawn): as with a drag, the move
    // reaches it no more, or it would start a chain on a board that is over.
    if (drawing_ && !boardTakesTouches()) dropFinger();
    if (drawing_) {
        touchBoard(kMoved);
        settledAt_ = now() + kSettleSec;
    }
}

void BoardCursor::confirm() {
    if (cancelling_) return;
    applyStep();
    if (drawing_)
        liftWhenSettled();
    else
        fingerDown();
}

void BoardCursor::fingerDown() {
    if (cell() < 0) return;
    drawing_ = true;
    settledAt_ = now() + kSettleSec;
    touchBoard(kBegan);
    markPictureChanged();
    // A booster took the touch, or no chain starts here: the finger lifts.
    scheduleOnce(
        [this](float) {
            if (drawing_ && !cancelling_ && board_.model().chainLength() == 0) fingerUp();
        },
        kCombineSec, "CursorStartCheck");
}

void BoardCursor::liftWhenSettled() {
    const double waitSec = settledAt_ - now();
    if (waitSec <= 0) {
        fingerUp();
        return;
    }
    scheduleOnce([this](float) { fingerUp(); }, static_cast<float>(waitSec), "CursorLift");
}

void BoardCursor::fingerUp() {
    const bool wasDrawing = drawing_;
    dropFinger();
    if (wasDrawing && takesKeys()) touchBoard(kEnded);
}

void BoardCursor::dropFinger() {
    unschedule("CursorLift");
    unschedule("CursorStartCheck");
    unschedule("CursorCancel");
    cancelling_ = false;
    if (!drawing_) return;
    drawing_ = false;
    markPictureChanged();
}

bool BoardCursor::cancelChain() {
    if (!drawing_ || !takesKeys()) return false;
    if (cancelling_) return true;
    unschedule("CursorLift");
    stepPending_ = false;
    unschedule("CursorStep");
    pendingDx_ = pendingDy_ = 0;
    // Up to two fruits release as nothing: no move is spent.
    if (board_.model().chainLength() <= 2) {
        fingerUp();
        return true;
    }
    // Back onto the first fruit cuts the chain back to it.
    cancelling_ = true;
    cell_ = board_.model().chainAt(0);
    touchBoard(kMoved);
    markPictureChanged();
    schedule(
        [this](float) {
            if (!takesKeys() || board_.model().chainLength() <= 2) fingerUp();
        },
        0, "CursorCancel");
    return true;
}

void BoardCursor::touchBoard(int phase) {
    Touch t;
    t.id = kFingerId;
    t.location = board_.convertToWorldSpace(centreOf(cell()));
    t.previousLocation = t.startLocation = t.location;
    const std::vector<Touch> touches{t};
    if (phase == kBegan)
        board_.onTouchesBegan(touches);
    else if (phase == kMoved)
        board_.onTouchesMoved(touches);
    else
        board_.onTouchesEnded(touches);
}

void BoardCursor::tapBooster(int booster) {
    const auto& items = BoardProbe(board_).toolItems();
    if (booster < 1 || booster > 3 || !items[booster - 1]) return;
    MenuItemImage* item = items[booster - 1];
    const Size s = item->getContentSize();
    if (Director* director = Director::getInstance())
        director->getKeyInput()->tapAt(item->convertToWorldSpace({s.width / 2, s.height / 2}));
}

void BoardCursor::stepBooster(int direction) {
    const BoardProbe probe(board_);
    const int armed = probe.armedTool();
    // The boosters that arm when tapped: enabled, with some left.
    auto arms = [&](int n) {
        return n == 0 || (probe.toolItems()[n - 1] && probe.toolItems()[n - 1]->isEnabled() &&
                          probe.toolCounts()[n - 1] > 0);
    };
    int next = armed;
    do {
        next = (next + direction + 4) % 4;
    } while (!arms(next));
    if (next == armed) return;
    // A tap on the armed one disarms it; a tap on another then arms that.
    if (armed != 0) tapBooster(armed);
    if (next != 0) tapBooster(next);
}

void BoardCursor::draw(Renderer& renderer, const Affine& world, uint8_t) {
    if (!shown_ || !takesKeys() || cell() < 0) return;
    const Vec2 c = centreOf(cell());
    const Rect outer(c.x - kHalfCell, c.y - kHalfCell, 2 * kHalfCell, 2 * kHalfCell);
    frame(renderer, world, outer, kEdge, kEdgeColour);
    const Rect band(outer.origin.x + kEdge, outer.origin.y + kEdge, outer.size.width - 2 * kEdge,
                    outer.size.height - 2 * kEdge);
    frame(renderer, world, band, kBand, drawing_ ? kDrawingColour : kIdleColour);
    const Rect inner(band.origin.x + kBand, band.origin.y + kBand, band.size.width - 2 * kBand,
                     band.size.height - 2 * kBand);
    frame(renderer, world, inner, kEdge / 2, kEdgeColour);
}
