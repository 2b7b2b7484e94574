/*
 * Exercises the node tree inside a running scene: who keeps nodes alive, when they enter and
 * leave, how children are ordered and how coordinates convert. Timers and actions go through the
 * director's real scheduler and action manager, moved on by fixed steps of 1/60 second. A probe
 * node counts destructions and can log stage events in statics shared by all probes, so each test
 * starts the count at zero, and the test that logs takes its log away again.
 */
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace grove;

namespace {

// Counts destructions and logs stage events, to see frees and order.
struct Probe : Node {
    static inline int deaths = 0;
    // Null turns logging off, so a test that looks just at destructions needs no list.
    static inline std::vector<std::string>* log = nullptr;
    std::string id;
    explicit Probe(std::string i) : id(std::move(i)) {}
    ~Probe() override { ++deaths; }
    void onEnter() override {
        // Written before the base call, which goes on to the children, so a parent's line comes
        // ahead of theirs.
        if (log) log->push_back("enter " + id);
        Node::onEnter();
    }
    void onExit() override {
        if (log) log->push_back("exit " + id);
        Node::onExit();
    }
};

struct NodeFixture : ::testing::Test {
    Director director;
    RefPtr<Scene> scene = Scene::create();
    NodeFixture() {
        Probe::deaths = 0;
        // The scene runs from here on without a step, so a child added to it enters during
        // addChild.
        director.runWithScene(scene);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            director.mainLoopStep(1.0f / 60);
    }
};

TEST_F(NodeFixture, RemoveWithCleanupStopsTheWholeSubtreeAndFreesIt) {
    int ticks = 0;
    {
        auto root = makeRef<Probe>("root");
        auto mid = makeRef<Probe>("mid");
        auto leaf = makeRef<Probe>("leaf");
        root->addChild(mid);
        mid->addChild(leaf);
        scene->addChild(root, 0, 5);
        // The casts give the list a single element type; three RefPtr<Probe> pointers beside Node*
        // would not be deduced otherwise.
        for (Node* n : {(Node*)root.get(), (Node*)mid.get(), (Node*)leaf.get()}) {
            n->runAction(RepeatForever::create(RotateBy::create(1, 90)));
            n->schedule([&](float) { ++ticks; }, 0.1f, "tick");
            n->scheduleOnce([&](float) { ++ticks; }, 5, "later");
        }
    }
    frames(6);
    // Six frames make 0.1 seconds: each of the three nodes has ticked once, and the timers set for
    // 5 seconds are still waiting.
    EXPECT_EQ(ticks, 3);
    scene->removeChildByTag(5);
    // The test's own pointers ended with the block above, so three deaths at once mean that
    // neither the tree nor a timer or action still holds a node.
    EXPECT_EQ(Probe::deaths, 3);
    // Ten seconds, well past the 5 at which the single-shot timers would have fired.
    frames(600);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(director.getScheduler()->timerCount(), 0u);
    EXPECT_EQ(director.getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeFixture, RemoveWithoutCleanupKeepsTimersWaitingUntilReadded) {
    int ticks = 0;
    auto n = makeRef<Probe>("n");
    scene->addChild(n);
    n->schedule([&](float) { ++ticks; }, 0.1f, "tick");
    n->removeFromParent(false);
    frames(60);
    EXPECT_EQ(ticks, 0);
    scene->addChild(n);
    frames(60);
    // One second at 0.1 gives ten ticks: the second spent outside the tree is not made up.
    EXPECT_EQ(ticks, 10);
}

TEST_F(NodeFixture, ATimerKeepsItsNodeAliveUntilCancelled) {
    Node* raw = nullptr;
    {
        auto n = makeRef<Probe>("n");
        raw = n.get();
        // This node never gets a parent, so after the block the timer holds the only reference to
        // it.
        n->schedule([](float) {}, 1, "t");
    }
    EXPECT_EQ(Probe::deaths, 0);
    // Cancelling drops that last reference and the node dies, so the raw pointer must not be used
    // after this line.
    raw->unschedule("t");
    EXPECT_EQ(Probe::deaths, 1);
}

TEST_F(NodeFixture, ParentsEnterBeforeChildrenAndChildrenMayChangeTheTreeOnEnter) {
    std::vector<std::string> log;
    Probe::log = &log;
    struct Spawner : Probe {
        using Probe::Probe;
        void onEnter() override {
            Probe::onEnter();
            // Add a sibling and remove itself while the parent is entering.
            getParent()->addChild(makeRef<Probe>("late"));
            // Comes last because a removed node has no parent left to add the sibling to.
            removeFromParent();
        }
    };
    auto a = makeRef<Probe>("a");
    a->addChild(makeRef<Probe>("a1"));
    a->addChild(makeRef<Spawner>("s"));
    a->addChild(makeRef<Probe>("a2"));
    scene->addChild(a);
    // The list is a local, while the nodes stay in the scene and leave the stage later, so logging
    // is switched off first.
    Probe::log = nullptr;
    // "late" enters as soon as it is added, since its parent is already on stage. That puts it
    // ahead of "a2", which was added earlier but has not been reached yet.
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "enter a1", "enter s", "enter late",
                                             "exit s", "enter a2"}));
    // a1, a2 and late; the spawner has gone.
    EXPECT_EQ(a->getChildrenCount(), 3u);
}

