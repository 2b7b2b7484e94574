#include "engine/input/TouchDispatcher.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace grove;

namespace {

using Log = std::vector<std::string>;

// A targeted layer that logs every question and claims touches in its area.
struct Claimer : Layer {
    Log* log;
    std::string id;
    Rect area;
    Claimer(Log* l, std::string i, Rect a, int priority, bool swallows)
        : log(l), id(std::move(i)), area(a) {
        setTouchMode(TouchMode::Single);
        setTouchPriority(priority);
        setSwallowsTouches(swallows);
        setTouchEnabled(true);
    }
    bool onTouchBegan(Touch& t) override {
        bool mine = area.containsPoint(t.location);
        // Refusals are logged too, as "ask", so the log shows the order of the questions and where
        // a swallowing claim cut them short.
        log->push_back((mine ? "claim " : "ask ") + id);
        return mine;
    }
    void onTouchMoved(Touch&) override { log->push_back("moved " + id); }
    void onTouchEnded(Touch&) override { log->push_back("ended " + id); }
};

// The board: a multi-touch layer that logs the sets it gets.
struct Board : Layer {
    Log* log;
    // The touch mode is left at its default, which delivers whole sets of touches rather than
    // asking about single ones.
    explicit Board(Log* l) : log(l) { setTouchEnabled(true); }
    // Makes one entry per set, with the finger ids in the order they came: fingers 1 and 2 going
    // down give "began board 1 2".
    void put(const char* what, const std::vector<Touch>& ts) {
        std::string s = std::string(what) + " board";
        for (auto& t : ts)
            s += " " + std::to_string(t.id);
        log->push_back(s);
    }
    void onTouchesBegan(const std::vector<Touch>& ts) override { put("began", ts); }
    void onTouchesMoved(const std::vector<Touch>& ts) override { put("moved", ts); }
    void onTouchesEnded(const std::vector<Touch>& ts) override { put("ended", ts); }
};

constexpr Rect kEverywhere{0, 0, 480, 800};

struct TouchFixture : ::testing::Test {
    Director director;
    RefPtr<Scene> scene = Scene::create();
    Log log;
    TouchDispatcher& td = *director.getTouchDispatcher();
    TouchFixture() { director.runWithScene(scene); }
    void step() { director.mainLoopStep(1.0f / 60); }
    Log tap(Vec2 p, int id = 1) {
        log.clear();
        td.touchesBegan({Touch::at(id, p)});
        td.touchesEnded({Touch::at(id, p)});
        step();
        return log;
    }
    // A modal dialog: full-screen swallowing layer at -128 with a button
    // (its menu, also -128, a child of the dialog at menuZ), over parent at z.
    RefPtr<Claimer> addDialog(const std::string& id, Rect button, Node* parent = nullptr, int z = 0,
                              int menuZ = 0) {
        auto dialog = makeRef<Claimer>(&log, id, kEverywhere, -128, true);
        dialog->addChild(makeRef<Claimer>(&log, id + ".menu", button, -128, true), menuZ);
        (parent ? parent : scene.get())->addChild(dialog, z);
        return dialog;
    }
};

TEST_F(TouchFixture, DialogOverDialogOverBoard) {
    scene->addChild(makeRef<Board>(&log));
    auto panel = makeRef<Claimer>(&log, "panel", Rect{0, 700, 480, 100}, 0, false);
    scene->addChild(panel);
    auto d1 = addDialog("d1", {100, 100, 50, 50});
    auto d2 = addDialog("d2", {300, 300, 50, 50});

    struct Case {
        Vec2 at;
        Log expected;
    };
    // Both dialogs open: the newest dialog's menu, then that dialog, swallow.
    for (const Case& c : {Case{{320, 320}, {"claim d2.menu", "ended d2.menu"}},
                          Case{{120, 120}, {"ask d2.menu", "claim d2", "ended d2"}},
                          Case{{240, 750}, {"ask d2.menu", "claim d2", "ended d2"}}})
        EXPECT_EQ(tap(c.at), c.expected) << c.at.x << "," << c.at.y;

    // Taking the newer dialog off the stage drops its menu as well, so the older dialog is asked
    // first again.
    d2->removeFromParent();
    for (const Case& c : {Case{{120, 120}, {"claim d1.menu", "ended d1.menu"}},
                          Case{{320, 320}, {"ask d1.menu", "claim d1", "ended d1"}}})
        EXPECT_EQ(tap(c.at), c.expected) << c.at.x << "," << c.at.y;

    d1->removeFromParent();
    // No dialog: the non-swallowing panel claims yet the board still gets it.
    for (const Case& c :
         {Case{{240, 750}, {"claim panel", "began board 1", "ended panel", "ended board 1"}},
          Case{{240, 400}, {"ask panel", "began board 1", "ended board 1"}}})
        EXPECT_EQ(tap(c.at), c.expected) << c.at.x << "," << c.at.y;
}

// Among equal priorities the one drawn on top is asked first, whatever the
// order the handlers registered in.
TEST_F(TouchFixture, ADialogOpenedLaterUnderneathAnotherTakesNoTaps) {
    auto top = addDialog("top", {300, 300, 50, 50}, nullptr, 4);
    step();
    auto under = addDialog("under", {100, 100, 50, 50}, nullptr, 2);
    step();
    EXPECT_EQ(tap({120, 120}), (Log{"ask top.menu", "claim top", "ended top"}));
    EXPECT_EQ(tap({320, 320}), (Log{"claim top.menu", "ended top.menu"}));

    // Moved on top: it takes the taps from then on.
    scene->reorderChild(under.get(), 6);
    EXPECT_EQ(tap({120, 120}), (Log{"claim under.menu", "ended under.menu"}));

    top->removeFromParent();
    under->removeFromParent();
    // A dialog opened by a dialog (its child) lies over it, and a later one
    // opened inside the lower dialog stays under the upper one.
    auto lower = addDialog("lower", {100, 100, 50, 50}, nullptr, 4);
    auto upper = addDialog("upper", {300, 300, 50, 50}, nullptr, 4);
    auto inner = addDialog("inner", {200, 200, 50, 50}, lower.get(), 9);
    step();
    EXPECT_EQ(tap({220, 220}), (Log{"ask upper.menu", "claim upper", "ended upper"}));
    upper->removeFromParent();
    EXPECT_EQ(tap({220, 220}), (Log{"claim inner.menu", "ended inner.menu"}));
    EXPECT_EQ(tap({120, 120}), (Log{"ask inner.menu", "claim inner", "ended inner"}));
}

// A node inside another is asked before it, even when drawn under it (a menu
// at a negative z in its dialog).
TEST_F(TouchFixture, ADialogsOwnMenuIsAskedBeforeTheDialogWhateverItsZ) {
    addDialog("d", {100, 100, 50, 50}, nullptr, 0, -1);
    EXPECT_EQ(tap({120, 120}), (Log{"claim d.menu", "ended d.menu"}));
}

// The harness lists reachable buttons by walking the owners in this order.
TEST_F(TouchFixture, TargetedOwnersComeInTheOrderATouchAsksThem) {
    auto top = addDialog("top", {300, 300, 50, 50}, nullptr, 4);
    step();
    auto under = addDialog("under", {100, 100, 50, 50}, nullptr, 2);
    step();
    const std::vector<Node*> owners = td.targetedOwners();
    ASSERT_EQ(owners.size(), 4u);
    EXPECT_EQ(owners[0], top->getChildren()[0].get());
    EXPECT_EQ(owners[1], top.get());
    EXPECT_EQ(owners[2], under->getChildren()[0].get());
    EXPECT_EQ(owners[3], under.get());
}

TEST_F(TouchFixture, LowerPriorityNumbersAreAskedFirstWhateverTheOrder) {
    // The empty areas contain no point, so nobody claims and all four are asked although each
    // would swallow. Equal priorities go newest first: p10b before p10.
    scene->addChild(makeRef<Claimer>(&log, "p-5", Rect{}, -5, true));
    scene->addChild(makeRef<Claimer>(&log, "p10", Rect{}, 10, true));
    scene->addChild(makeRef<Claimer>(&log, "p-200", Rect{}, -200, true));
    scene->addChild(makeRef<Claimer>(&log, "p10b", Rect{}, 10, true));
    EXPECT_EQ(tap({1, 1}), (Log{"ask p-200", "ask p-5", "ask p10b", "ask p10"}));
}

TEST_F(TouchFixture, MovesGoOnlyToTheClaimerAndOthersNeverHearOfIt) {
    scene->addChild(makeRef<Board>(&log));
    scene->addChild(makeRef<Claimer>(&log, "btn", Rect{0, 0, 100, 100}, -128, true));
    td.touchesBegan({Touch::at(1, {50, 50})});
    // The point lies outside the button's 100 by 100 area; the claim made at the press decides who
    // gets the touch, not where the finger is now. The board hears nothing because the button
    // swallows.
    td.touchesMoved({Touch::at(1, {300, 300})}); // still the claimer's
    td.touchesEnded({Touch::at(1, {300, 300})});
    step();
    EXPECT_EQ(log, (Log{"claim btn", "moved btn", "ended btn"}));
}

TEST_F(TouchFixture, BoardGetsSetsOfFingersWithTheirHistory) {
    struct Recorder : Layer {
        std::vector<std::vector<Touch>> moved;
        Recorder() { setTouchEnabled(true); }
        void onTouchesMoved(const std::vector<Touch>& ts) override { moved.push_back(ts); }
    };
    auto rec = makeRef<Recorder>();
    scene->addChild(rec);
    td.touchesBegan({Touch::at(1, {10, 10}), Touch::at(2, {50, 50})});
    td.touchesMoved({Touch::at(1, {20, 15}), Touch::at(2, {60, 50})});
    td.touchesMoved({Touch::at(1, {30, 20})});
    td.touchesMoved({Touch::at(9, {30, 20})}); // never went down: dropped
    step();
    // Four moves were sent in but only two sets arrive: the one for finger 1 alone is the second,
    // and the unknown finger 9 yields none.
    ASSERT_EQ(rec->moved.size(), 2u);
    ASSERT_EQ(rec->moved[0].size(), 2u);
    const Touch& t = rec->moved[1][0];
    EXPECT_EQ(t.id, 1);
    EXPECT_EQ(t.location, (Vec2{30, 20}));
    // The dispatcher fills in the history itself: the previous point comes from the move before,
    // the start point from the press at 10, 10.
    EXPECT_EQ(t.previousLocation, (Vec2{20, 15}));
    EXPECT_EQ(t.startLocation, (Vec2{10, 10}));
    // Neither finger was lifted, so both still count; finger 9 never did.
    EXPECT_EQ(td.activeTouchCount(), 2u);
}

TEST_F(TouchFixture, ADialogClosingInItsOwnHandlerStopsGettingTouches) {
    struct Closer : Claimer {
        using Claimer::Claimer;
        void onTouchEnded(Touch& t) override {
            Claimer::onTouchEnded(t);
            // Unregisters the layer while the dispatcher is still delivering to it, so the
            // dispatcher has to cope with its handlers changing in the middle of a delivery.
            removeFromParent();
        }
    };
    scene->addChild(makeRef<Board>(&log));
    scene->addChild(makeRef<Closer>(&log, "dlg", kEverywhere, -128, true));
    // The second tap reaches the board, which shows that the closed dialog left no handler or
    // claim behind.
    EXPECT_EQ(tap({5, 5}), (Log{"claim dlg", "ended dlg"}));
    EXPECT_EQ(tap({5, 5}), (Log{"began board 1", "ended board 1"}));
}

TEST_F(TouchFixture, HandlersRegisterOnlyWhileOnStage) {
    auto dialog = makeRef<Claimer>(&log, "dlg", kEverywhere, -128, true);
    EXPECT_FALSE(td.hasHandlersOf(dialog.get()));
    scene->addChild(dialog);
    EXPECT_TRUE(td.hasHandlersOf(dialog.get()));
    dialog->removeFromParent();
    EXPECT_FALSE(td.hasHandlersOf(dialog.get()));
    EXPECT_TRUE(tap({5, 5}).empty());
}

TEST_F(TouchFixture, BackKeyGoesToEveryEnabledLayerOnStageNewestFirst) {
    struct Backer : Layer {
        Log* log;
        std::string id;
        Backer(Log* l, std::string i, bool on) : log(l), id(std::move(i)) { setBackKeyEnabled(on); }
        void onBackKey() override { log->push_back(id); }
    };
    scene->addChild(makeRef<Backer>(&log, "map", true));
    scene->addChild(makeRef<Backer>(&log, "deaf", false));
    auto shop = makeRef<Backer>(&log, "shop", true);
    scene->addChild(shop);
    td.backKey();
    step();
    // Unlike a swallowed touch, a back key does not stop at the first layer that hears it.
    EXPECT_EQ(log, (Log{"shop", "map"}));
    log.clear();
    shop->removeFromParent();
    td.backKey();
    step();
    EXPECT_EQ(log, (Log{"map"}));
}

TEST_F(TouchFixture, BackKeyFilterThatTakesTheKeyHidesItFromEveryHandler) {
    struct Backer : Layer {
        Log* log;
        explicit Backer(Log* l) : log(l) { setBackKeyEnabled(true); }
        void onBackKey() override { log->push_back("menu"); }
    };
    auto menu = makeRef<Backer>(&log);
    scene->addChild(menu);
    bool modalOpen = true;
    auto overlay = Node::create();
    // The filter is registered under a node that is never put on the stage; the node serves only
    // as the key for removing it. The flag is captured by reference, so changing it below changes
    // the filter's next answer.
    td.addBackKeyFilter(overlay.get(), [&] {
        log.push_back("overlay");
        return modalOpen;
    });
    td.backKey();
    step();
    EXPECT_EQ(log, (Log{"overlay"}));
    log.clear();
    modalOpen = false;
    td.backKey();
    step();
    EXPECT_EQ(log, (Log{"overlay", "menu"}));
    // The filter refers to locals of this test, while the director lives on until the fixture is
    // torn down, so it is removed by hand here.
    td.removeHandlersOf(overlay.get());
}

TEST_F(TouchFixture, InputWaitsForTheNextFrameStep) {
    scene->addChild(makeRef<Board>(&log));
    td.touchesBegan({Touch::at(3, {1, 1})});
    EXPECT_TRUE(log.empty());
    // The press is held, not lost: the next step delivers it.
    EXPECT_TRUE(td.hasPending());
    step();
    EXPECT_EQ(log, (Log{"began board 3"}));
}

} // namespace
