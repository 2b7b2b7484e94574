/*
 * Starts actions on nodes, steps the clock and checks which actions are still held, what they keep
 * alive and where the nodes end up. Time passes only inside frames(), 1/60 s a step here, so 30
 * frames are half of a one-second action. Several tests keep their own reference to an action or
 * node, to look at it after it was stopped or removed.
 */
#include "ActionTestSupport.h"

using namespace grove;
using grove::testing::ActionFixture;
using grove::testing::expectAt;

namespace {

using ActionManagerTest = ActionFixture;

TEST_F(ActionManagerTest, StopByTagStopsOnlyTheFirstActionWithThatTag) {
    auto a = MoveBy::create(1, {100, 0});
    auto b = RotateBy::create(1, 90);
    auto c = ScaleTo::create(1, 3);
    a->setTag(10);
    b->setTag(22);
    c->setTag(22);
    node->runAction(a);
    node->runAction(b);
    node->runAction(c);
    frames(30);
    node->stopActionByTag(22);
    EXPECT_EQ(node->getActionByTag(22), c.get());
    EXPECT_EQ(node->getActionByTag(10), a.get());
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(b->getTarget(), nullptr);
    frames(30);
    expectAt(*node, 100, 0);
    // The rotation was stopped at frame 30 of 60 and keeps the 45 of 90 degrees it had reached.
    EXPECT_NEAR(node->getRotation(), 45, 1e-3);
    EXPECT_FLOAT_EQ(node->getScale(), 3);
    EXPECT_EQ(node->getActionByTag(10), nullptr);
}

TEST_F(ActionManagerTest, StopAllAndPauseActOnOneNodeOnly) {
    auto other = Node::create();
    scene->addChild(other);
    node->runAction(MoveBy::create(1, {60, 0}));
    node->runAction(FadeOut::create(1));
    other->runAction(MoveBy::create(1, {60, 0}));
    frames(30);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    other->pause();
    frames(30);
    expectAt(*node, 30, 0);
    expectAt(*other, 30, 0);
    // The paused move goes on with the half second it had left; the 30 paused frames do not count.
    other->resume();
    frames(30);
    expectAt(*other, 60, 0);
}

TEST_F(ActionManagerTest, ARunningActionKeepsARemovedNodeAlive) {
    // Reports its destruction through an outside counter, which can still be read once the node is
    // gone.
    struct Counted : Node {
        int* deaths;
        explicit Counted(int* d) : deaths(d) {}
        ~Counted() override { ++*deaths; }
    };
    int deaths = 0;
    Node* raw;
    {
        auto n = makeRef<Counted>(&deaths);
        raw = n.get();
        scene->addChild(n);
        n->runAction(MoveBy::create(1, {10, 0}));
    }
    // Off stage without clean-up: the action waits, holding the node.
    raw->removeFromParent(false);
    // Twice the length of the move: if it still ran off stage, it would finish and release the
    // node.
    frames(120);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(raw->getNumberOfRunningActions(), 1u);
    // This drops the last reference and destroys the node, so raw must not be used afterwards.
    raw->stopAllActions();
    EXPECT_EQ(deaths, 1);
}

TEST_F(ActionManagerTest, ActionsMayRemoveTheirOwnNode) {
    int calls = 0;
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                     CallFunc::create([&] { ++calls; })));
    auto held = node; // keep it to look at afterwards
    // Leaves held as the only reference of the test; the fixture's node is null from here on.
    node.reset();
    frames(10);
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_EQ(held->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(calls, 0); // clean-up stopped the sequence at once
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionManagerTest, AnActionStartedFromACallbackBeginsInTheNextFrame) {
    node->runAction(CallFunc::create([](Node* n) { n->runAction(MoveBy::create(0.5f, {30, 0})); }));
    frames(1);
    expectAt(*node, 0, 0);
    // The move covers 1 unit a frame. Starting in the callback's own frame would put it at 16
    // here, not 15.
    frames(15);
    expectAt(*node, 15, 0);
}

TEST_F(ActionManagerTest, AnActionRunsOnOneNodeAtATime) {
    auto other = Node::create();
    scene->addChild(other);
    auto move = MoveBy::create(1, {10, 0});
    node->runAction(move);
    other->runAction(move); // refused, logged
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(move->getTarget(), node.get());
}

} // namespace
