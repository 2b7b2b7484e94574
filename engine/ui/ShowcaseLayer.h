#pragma once
// ShowcaseLayer: a small screen that shows the engine's effects working
// together, for trying them in a window: an endless particle effect and an
// animated armature that cycles through its animations, a page view of three
// coloured pages (swipe, or the arrow buttons below), each page with a button
// that fires a one-shot particle burst that removes itself, and a "Video"
// button that asks the owner to show a video and then shows the result the
// owner reports back.
//
// The engine knows no content: the caller names the files to use. Anything
// missing shows nothing (logged once) and the rest still works.

#include "engine/core/Scene.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLayer.h"

#include <functional>
#include <string>

namespace grove {

class Armature;
class ParticleSystem;

struct ShowcaseContent {
    std::string fontFile;        // bitmap font for captions
    std::string endlessParticle; // shown the whole time
    std::string burstParticle;   // fired by the page buttons
    std::string armatureSet;     // registered by set name ("Export/N...")
    std::string armatureName;    // created by name
};

class ShowcaseLayer : public WidgetLayer {
  public:
    static constexpr int kPageCount = 3;

    // onVideo is called with the layer when the Video button is tapped; the
    // owner shows its video and calls showVideoResult on it when it ends.
    using VideoRequest = std::function<void(ShowcaseLayer* layer)>;
    static RefPtr<Scene> scene(const ShowcaseContent& content, VideoRequest onVideo);
    static RefPtr<ShowcaseLayer> create(const ShowcaseContent& content, VideoRequest onVideo);

    // 1 watched to the end, 2 closed early, anything else "no video".
    void showVideoResult(int status);

    PageView* getPageView() const { return pages_.get(); }
    Armature* getArmature() const { return armature_.get(); }
    ParticleSystem* getEndlessParticle() const { return endless_.get(); }
    // Bursts fired so far, and the caption of the video result.
    int getBurstCount() const { return bursts_; }
    const std::string& getVideoCaption() const { return videoText_->getString(); }
    // The buttons by caption: "<", ">", "Video", "Burst 1".."Burst 3".
    Widget* getButton(const std::string& caption) const;

  private:
    void build(const ShowcaseContent& content, VideoRequest onVideo);
    RefPtr<Panel> makeButton(const std::string& caption, Vec2 centre, Size size,
                             std::function<void(Widget*)> onTap, Node* parent);
    void fireBurst(Vec2 worldPoint);
    void nextAnimation();

    ShowcaseContent content_;
    RefPtr<PageView> pages_;
    RefPtr<Armature> armature_;
    RefPtr<ParticleSystem> endless_;
    RefPtr<Text> pageText_;
    RefPtr<Text> videoText_;
    int bursts_ = 0;
    int animationSlot_ = 0;
};

} // namespace grove
