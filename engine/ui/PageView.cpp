/*
 * Lays pages side by side in a strip and slides that strip behind a clip the size of the view.
 * setOffset() moves the strip left by offset_, so page i is in place at i times the page width.
 * Touches come in through the view's own handlers or, for widgets inside it, through
 * interceptTouchEvent(); both lead from beginTracking() over dragTo() to finishDrag(). That picks
 * a page and calls startScroll(), and update() then animates the strip and reports Turning at the
 * end.
 */
#include "engine/ui/PageView.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace grove {

namespace {

// The row of pages. Draws only the pages that overlap the view: a map of
// twenty full-screen pages costs one or two pages a frame.
class PageStrip : public Node {
  public:
    explicit PageStrip(const PageView* view) : view_(view) { setCascadeOpacityEnabled(true); }

    void visit(Renderer& renderer, const Affine& parentToWorld, uint8_t parentOpacity) override {
        if (!isVisible()) return;
        const Affine world = parentToWorld * getNodeToParentTransform();
        const float left = view_->getScrollOffset();
        const float right = left + view_->getContentSize().width;
        for (const auto& page : getChildren()) {
            const float x = page->getPositionX();
            // With a view 480 wide at offset 240, the range is 240 to 720: pages at 0 and 480 are
            // drawn, the one at 960 is not. A page that only touches an edge is skipped.
            if (x + page->getContentSize().width <= left || x >= right) continue;
            page->visit(renderer, world, parentOpacity);
        }
    }

  private:
    // A plain pointer, because the view holds the strip and a counted reference back would keep
    // both alive.
    const PageView* view_;
};

} // namespace

RefPtr<PageView> PageView::create(Size size) {
    RefPtr<PageView> v = makeRef<PageView>();
    v->setContentSize(size);
    return v;
}

PageView::PageView() {
    setTouchEnabled(true);
    setClippingEnabled(true);
    strip_ = makeRef<PageStrip>(this);
    addChild(strip_);
}

PageView::~PageView() = default;

void PageView::setContentSize(Size s) {
    Panel::setContentSize(s);
    layoutPages();
}

void PageView::addPage(Widget* page) {
    insertPage(page, getPageCount());
}

void PageView::insertPage(Widget* page, int index) {
    if (!page) return;
    index = std::clamp(index, 0, getPageCount());
    // A page put at or before the current one pushes it right, so curPage_ follows: inserting at 0
    // while page 2 is current makes it page 3.
    if (!pages_.empty() && index <= curPage_) ++curPage_;
    pages_.insert(pages_.begin() + index, RefPtr<Widget>(page));
    strip_->addChild(page);
    layoutPages();
}

void PageView::addWidgetToPage(Widget* widget, int index, bool forceCreate) {
    if (!widget || index < 0) return;
    if (index >= getPageCount()) {
        if (!forceCreate) return;
        // Fills the gap with empty panels: index 3 in a view with one page adds three.
        while (getPageCount() <= index)
            addPage(Panel::create(getContentSize()));
    }
    pages_[index]->addChild(widget);
}

void PageView::removePageAtIndex(int index) {
    if (index < 0 || index >= getPageCount()) return;
    strip_->removeChild(pages_[index]);
    pages_.erase(pages_.begin() + index);
    // Stay on the same page when one before it goes.
    if (index < curPage_) --curPage_;
    // Removing the last page while it is current falls back to the one before it; an empty view
    // ends at 0.
    curPage_ = std::clamp(curPage_, 0, std::max(0, getPageCount() - 1));
    layoutPages();
}

void PageView::removeAllPages() {
    strip_->removeAllChildren();
    pages_.clear();
    curPage_ = 0;
    // A scroll under way is dropped without its Turning event, as there is no page left to reach.
    scrolling_ = false;
    layoutPages();
}

Widget* PageView::getPage(int index) const {
    if (index < 0 || index >= getPageCount()) return nullptr;
    return pages_[index].get();
}

