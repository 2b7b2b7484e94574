#pragma once
// PageView: a horizontal row of pages, one page wide on screen. A finger
// dragged sideways moves the pages with it (also when it went down on a
// button of a page: past kDragStartPt the page view takes the touch over and
// the button is cancelled); on lifting, the view snaps to the next or
// previous page when the drag went past kTurnFraction of the width, or was a
// flick (at least kFlickMinPt, ending faster than kFlickSpeed points a
// second over its last kFlickWindowSec of director time), else back. One finger at a time drives
// the row; other fingers are ignored by it (a button under one still takes it). scrollToPage(i)
// scrolls there in kScrollSec.
//
// Every scroll that ends — a swipe's snap, a snap back, or scrollToPage, even
// to the page already on view — fires exactly one page-turned event, after
// getCurPageIndex() already names the page it ended on; a scroll replaced by
// a newer one before it ends fires nothing. Scrolling advances in update, so
// only while the view is on stage and not paused.
//
// Pages are widgets sized to the view, placed side by side; the view clips
// touches and drawing to its rectangle and skips pages that are out of view.
// Anchor (0, 0); touch enabled by default.

#include "engine/ui/Panel.h"

#include <functional>
#include <vector>

namespace grove {

enum class PageViewEventType { Turning };

class PageView : public Panel {
  public:
    using EventCallback = std::function<void(PageView* sender, PageViewEventType type)>;

    static constexpr float kScrollSec = 0.3f;
    static constexpr float kTurnFraction = 0.2f;
    static constexpr float kDragStartPt = 10.f;
    static constexpr float kFlickMinPt = 50.f;
    static constexpr float kFlickSpeed = 800.f;
    static constexpr float kFlickWindowSec = 0.1f;

    static RefPtr<PageView> create(Size size = {});
    PageView();
    ~PageView() override;

    // Resizes the view and its pages.
    void setContentSize(Size s) override;

    // Appends a page (sized to the view, anchor (0, 0)). The view holds it.
    void addPage(Widget* page);
    void insertPage(Widget* page, int index);
    // Adds widget to page index; with forceCreate, missing pages up to index
    // are created as empty panels first. Without, an index past the end does
    // nothing.
    void addWidgetToPage(Widget* widget, int index, bool forceCreate);
    void removePageAtIndex(int index);
    void removeAllPages();
    // nullptr when out of range.
    Widget* getPage(int index) const;
    const std::vector<RefPtr<Widget>>& getPages() const { return pages_; }
    int getPageCount() const { return static_cast<int>(pages_.size()); }

    // Animated scroll to page index (clamped to the pages there are).
    void scrollToPage(int index);
    // The page the view is on, or is scrolling / snapping to.
    int getCurPageIndex() const { return curPage_; }
    bool isScrolling() const { return scrolling_; }
    bool isDragging() const { return dragging_; }
    // How far the row is moved left, in points (page i is on view at i * width).
    float getScrollOffset() const { return offset_; }

    // One listener; a new one replaces the old. Called from update.
    void addEventListener(EventCallback callback) { eventCallback_ = std::move(callback); }

    void onEnter() override;
    void onExit() override;
    void update(float dtSec) override;
    // Draws clipped to the view's rectangle.
    void visit(Renderer& renderer, const Affine& parentToWorld, uint8_t parentOpacity) override;

  protected:
    bool onTouchBegan(Touch& touch) override;
    void onTouchMoved(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    void onTouchCancelled(Touch& touch) override;
    bool interceptTouchEvent(TouchEventType type, Widget* target, Touch& touch) override;

  private:
    void layoutPages();
    void dragTo(const Touch& touch);
    void sample(const Touch& touch);
    // Finger speed over the last kFlickWindowSec, points a second (+ right).
    float releaseSpeed() const;
    void beginTracking(const Touch& touch);
    bool isTracked(const Touch& touch) const { return tracking_ && touch.id == trackedId_; }
    void finishDrag();
    void setOffset(float offset);
    void startScroll(int index);
    float pageWidth() const { return getContentSize().width; }
    float maxOffset() const;

    std::vector<RefPtr<Widget>> pages_;
    RefPtr<Node> strip_; // holds the pages; moved left by offset_
    EventCallback eventCallback_;
    int curPage_ = 0;
    float offset_ = 0;
    bool dragging_ = false;
    bool tracking_ = false;     // a finger is down on the view or a page widget
    bool caughtScroll_ = false; // that finger stopped a scroll under way
    int trackedId_ = 0;
    struct Sample {
        double tSec;
        float x;
    };
    std::vector<Sample> samples_; // recent positions of the tracked finger
    float dragStartOffset_ = 0;
    float touchStartX_ = 0;
    bool scrolling_ = false;
    float scrollFrom_ = 0;
    float scrollTo_ = 0;
    float scrollElapsedSec_ = 0;
};

} // namespace grove
