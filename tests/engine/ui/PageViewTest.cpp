// The page view: swipes that turn or snap back, scrollToPage, one page-turned
// event per finished scroll, and the hand-over of a drag that starts on a
// page's button.
#include "WidgetTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"

#include <gtest/gtest.h>

#include <ostream>

namespace grove {
namespace {

using testsupport::WidgetStage;

// Three pages, each 480 wide with one button, and a log of everything they report. Page i is at
// rest when the scroll offset is 480 * i.
struct PagedStage : WidgetStage {
    RefPtr<PageView> view = PageView::create({480, 800});
    std::vector<int> turns; // page index at each event
    // One log per page, so a test can tell which page's button was reached.
    std::vector<TouchEventType> buttonEvents[3];

    PagedStage() {
        testsupport::registerPicture("widgets_btn.png", 80, 80);
        for (int i = 0; i < 3; ++i) {
            RefPtr<Panel> page = Panel::create();
            // Each page's button sits at a different place on screen.
            RefPtr<Button> b = Button::create("widgets_btn.png");
            // The buttons stand at x 100, 200 and 300, so a touch at one of these places tells the
            // pages apart.
            b->setPosition(100 + 100 * i, 400);
            b->addTouchEventListener(
                [this, i](Widget*, TouchEventType t) { buttonEvents[i].push_back(t); });
            page->addChild(b);
            view->addPage(page);
        }
        // Records the page index as it reads when the event fires, so the log shows both how many
        // events came and for which page.
        view->addEventListener(
            [this](PageView* v, PageViewEventType) { turns.push_back(v->getCurPageIndex()); });
        widgets->addWidget(view);
        step();
    }
    // Runs a little longer than a full scroll takes, so any snap or scroll under way has ended and
    // sent its event.
    void settle() { step(PageView::kScrollSec + 0.1f); }
};

// expectedTurns counts events, not changes of page: a drag that snaps back to its own page still
// ends a scroll and gives one.
struct SwipeCase {
    const char* name;
    int startPage;
    Vec2 from, to;
    int expectedPage;
    int expectedTurns;
    // Sets the speed of the finger: 80 points take 4 frames at 20 and 40 frames at 2.
    float stepPt = 20; // finger travel per frame
};

void PrintTo(const SwipeCase& c, std::ostream* os) {
    *os << c.name;
}

class PageViewSwipe : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(PageViewSwipe, SnapsToAWholePageWithOneEvent) {
    const SwipeCase& c = GetParam();
    PagedStage s;
    // Getting to the start page fires an event of its own, which is cleared so that only the swipe
    // is counted.
    if (c.startPage) {
        s.view->scrollToPage(c.startPage);
        s.settle();
        s.turns.clear();
    }
    s.drag(c.from, c.to, c.stepPt);
    s.settle();
    EXPECT_EQ(s.view->getCurPageIndex(), c.expectedPage);
    EXPECT_FLOAT_EQ(s.view->getScrollOffset(), 480.f * c.expectedPage);
    EXPECT_EQ(s.turns.size(), static_cast<size_t>(c.expectedTurns));
    // A still tap leaves the log empty, and back() on an empty vector is undefined.
    if (!s.turns.empty()) {
        EXPECT_EQ(s.turns.back(), c.expectedPage);
    }
    EXPECT_FALSE(s.view->isScrolling());
}

// Distance and speed both count. 200 points turn the page. 80 points turn it at 20 a frame but
// snap back at 2 a frame, and 40 points snap back even at the quick pace. 460 points, nearly a
// full width, still turn just one page. Pulling past either end returns to the same page and still
// gives one event.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageViewSwipe,
    ::testing::Values(SwipeCase{"LeftPastThresholdTurns", 0, {400, 200}, {200, 200}, 1, 1},
                      SwipeCase{"RightPastThresholdGoesBack", 1, {100, 200}, {300, 210}, 0, 1},
                      SwipeCase{"ShortDragSnapsBack", 0, {400, 200}, {360, 200}, 0, 1},
                      SwipeCase{"QuickFlickTurns", 0, {400, 200}, {320, 200}, 1, 1},
                      SwipeCase{"QuickFlickBackTurns", 1, {200, 200}, {280, 200}, 0, 1},
                      SwipeCase{"SlowMediumDragSnapsBack", 0, {400, 200}, {320, 200}, 0, 1, 2},
                      SwipeCase{"LongDragTurnsOnlyOnePage", 0, {470, 200}, {10, 200}, 1, 1},
                      SwipeCase{"PastTheFirstPageStays", 0, {100, 200}, {400, 200}, 0, 1},
                      SwipeCase{"PastTheLastPageStays", 2, {400, 200}, {100, 200}, 2, 1},
                      SwipeCase{"DragFromAButtonTurns", 0, {100, 400}, {-100, 400}, 1, 1},
                      SwipeCase{"StillTapTurnsNothing", 0, {400, 200}, {400, 200}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageView, ADragThatStartsOnAButtonCancelsTheButton) {
    PagedStage s;
    s.drag({100, 400}, {-100, 400});
    s.settle();
    // Stops the test here if nothing was logged, because front() and back() need at least one
    // entry.
    ASSERT_FALSE(s.buttonEvents[0].empty());
    EXPECT_EQ(s.buttonEvents[0].front(), TouchEventType::Began);
    EXPECT_EQ(s.buttonEvents[0].back(), TouchEventType::Canceled);
    for (TouchEventType t : s.buttonEvents[0])
        EXPECT_NE(t, TouchEventType::Ended);
    // The button is the first and only child that the stage put on the page, so the cast holds.
    auto* button = static_cast<Button*>(s.view->getPage(0)->getChildren()[0].get());
    EXPECT_FALSE(button->isHighlighted());
}

TEST(PageView, ATapOnTheShownPagesButtonReachesOnlyThatButton) {
    PagedStage s;
    s.view->scrollToPage(1);
    s.settle();
    s.turns.clear();
    // Page 0's button would be at x 100 if page 0 were on view.
    s.send('d', 100, 400);
    s.send('u', 100, 400);
    s.send('d', 200, 400);
    s.send('m', 204, 402); // a jitter under the drag threshold
    s.send('u', 204, 402);
    s.settle();
    EXPECT_TRUE(s.buttonEvents[0].empty());
    EXPECT_EQ(s.buttonEvents[1],
              (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Moved,
                                           TouchEventType::Ended}));
    EXPECT_TRUE(s.turns.empty());
    EXPECT_EQ(s.view->getCurPageIndex(), 1);
}

TEST(PageView, ScrollToPageAnimatesAndFiresOnceAtTheEnd) {
    PagedStage s;
    s.view->scrollToPage(2);
    EXPECT_EQ(s.view->getCurPageIndex(), 2); // named at once
    // Halfway in time the offset must lie strictly between 0 and 960, the place of page 2, and no
    // event may have come yet.
    s.step(PageView::kScrollSec / 2);
    EXPECT_TRUE(s.view->isScrolling());
    EXPECT_GT(s.view->getScrollOffset(), 0.f);
    EXPECT_LT(s.view->getScrollOffset(), 960.f);
    EXPECT_TRUE(s.turns.empty());
    s.settle();
    EXPECT_EQ(s.turns, std::vector<int>{2});
    EXPECT_FLOAT_EQ(s.view->getScrollOffset(), 960.f);
}

TEST(PageView, ScrollEdgeCases) {
    PagedStage s;
    // To the page on view: still one event, in the next frame.
    s.view->scrollToPage(0);
    s.step();
    EXPECT_EQ(s.turns, std::vector<int>{0});

    // Replaced before it ends: only the last one fires.
    s.turns.clear();
    // The scroll to page 2 is dropped after a third of its time, so it never finishes and sends no
    // event.
    s.view->scrollToPage(2);
    s.step(PageView::kScrollSec / 3);
    s.view->scrollToPage(1);
    s.settle();
    EXPECT_EQ(s.turns, std::vector<int>{1});

    // Out of range is clamped.
    s.turns.clear();
    // With three pages 99 becomes 2 and -5 becomes 0. The log isn't cleared in between, so it ends
    // as 2, 0.
    s.view->scrollToPage(99);
    s.settle();
    EXPECT_EQ(s.turns, std::vector<int>{2});
    s.view->scrollToPage(-5);
    s.settle();
    EXPECT_EQ(s.turns, (std::vector<int>{2, 0}));
}

TEST(PageView, AFingerCatchesAScrollAndTheReleaseFinishesIt) {
    PagedStage s;
    s.view->scrollToPage(2);
    s.step(PageView::kScrollSec / 3);
    s.send('d', 300, 200);
    // Read right after the finger lands; the 0.2 s that follow would change it if the scroll were
    // still running.
    const float held = s.view->getScrollOffset();
    s.step(0.2f);
    EXPECT_FLOAT_EQ(s.view->getScrollOffset(), held);
    s.send('u', 300, 200);
    s.settle();
    // The still finger does not undo the scroll: it goes on to its page, with one event.
    EXPECT_EQ(s.turns, std::vector<int>{2});
    EXPECT_FLOAT_EQ(s.view->getScrollOffset(), 960.f);
}

TEST(PageView, QuickSwipesDuringASnapEachTurnAPage) {
    PagedStage s;
    s.drag({400, 200}, {200, 200});     // turns towards page 1
    s.step(2 * testsupport::kFrameSec); // still snapping
    // If the snap were already over, the second drag would be an ordinary swipe and the test would
    // prove nothing.
    ASSERT_TRUE(s.view->isScrolling());
    s.drag({400, 200}, {200, 200}); // caught mid-snap, a second turn
    s.settle();
    EXPECT_EQ(s.view->getCurPageIndex(), 2);
    EXPECT_FLOAT_EQ(s.view->getScrollOffset(), 960.f);
    // The first snap was caught before it ended, so only the second one reports.
    EXPECT_EQ(s.turns, std::vector<int>{2});
}

TEST(PageView, ASecondFingerDoesNotDisturbTheDrag) {
    PagedStage s;
    s.send('d', 400, 200, 1);
    s.send('m', 300, 200, 1);
    s.send('d', 50, 600, 2); // lands on the view
    s.send('m', 450, 600, 2);
    s.send('u', 450, 600, 2);
    // Finger 1 has gone 100 points to the left, hence 100. The second finger's 400 points to the
    // right add nothing, and its lift doesn't end the drag.
    EXPECT_FLOAT_EQ(s.view->getScrollOffset(), 100.f);
    s.send('m', 200, 200, 1);
    s.send('u', 200, 200, 1);
    s.settle();
    EXPECT_EQ(s.view->getCurPageIndex(), 1);
    EXPECT_EQ(s.turns, std::vector<int>{1});
}

// Switching touch off blocks the finger alone; scrolling from code still moves the page and
// reports it.
TEST(PageView, TouchDisabledIgnoresSwipesButStillScrolls) {
    PagedStage s;
    s.view->setTouchEnabled(false);
    s.drag({400, 200}, {100, 200});
    s.settle();
    EXPECT_EQ(s.view->getCurPageIndex(), 0);
    EXPECT_TRUE(s.turns.empty());
    s.view->scrollToPage(1);
    s.settle();
    EXPECT_EQ(s.turns, std::vector<int>{1});
}

TEST(PageView, PagesAreManaged) {
    RefPtr<PageView> v = PageView::create({480, 800});
    RefPtr<Panel> extra = Panel::create();
    // With false the missing page isn't created and the widget isn't added. With true below, pages
    // 0 and 1 are made as well so that index 2 exists.
    v->addWidgetToPage(extra, 2, false);
    EXPECT_EQ(v->getPageCount(), 0);
    v->addWidgetToPage(extra, 2, true);
    ASSERT_EQ(v->getPageCount(), 3);
    EXPECT_EQ(extra->getParent(), v->getPage(2));
    EXPECT_EQ(v->getPage(2)->getPosition(), Vec2(960, 0));
    EXPECT_EQ(v->getPage(1)->getContentSize(), Size(480, 800));
    // The pages behind move up: the former page 2 is now page 1 and shifts from x 960 to 480.
    v->removePageAtIndex(0);
    EXPECT_EQ(v->getPageCount(), 2);
    EXPECT_EQ(v->getPage(1)->getPosition(), Vec2(480, 0));
    EXPECT_EQ(v->getPage(5), nullptr);
    // Removing a page under a scroll: it ends on its page's new place.
    v->addPage(Panel::create());
    v->scrollToPage(2);
    // The scroll was heading for page 2, which becomes page 1 when page 0 goes, so the target
    // index drops with it and the scroll ends at 480, not 960.
    v->removePageAtIndex(0);
    EXPECT_EQ(v->getCurPageIndex(), 1);
    // This view isn't in a scene, so time is passed to it by hand, in one step long enough to end
    // the scroll.
    v->update(1.0f);
    EXPECT_FLOAT_EQ(v->getScrollOffset(), 480.f);
    v->removeAllPages();
    EXPECT_EQ(v->getPageCount(), 0);
    v->scrollToPage(1); // nothing to scroll to
    EXPECT_FALSE(v->isScrolling());
}

} // namespace
} // namespace grove
