/*
 * Builds one screen of widgets and effects and ties them together with callbacks. build creates
 * everything once; after that, taps, page turns and a repeating timer drive it. Arrow buttons
 * scroll the page view, whose page-turned event rewrites the page caption, and page buttons add
 * particle bursts to the layer itself. A video request leaves through the caller's callback, and
 * its result comes back through showVideoResult. The text, armature and page members are filled in
 * by build, so a layer has to come from create or scene.
 */
#include "engine/ui/ShowcaseLayer.h"

#include "engine/core/LayerColor.h"
#include "engine/render/Armature.h"
#include "engine/render/ArmatureDataManager.h"
#include "engine/render/ParticleSystem.h"

namespace grove {

namespace {

constexpr float kAnimationCycleSec = 2.0f;

} // namespace

RefPtr<Scene> ShowcaseLayer::scene(const ShowcaseContent& content, VideoRequest onVideo) {
    RefPtr<Scene> s = Scene::create();
    s->addChild(LayerColor::create({24, 28, 40, 255}), -1);
    s->addChild(create(content, std::move(onVideo)));
    return s;
}

RefPtr<ShowcaseLayer> ShowcaseLayer::create(const ShowcaseContent& content, VideoRequest onVideo) {
    RefPtr<ShowcaseLayer> layer = makeRef<ShowcaseLayer>();
    layer->build(content, std::move(onVideo));
    return layer;
}

// The caption also becomes the node name, which is how getButton finds the button, so captions
// need to be unique in the layer. Reads the font from content_, which build therefore sets first.
RefPtr<Panel> ShowcaseLayer::makeButton(const std::string& caption, Vec2 centre, Size size,
                                        std::function<void(Widget*)> onTap, Node* parent) {
    RefPtr<Panel> b = Panel::create(size);
    b->setBackgroundColor({70, 110, 190, 255});
    // Replaces Panel's (0, 0) anchor so that the position names the button's middle.
    b->setAnchorPoint({0.5f, 0.5f});
    b->setPosition(centre);
    b->setName(caption);
    b->setTouchEnabled(true);
    RefPtr<Text> label = Text::create(caption, content_.fontFile);
    b->addChildAtCenter(label);
    b->addTouchEventListener([onTap = std::move(onTap)](Widget* w, TouchEventType t) {
        auto* panel = static_cast<Panel*>(w);
        // Canceled restores the normal colour too, so a button does not stay bright when the page
        // view takes its touch over for a drag.
        panel->setBackgroundColor(t == TouchEventType::Began ? Color4B{120, 160, 240, 255}
                                                             : Color4B{70, 110, 190, 255});
        if (t == TouchEventType::Ended) onTap(w);
    });
    parent->addChild(b, 1);
    return b;
}

void ShowcaseLayer::build(const ShowcaseContent& content, VideoRequest onVideo) {
    content_ = content;
    RefPtr<Text> title = Text::create("Engine showcase", content.fontFile);
    title->setPosition(240, 760);
    addWidget(title);

    // Pages: three colours, a caption and a burst button on each.
    pages_ = PageView::create({480, 420});
    pages_->setPosition(0, 230);
    // Indexed by page, so it needs an entry for each of the kPageCount pages.
    const Color4B colours[kPageCount] = {
        {150, 60, 60, 255}, {60, 140, 80, 255}, {70, 80, 160, 255}};
    for (int i = 0; i < kPageCount; ++i) {
        RefPtr<Panel> page = Panel::create();
        page->setBackgroundColor(colours[i]);
        page->setTag(i);
        pages_->addPage(page);
        RefPtr<Text> caption = Text::create("Page " + std::to_string(i + 1), content.fontFile);
        caption->setPosition(240, 360);
        page->addChild(caption);
        const std::string name = "Burst " + std::to_string(i + 1);
        makeButton(
            name, {240, 200}, {180, 60},
            [this](Widget* w) {
                // The point is 80 up from the button's bottom edge, 20 above its 60 point height,
                // and centred at 180 / 2 = 90. It goes out in world space because fireBurst
                // converts it to the layer's space.
                fireBurst(w->convertToWorldSpace({w->getContentSize().width / 2, 80}));
            },
            page);
    }
    // Written by hand because the listener below runs only once a scroll ends; the 3 has to match
    // kPageCount.
    pageText_ = Text::create("page 1 of 3", content.fontFile);
    pageText_->setPosition(240, 205);
    addWidget(pageText_);
    // Captures a plain this: the layer holds pages_, which holds this callback, so a counted
    // reference would form a cycle.
    pages_->addEventListener([this](PageView* v, PageViewEventType) {
        pageText_->setString("page " + std::to_string(v->getCurPageIndex() + 1) + " of " +
                             std::to_string(kPageCount));
    });
    addWidget(pages_);

    // On the first page this asks for page -1 and relies on scrollToPage clamping it to 0.
    makeButton(
        "<", {60, 170}, {80, 50},
        [this](Widget*) { pages_->scrollToPage(pages_->getCurPageIndex() - 1); }, this);
    makeButton(
        ">", {420, 170}, {80, 50},
        [this](Widget*) { pages_->scrollToPage(pages_->getCurPageIndex() + 1); }, this);
    makeButton(
        "Video", {240, 150}, {160, 60},
        [onVideo = std::move(onVideo), this](Widget*) {
            // Set before the request goes out, so an owner that calls showVideoResult straight
            // away does not have its result overwritten.
            videoText_->setString("video playing...");
            if (onVideo) onVideo(this);
        },
        this);
    videoText_ = Text::create("no video yet", content.fontFile);
    videoText_->setPosition(240, 100);
    addWidget(videoText_);

    // Effects below the pages.
    endless_ = ParticleSystem::create(content.endlessParticle);
    endless_->setPosition(90, 60);
    addChild(endless_, 2);
    if (!content.armatureSet.empty())
        ArmatureDataManager::getInstance()->addArmatureFileInfo(content.armatureSet);
    armature_ = Armature::create(content.armatureName);
    armature_->setPosition(390, 60);
    armature_->getAnimation()->playWithIndex(0, 1);
    addChild(armature_, 2);
    schedule([this](float) { nextAnimation(); }, kAnimationCycleSec, "showcase-animation");
}

// animationSlot_ counts positions in the container, while playWithIndex gets the key found there.
// With keys 0, 2 and 5, slots 1, 2, 0 play 2, 5, 0. The empty check also keeps the modulo from
// dividing by zero.
void ShowcaseLayer::nextAnimation() {
    const ArmatureData* data = armature_->getArmatureData();
    if (!data || data->animations.empty()) return;
    animationSlot_ = (animationSlot_ + 1) % static_cast<int>(data->animations.size());
    auto it = data->animations.begin();
    std::advance(it, animationSlot_);
    armature_->getAnimation()->playWithIndex(it->first, 1);
}

void ShowcaseLayer::fireBurst(Vec2 worldPoint) {
    RefPtr<ParticleSystem> burst = ParticleSystem::create(content_.burstParticle);
    burst->setAutoRemoveOnFinish(true);
    // The burst is a child of the layer, not of the page, so it stays put when the page scrolls
    // and is not clipped by the page view.
    burst->setPosition(convertToNodeSpace(worldPoint));
    addChild(burst, 3);
    ++bursts_;
}

void ShowcaseLayer::showVideoResult(int status) {
    videoText_->setString(status == 1   ? "video watched to the end"
                          : status == 2 ? "video closed early"
                                        : "no video");
}

Widget* ShowcaseLayer::getButton(const std::string& caption) const {
    return getWidgetByName(caption);
}

} // namespace grove
