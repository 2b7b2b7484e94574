#include "services/ServiceOverlays.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/DialogLayer.h"
#include "services/LocalisedPicture.h"

#include <algorithm>
#include <cmath>

using grove::Color4B;
using grove::Label;
using grove::LayerColor;
using grove::Node;
using grove::RefPtr;
using grove::Vec2;

namespace orchard {

namespace {

constexpr const char* kFont = "Booster_Num_Font.fnt";
constexpr const char* kTimerKey = "orchard.service-overlays";
// Above any z-order a screen uses; touches before every menu (-128).
constexpr int kOverlayZ = 1000000;
constexpr int kOverlayTouchPriority = -1000;
constexpr float kWidth = 480, kHeight = 800;

const Color4B kPanel{40, 44, 60, 235};
const Color4B kButton{90, 120, 200, 255};
const Color4B kPlaceholder{200, 60, 160, 200};

// One open modal overlay: a dialog above the game's own (its touch priority
// is lower than every menu's) whose touches and back key go to the overlays'
// buttons. Being a dialog, it keeps the back key from the screen and the
// dialogs under it.
class OverlayModal : public grove::DialogLayer {
  public:
    explicit OverlayModal(ServiceOverlays* owner) : DialogLayer("ServiceOverlay"), owner_(owner) {
        setTouchPriority(kOverlayTouchPriority);
    }
    bool onTouchBegan(grove::Touch& touch) override {
        owner_->touchBegan(touch.getLocation());
        return true;
    }
    void onTouchEnded(grove::Touch& touch) override { owner_->touchEnded(touch.getLocation()); }

  protected:
    void onBack() override { owner_->backKey(); }