void PageView::layoutPages() {
    const Size s = getContentSize();
    for (size_t i = 0; i < pages_.size(); ++i) {
        Widget* p = pages_[i].get();
        p->setAnchorPoint({0, 0});
        p->setContentSize(s);
        p->setPosition(static_cast<float>(i) * s.width, 0);
    }
    // A scroll under way still ends on its page where that page now is.
    if (scrolling_) scrollTo_ = static_cast<float>(curPage_) * s.width;
    // At rest the strip snaps to the current page. During a scroll or drag it stays where it is,
    // limited to the pages that still exist.
    if (!scrolling_ && !dragging_)
        setOffset(static_cast<float>(curPage_) * s.width);
    else
        setOffset(std::clamp(offset_, 0.f, maxOffset()));
}

float PageView::maxOffset() const {
    // The offset of the last page: five pages 480 wide give 1920, and one page or none gives 0.
    return std::max(0, getPageCount() - 1) * pageWidth();
}

void PageView::setOffset(float offset) {
    offset_ = offset;
    strip_->setPosition(-offset, 0);
}

void PageView::scrollToPage(int index) {
    if (pages_.empty()) return;
    startScroll(std::clamp(index, 0, getPageCount() - 1));
}

void PageView::startScroll(int index) {
    // The page counts as current from the start of the scroll, so layoutPages() and a finger that
    // catches the strip already work with the destination.
    curPage_ = index;
    scrolling_ = true;
    scrollFrom_ = offset_;
    scrollTo_ = static_cast<float>(index) * pageWidth();
    scrollElapsedSec_ = 0;
}

void PageView::onEnter() {
    Panel::onEnter();
    scheduleUpdate();
}

void PageView::onExit() {
    unscheduleUpdate();
    // scrolling_ is left alone, so an unfinished scroll goes on after the next onEnter().
    tracking_ = dragging_ = false;
    Panel::onExit();
}

void PageView::update(float dtSec) {
    if (!scrolling_ || dragging_) return;
    scrollElapsedSec_ += dtSec;
    // Already there: end in this step, still with its event.
    const float duration = scrollFrom_ == scrollTo_ ? 0.f : kScrollSec;
    const float t = duration > 0 ? std::min(1.f, scrollElapsedSec_ / duration) : 1.f;
    // Fast at first, then slowing: at half the time, 1 - 0.5 * 0.5 puts the strip at 0.75 of the
    // way.
    const float eased = 1 - (1 - t) * (1 - t);
    setOffset(scrollFrom_ + (scrollTo_ - scrollFrom_) * eased);
    if (t < 1) return;
    scrolling_ = false;
    setOffset(scrollTo_);
    // scrolling_ is already false here, so the callback may start another scroll. The held
    // reference and the copied callback let it remove the view or set a new callback.
    if (eventCallback_) {
        RefPtr<PageView> keep(this);
        EventCallback cb = eventCallback_;
        cb(this, PageViewEventType::Turning);
    }
}

void PageView::visit(Renderer& renderer, const Affine& parentToWorld, uint8_t parentOpacity) {
    if (!isVisible()) return;
    const Size s = getContentSize();
    const Affine world = parentToWorld * getNodeToParentTransform();
    // The clip must be pushed before the pages draw and popped after them; the visibility test
    // comes earlier, so the two stay paired.
    renderer.pushClip(world.applyRect(Rect(0, 0, s.width, s.height)));
    Panel::visit(renderer, parentToWorld, parentOpacity);
    renderer.popClip();
}

void PageView::beginTracking(const Touch& touch) {
    tracking_ = true;
    trackedId_ = touch.id;
    dragging_ = false;
    touchStartX_ = touch.location.x;
    // A finger on the moving row holds it where it is.
    caughtScroll_ = scrolling_;
    scrolling_ = false;
    dragStartOffset_ = offset_;
    samples_.clear();
    sample(touch);
}

void PageView::sample(const Touch& touch) {
    Director* d = Director::getInstance();
    samples_.push_back({d ? d->getTotalTime() : 0.0, touch.location.x});
    // Dropping from the front keeps the samples in time order, which releaseSpeed() needs when it
    // walks back from the newest.
    if (samples_.size() > 16) samples_.erase(samples_.begin());
}