TEST_F(NodeFixture, ChildrenSortByZThenArrivalAndTagsFindThem) {
    auto p = Node::create();
    auto c1 = Node::create(), c2 = Node::create(), c3 = Node::create(), c4 = Node::create();
    p->addChild(c1, 1, 11);
    p->addChild(c2, -1, 12);
    p->addChild(c3, 1, 13);
    p->addChild(c4, 0, 11);
    auto order = [&] {
        std::vector<Node*> v;
        for (auto& c : p->getChildren())
            v.push_back(c.get());
        return v;
    };
    // Sorted by z as -1, 0, 1, 1, with c1 ahead of c3 because it was added first.
    EXPECT_EQ(order(), (std::vector<Node*>{c2.get(), c4.get(), c1.get(), c3.get()}));
    EXPECT_EQ(p->getChildByTag(11), c4.get()); // first in drawing order
    c1->setLocalZOrder(1);                     // goes after others of equal z
    EXPECT_EQ(order(), (std::vector<Node*>{c2.get(), c4.get(), c3.get(), c1.get()}));
    EXPECT_EQ(p->getChildByTag(99), nullptr);
    p->removeChildByTag(13);
    EXPECT_EQ(p->getChildrenCount(), 3u);
    // The removed child lives on through the test's own pointer, so it can still be asked for its
    // parent.
    EXPECT_EQ(c3->getParent(), nullptr);
}

TEST_F(NodeFixture, TransformsPivotOnTheAnchorAndConvertBothWays) {
    auto parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    auto child = Node::create();
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    child->setRotation(90); // clockwise on screen
    parent->addChild(child);

    // The anchor lands on the position.
    Vec2 anchorWorld = child->convertToWorldSpace({20, 10});
    // Half of 40 by 20 makes (20, 10) the anchor, which sits at (10, 10) in the parent. The parent
    // doubles that and adds its position: 100 + 20 and 200 + 20.
    EXPECT_NEAR(anchorWorld.x, 120, 1e-3);
    EXPECT_NEAR(anchorWorld.y, 220, 1e-3);
    // Local +x turns to screen -y when rotated clockwise.
    Vec2 right = child->convertToWorldSpace({40, 10});
    EXPECT_NEAR(right.x, 120, 1e-3);
    // The point lies 20 to the right of the anchor. Turned clockwise that is 20 down, doubled by
    // the parent to 40: 220 - 40.
    EXPECT_NEAR(right.y, 180, 1e-3);
    Touch t;
    t.location = right;
    Vec2 back = child->convertTouchToNodeSpace(t);
    EXPECT_NEAR(back.x, 40, 1e-3);
    EXPECT_NEAR(back.y, 10, 1e-3);
    // Bounding box in the parent's space: rotated 40x20 around (10,10).
    Rect box = child->getBoundingBox();
    // The quarter turn swaps the sides, so the box is 20 wide and 40 tall around (10, 10). The
    // parent's scale has no part in it.
    EXPECT_NEAR(box.minX(), 0, 1e-3);
    EXPECT_NEAR(box.maxX(), 20, 1e-3);
    EXPECT_NEAR(box.minY(), -10, 1e-3);
    EXPECT_NEAR(box.maxY(), 30, 1e-3);
}

TEST_F(NodeFixture, AddingANodeThatHasAParentIsRefused) {
    auto a = Node::create(), b = Node::create(), c = Node::create();
    a->addChild(c);
    b->addChild(c);
    // A node has one parent at a time. The second call changes nothing, so a node has to be
    // removed before it can move elsewhere.
    EXPECT_EQ(c->getParent(), a.get());
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

} // namespace