  private:
    ServiceOverlays* owner_;
};

RefPtr<Label> addText(Node* parent, const std::string& text, Vec2 centre, float scale = 0.6f) {
    RefPtr<Label> label = Label::createWithBMFont(kFont, text, grove::TextHAlignment::Center);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(centre);
    label->setScale(scale);
    parent->addChild(label.get(), 1);
    return label;
}

RefPtr<LayerColor> addPanel(Node* parent, Color4B colour, float centreX, float centreY, float w,
                            float h) {
    RefPtr<LayerColor> panel = LayerColor::create(colour, w, h);
    panel->setPosition(centreX - w / 2, centreY - h / 2);
    parent->addChild(panel.get());
    return panel;
}

// A modal overlay that dims what lies under it.
RefPtr<Node> modalBackdrop(ServiceOverlays* owner, Node* root, int z) {
    RefPtr<Node> node = grove::makeRef<OverlayModal>(owner);
    root->addChild(node.get(), z);
    addPanel(node.get(), {0, 0, 0, 170}, kWidth / 2, kHeight / 2, kWidth, kHeight);
    return node;
}

uint64_t frameNow() {
    grove::Director* director = grove::Director::getInstance();
    return director ? director->getFrameCount() : 0;
}

} // namespace

ServiceOverlays::ServiceOverlays(bool showAds) : showAds_(showAds) {
    root_ = grove::Layer::create();
    root_->setName("ServiceOverlays");
    if (grove::Director* director = grove::Director::getInstance())
        director->getScheduler()->schedule(
            nullptr, kTimerKey, [this](float dtSec) { tick(dtSec); }, 0);
}

ServiceOverlays::~ServiceOverlays() {
    if (grove::Director* director = grove::Director::getInstance())
        director->getScheduler()->unschedule(nullptr, kTimerKey);
    if (root_->getParent()) root_->removeFromParent(true);
}

grove::Layer* ServiceOverlays::layer() const {
    return root_.get();
}

void ServiceOverlays::tick(float dtSec) {
    grove::Director* director = grove::Director::getInstance();
    grove::Scene* scene = director ? director->getRunningScene() : nullptr;
    if (scene && root_->getParent() != scene) {
        if (root_->getParent()) {
            root_->removeFromParent(false);
            // A new screen: the ad panels were the old screen's, unless the
            // new screen asked for them while it was being built (the frame
            // that asked for the change, just before this one).
            const uint64_t frame = director->getFrameCount();
            if (bannerFrame_ + 1 < frame) showBanner(false);
            if (native_ && nativeFrame_ + 1 < frame) {
                native_->removeFromParent(true);
                native_ = nullptr;
            }
        }
        scene->addChild(root_.get(), kOverlayZ);
    }

    if (notice_ && (noticeRemainingSec_ -= dtSec) <= 0) {
        notice_->removeFromParent(true);
        notice_ = nullptr;
    }
    // Timeouts may close modals, so walk a snapshot of the open ones.
    std::vector<Node*> open;
    for (const Modal& m : modals_)
        open.push_back(m.node.get());
    for (Node* node : open) {
        Modal* modal = findModal(node);
        if (!modal || modal->remainingSec < 0) continue;
        modal->remainingSec -= dtSec;
        if (modal->countdown)
            modal->countdown->setString(
                std::to_string(static_cast<int>(std::ceil(std::max(0.0f, modal->remainingSec)))));
        if (modal->remainingSec <= 0) {
            std::function<void()> timeout = modal->onTimeout;
            closeModal(node);
            if (timeout) timeout();
        }
    }
}

// --- modals -------------------------------------------------------------------

ServiceOverlays::Modal* ServiceOverlays::findModal(Node* node) {
    for (Modal& m : modals_)
        if (m.node.get() == node) return &m;
    return nullptr;
}

void ServiceOverlays::openModal(Modal modal) {
    modals_.push_back(std::move(modal));
}

void ServiceOverlays::closeModal(Node* node) {
    auto it = std::find_if(modals_.begin(), modals_.end(),
                           [node](const Modal& m) { return m.node.get() == node; });
    if (it == modals_.end()) return;
    it->node->removeFromParent(true);
    modals_.erase(it);
    if (pressedModal_ == node) pressedModal_ = nullptr;
}

ServiceOverlays::Button ServiceOverlays::makeButton(Node* parent, const std::string& caption,
                                                    Vec2 centre, std::function<void()> onPress) {
    RefPtr<LayerColor> box = addPanel(parent, kButton, centre.x, centre.y, 180, 56);
    addText(box.get(), caption, {90, 28});
    return Button{caption, box, std::move(onPress)};
}

std::string ServiceOverlays::topModal() const {
    return modals_.empty() ? std::string() : modals_.back().kind;
}

std::vector<std::string> ServiceOverlays::buttons() const {
    std::vector<std::string> captions;
    if (!modals_.empty())
        for (const Button& b : modals_.back().buttons)
            captions.push_back(b.caption);
    return captions;
}

bool ServiceOverlays::press(const std::string& caption) {
    if (modals_.empty()) return false;
    for (const Button& b : modals_.back().buttons) {
        if (b.caption == caption) {
            std::function<void()> action = b.onPress;
            action();
            return true;
        }
    }
    return false;
}

const ServiceOverlays::Button* ServiceOverlays::buttonAt(Vec2 point) const {
    if (modals_.empty()) return nullptr;
    for (const Button& b : modals_.back().buttons) {
        Vec2 local = b.node->convertToNodeSpace(point);
        grove::Size size = b.node->getContentSize();
        if (local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height)
            return &b;
    }
    return nullptr;
}

bool ServiceOverlays::touchBegan(Vec2 point) {
    if (modals_.empty()) return false; // the game plays on under the banner and notices
    const Button* b = buttonAt(point);
    pressedCaption_ = b ? b->caption : std::string();
    pressedModal_ = modals_.back().node.get();
    return true;
}

void ServiceOverlays::touchEnded(Vec2 point) {
    const Button* b = buttonAt(point);
    bool same = b && !modals_.empty() && modals_.back().node.get() == pressedModal_ &&
                b->caption == pressedCaption_;
    pressedCaption_.clear();
    pressedModal_ = nullptr;
    if (same) {
        std::function<void()> action = b->onPress;
        action();
    }
}

bool ServiceOverlays::backKey() {
    if (modals_.empty()) return false;
    std::function<void()> back = modals_.back().onBack;
    if (back) back();
    return true;
}

// --- the services -------------------------------------------------------------

void ServiceOverlays::showBanner(bool visible) {
    if (!visible) {
        if (banner_) banner_->removeFromParent(true);
        banner_ = nullptr;
        return;
    }
    if (!showAds_) return;
    bannerFrame_ = frameNow();
    if (banner_) return;
    banner_ = Node::create();
    root_->addChild(banner_.get(), 1);
    addPanel(banner_.get(), kPlaceholder, kWidth / 2, 30, kWidth, 60);
    addText(banner_.get(), "AD BANNER (placeholder)", {kWidth / 2, 30});
}

bool ServiceOverlays::bannerVisible() const {
    return banner_ != nullptr;
}

void ServiceOverlays::showNative(bool visible, int width, int height, int centreX, int centreY) {
    if (native_) native_->removeFromParent(true);
    native_ = nullptr;
    if (!visible || !showAds_) return;
    nativeFrame_ = frameNow();
    float w = std::clamp(static_cast<float>(width), 40.0f, kWidth);
    float h = std::clamp(static_cast<float>(height), 40.0f, kHeight);
    native_ = Node::create();
    root_->addChild(native_.get(), 2);
    addPanel(native_.get(), kPlaceholder, centreX, centreY, w, h);
    addText(native_.get(), "NATIVE AD", {static_cast<float>(centreX), centreY + 16.0f});
    addText(native_.get(), "(placeholder)", {static_cast<float>(centreX), centreY - 16.0f});
}

bool ServiceOverlays::nativeVisible() const {
    return native_ != nullptr;
}

void ServiceOverlays::showInterstitial() {
    if (!showAds_) return;
    Modal modal;
    modal.kind = "interstitial";
    modal.node = modalBackdrop(this, root_.get(), 10);
    Node* node = modal.node.get();
    addPanel(node, kPlaceholder, kWidth / 2, kHeight / 2, 420, 600);
    addText(node, "INTERSTITIAL AD", {kWidth / 2, 560}, 0.8f);
    addText(node, "(placeholder, no real ad)", {kWidth / 2, 500});
    modal.buttons.push_back(
        makeButton(node, "Close", {kWidth / 2, 180}, [this, node] { closeModal(node); }));
    modal.onBack = [this, node] { closeModal(node); };
    openModal(std::move(modal));
}

void ServiceOverlays::playVideo(const std::string& title, std::function<void(int)> done) {
    if (!showAds_) {
        playBonusClip(std::move(done));
        return;
    }
    Modal modal;
    modal.kind = "video";
    modal.node = modalBackdrop(this, root_.get(), 20);
    Node* node = modal.node.get();
    addPanel(node, kPanel, kWidth / 2, kHeight / 2, 440, 420);
    addText(node, title, {kWidth / 2, 560}, 0.8f);
    addText(node, "(placeholder video)", {kWidth / 2, 515});
    addText(node, "Reward in", {kWidth / 2, 455});
    modal.countdown =
        addText(node, std::to_string(static_cast<int>(kVideoSec)), {kWidth / 2, 405}, 1.2f);
    modal.remainingSec = kVideoSec;
    auto finish = std::make_shared<std::function<void(int)>>(std::move(done));
    auto closeEarly = [this, node, finish] {
        closeModal(node);
        if (*finish) (*finish)(2);
    };
    modal.buttons.push_back(makeButton(node, "Close", {kWidth / 2, 260}, closeEarly));
    modal.onBack = closeEarly;
    modal.onTimeout = [finish] {
        if (*finish) (*finish)(1);
    };
    openModal(std::move(modal));
}

void ServiceOverlays::playBonusClip(std::function<void(int)> done) {
    Modal modal;
    modal.kind = "video";
    modal.node = modalBackdrop(this, root_.get(), 20);
    Node* node = modal.node.get();
    auto board = grove::Sprite::create("BonusClip_Board.png");
    board->setPosition(kWidth / 2, 420);
    node->addChild(board.get(), 1);
    auto title = grove::Sprite::create(LocalisedPicture::name("BonusClip_Title.png"));
    title->setPosition(kWidth / 2, 575);
    node->addChild(title.get(), 2);

    // The clip: the orchard's fruits hopping one after another round a
    // pulsing coin pile, as long as the clip lasts.
    auto coins = grove::Sprite::create("Reward_Coins.png");
    coins->setPosition(kWidth / 2, 470);
    coins->runAction(
        grove::RepeatForever::create(grove::Sequence::create(grove::ScaleTo::create(0.5f, 1.12f),
                                                             grove::ScaleTo::create(0.5f, 1.0f))
                                         .get()));
    node->addChild(coins.get(), 2);
    for (int kind = 1; kind <= 6; ++kind) {
        auto fruit = grove::Sprite::create("Fruit" + std::to_string(kind) + ".png");
        fruit->setPosition(90.0f + 60.0f * static_cast<float>(kind - 1), 365);
        node->addChild(fruit.get(), 2);
        auto hop = grove::RepeatForever::create(
            grove::Sequence::create(grove::JumpBy::create(0.45f, {0, 0}, 36, 1),
                                    grove::DelayTime::create(0.45f))
                .get());
        fruit->runAction(grove::Sequence::create(
            grove::DelayTime::create(0.15f * static_cast<float>(kind - 1)),
            grove::CallFunc::create([hop](Node* n) { n->runAction(hop.get()); })));
    }
    // The clip's progress fills from the left as it plays.
    auto track = grove::Sprite::create("BonusClip_Bar.png");
    track->setPosition(kWidth / 2, 285);
    track->setColor({90, 60, 30});
    track->setOpacity(90);
    node->addChild(track.get(), 2);
    auto bar = grove::Sprite::create("BonusClip_Bar.png");
    bar->setAnchorPoint({0, 0.5f});
    bar->setPosition(kWidth / 2 - 150, 285);
    bar->setScaleX(0);
    bar->runAction(grove::ScaleTo::create(kVideoSec, 1.0f, 1.0f));
    node->addChild(bar.get(), 2);
    modal.countdown = Label::createWithBMFont("Select_Font_StarTotal.fnt",
                                              std::to_string(static_cast<int>(kVideoSec)),
                                              grove::TextHAlignment::Center);
    modal.countdown->setPosition(kWidth / 2, 250);
    node->addChild(modal.countdown.get(), 2);
    modal.remainingSec = kVideoSec;

    auto finish = std::make_shared<std::function<void(int)>>(std::move(done));
    auto closeEarly = [this, node, finish] {
        closeModal(node);
        if (*finish) (*finish)(2);
    };
    auto close = grove::Sprite::create("OG_CloseBtn_1.png");
    close->setPosition(kWidth / 2 + 185, 600);
    node->addChild(close.get(), 3);
    modal.buttons.push_back(Button{"Close", close, closeEarly});
    modal.onBack = closeEarly;
    modal.onTimeout = [finish] {
        if (*finish) (*finish)(1);
    };
    openModal(std::move(modal));
}

void ServiceOverlays::confirmPurchase(int item, std::function<void(bool)> done) {
    Modal modal;
    modal.kind = "purchase";
    modal.node = modalBackdrop(this, root_.get(), 30);
    Node* node = modal.node.get();
    addPanel(node, kPanel, kWidth / 2, kHeight / 2, 440, 320);
    addText(node, "Store purchase", {kWidth / 2, 520}, 0.8f);
    addText(node, "(placeholder, nothing is charged)", {kWidth / 2, 475}, 0.5f);
    addText(node, "Buy store item " + std::to_string(item) + "?", {kWidth / 2, 420});
    auto answer = std::make_shared<std::function<void(bool)>>(std::move(done));
    auto choose = [this, node, answer](bool bought) {
        closeModal(node);
        if (*answer) (*answer)(bought);
    };
    modal.buttons.push_back(
        makeButton(node, "Buy", {kWidth / 2 - 100, 310}, [choose] { choose(true); }));
    modal.buttons.push_back(
        makeButton(node, "Cancel", {kWidth / 2 + 100, 310}, [choose] { choose(false); }));
    modal.onBack = [choose] { choose(false); };
    openModal(std::move(modal));
}

void ServiceOverlays::showLeaderboard(const std::vector<int>& totals) {
    Modal modal;
    modal.kind = "leaderboard";
    modal.node = modalBackdrop(this, root_.get(), 40);
    Node* node = modal.node.get();
    addPanel(node, kPanel, kWidth / 2, kHeight / 2, 440, 620);
    addText(node, "Leaderboard", {kWidth / 2, 670}, 0.8f);
    addText(node, "(placeholder: star totals sent this run)", {kWidth / 2, 630}, 0.45f);
    if (totals.empty()) addText(node, "No scores sent yet", {kWidth / 2, 500});
    const size_t shown = std::min<size_t>(totals.size(), 10);
    for (size_t i = 0; i < shown; ++i)
        addText(node, std::to_string(i + 1) + ".  " + std::to_string(totals[i]) + " stars",
                {kWidth / 2, 580.0f - 36.0f * i});
    modal.buttons.push_back(
        makeButton(node, "Close", {kWidth / 2, 150}, [this, node] { closeModal(node); }));
    modal.onBack = [this, node] { closeModal(node); };
    openModal(std::move(modal));
}

void ServiceOverlays::showNotice(const std::string& text) {
    if (notice_) notice_->removeFromParent(true);
    notice_ = Node::create();
    root_->addChild(notice_.get(), 50);
    addPanel(notice_.get(), kPanel, kWidth / 2, 400, 460, 70);
    addText(notice_.get(), text, {kWidth / 2, 400}, 0.45f);
    noticeRemainingSec_ = kNoticeSec;
}

bool ServiceOverlays::noticeVisible() const {
    return notice_ != nullptr;
}

} // namespace orchard