// Average speed between the newest sample and the oldest one within kFlickWindowSec of it. If x
// goes from 300 to 240 in 0.05 s inside the window, the result is -1200. Fewer than two samples,
// or no time between them, gives 0.
float PageView::releaseSpeed() const {
    if (samples_.size() < 2) return 0;
    const Sample& last = samples_.back();
    const Sample* from = &last;
    for (size_t i = samples_.size(); i > 0; --i) {
        if (last.tSec - samples_[i - 1].tSec > kFlickWindowSec) break;
        from = &samples_[i - 1];
    }
    const double dt = last.tSec - from->tSec;
    return dt > 0 ? static_cast<float>((last.x - from->x) / dt) : 0.f;
}

void PageView::dragTo(const Touch& touch) {
    sample(touch);
    const float dx = touch.location.x - touchStartX_;
    // The offset runs against the finger: 50 to the left adds 50. The clamp stops the strip at the
    // first and last page.
    setOffset(std::clamp(dragStartOffset_ - dx, 0.f, maxOffset()));
}

void PageView::finishDrag() {
    const bool caught = caughtScroll_;
    const bool moved = dragging_ || caught;
    tracking_ = dragging_ = caughtScroll_ = false;
    // A plain tap on a resting strip starts no scroll and so causes no event.
    if (!moved || pages_.empty()) return;
    const float w = pageWidth();
    // A finger that caught a scroll is judged from the page that scroll was
    // heading to and by its own drag only, so quick swipes each turn a page
    // and a tap during a snap does not undo the turn.
    const int base =
        caught ? curPage_ : (w > 0 ? static_cast<int>(std::lround(dragStartOffset_ / w)) : 0);
    const float d = caught ? offset_ - dragStartOffset_ : offset_ - static_cast<float>(base) * w;
    int target = base;
    const float speed = releaseSpeed();
    // A flick turns the page only if its direction agrees with d. With d at 30 and the finger
    // moving right again, the strip returns to base unless d alone exceeds the kTurnFraction share
    // of the width.
    const bool flick = std::fabs(d) >= kFlickMinPt && std::fabs(speed) >= kFlickSpeed;
    // Finger moving left (speed < 0) brings the next page.
    if (d > w * kTurnFraction || (flick && d > 0 && speed < 0)) ++target;
    if (d < -w * kTurnFraction || (flick && d < 0 && speed > 0)) --target;
    // A scroll starts even when the target is the page already current, so the strip settles
    // exactly and update() can report it.
    startScroll(std::clamp(target, 0, getPageCount() - 1));
}

bool PageView::onTouchBegan(Touch& touch) {
    // One finger drives the row; others pass through it.
    if (tracking_ || !Panel::onTouchBegan(touch)) return false;
    beginTracking(touch);
    return true;
}

void PageView::onTouchMoved(Touch& touch) {
    if (!isTracked(touch)) return;
    // Smaller movements leave the strip still. Once past the limit, dragTo() counts from the
    // touch's start, so the strip catches up with the finger at once.
    if (!dragging_ && std::fabs(touch.location.x - touchStartX_) > kDragStartPt) dragging_ = true;
    if (dragging_) dragTo(touch);
    Panel::onTouchMoved(touch);
}

void PageView::onTouchEnded(Touch& touch) {
    Panel::onTouchEnded(touch);
    if (isTracked(touch)) finishDrag();
}

void PageView::onTouchCancelled(Touch& touch) {
    Panel::onTouchCancelled(touch);
    // A cancelled touch settles like a lifted one, so the strip does not stop between pages.
    if (isTracked(touch)) finishDrag();
}

bool PageView::interceptTouchEvent(TouchEventType type, Widget* target, Touch& touch) {
    // Touches on the view itself already reach the handlers above and must not be counted twice.
    if (target == this || !isTouchEnabled() || !isEnabled()) return false;
    switch (type) {
    case TouchEventType::Began:
        // A second finger does not take over the strip while the first is tracked.
        if (!tracking_) beginTracking(touch);
        return false;
    case TouchEventType::Moved:
        if (isTracked(touch) && std::fabs(touch.location.x - touchStartX_) > kDragStartPt) {
            dragging_ = true;
            dragTo(touch);
            return true;
        }
        return false;
    case TouchEventType::Ended:
    case TouchEventType::Canceled:
        if (isTracked(touch)) finishDrag();
        return false;
    }
    return false;
}

} // namespace grove
