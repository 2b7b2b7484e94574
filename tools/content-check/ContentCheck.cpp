#include "tools/content-check/ContentCheck.h"

#include "engine/core/Log.h"
#include "engine/platform/Content.h"
#include "engine/platform/PlistCache.h"
#include "engine/render/Armature.h"
#include "engine/render/ArmatureDataManager.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <cstdlib>

using namespace grove;

namespace {

// Additive light shows over black, darkening blends over white.
constexpr Color4B kClears[] = {{0, 0, 0, 255}, {255, 255, 255, 255}};
constexpr float kFrameSec = 1 / 60.f;

} // namespace

ContentCheck::ContentCheck(const std::string& contentDir) : dir_(contentDir) {
    // No display is needed: SDL's software renderer on an offscreen surface.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    RendererOptions options;
    options.backend = RendererBackend::Software;
    renderer_ = createRenderer(options);
    Content::setRoot(dir_);
    setWarningObserver([this](const std::string& message) {
        add(current_.empty() ? std::string("(content)") : current_, message, true);
    });
}

ContentCheck::~ContentCheck() {
    setWarningObserver({});
}

std::string ContentCheck::format(const Problem& problem) {
    return problem.file + (problem.warning ? ": warning: " : ": ") + problem.what;
}

void ContentCheck::add(const std::string& file, const std::string& what, bool warning) {
    // A sheet shared by two loads fails twice with the same words: once is enough.
    for (Problem& p : problems_) {
        if (p.file == file && p.what == what) {
            p.warning = p.warning && warning;
            return;
        }
    }
    problems_.push_back({file, what, warning});
}

void ContentCheck::unusable(size_t first, const std::string& file, const std::string& what) {
    for (size_t i = first; i < problems_.size(); ++i)
        problems_[i].warning = false;
    add(file, what);
}

int ContentCheck::errorCount() const {
    int n = 0;
    for (const Problem& p : problems_)
        n += p.warning ? 0 : 1;
    return n;
}

int ContentCheck::warningCount() const {
    return static_cast<int>(problems_.size()) - errorCount();
}

bool ContentCheck::drawsSomething(Node* node) {
    if (!renderer_ || !renderer_->drawsPixels()) return true; // cannot tell; not a fault
    for (const Color4B& clear : kClears)
        if (drawsOver(node, clear)) return true;
    return false;
}

bool ContentCheck::drawsOver(Node* node, Color4B clear) {
    renderer_->beginFrame(clear);
    node->visit(*renderer_, Affine::identity(), 255);
    Image frame;
    const bool read = renderer_->readPixels(frame);
    renderer_->endFrame();
    if (!read) return true;
    for (size_t i = 0; i + 3 < frame.rgba.size(); i += 4) {
        if (frame.rgba[i] != clear.r || frame.rgba[i + 1] != clear.g ||
            frame.rgba[i + 2] != clear.b)
            return true;
    }
    return false;
}

void ContentCheck::check(const std::vector<orchard_content::CatalogueName>& names) {
    // Sheets first: frames and skeletal animations look their pictures up there.
    for (const auto& n : names)
        if (n.kind == "sheet") checkSheet(n.name);
    for (const auto& n : names) {
        if (n.kind == "file" || n.kind == "atlas")
            checkPicture(n.name);
        else if (n.kind == "frame")
            checkFrame(n.name);
        else if (n.kind == "font")
            checkFont(n.name);
        else if (n.kind == "particle")
            checkParticle(n.name);
        else if (n.kind == "armature")
            checkArmature(n.name, n.numbers);
    }
    current_.clear();
}

void ContentCheck::checkPicture(const std::string& name) {
    current_ = name;
    ++checked_;
    if (!Content::exists(name)) {
        add(name, "missing");
        return;
    }
    const size_t first = problems_.size();
    checkDoubleTwin(name);
    Texture* texture = TextureCache::getInstance()->addImage(name);
    // A PNG is only measured when loaded: decoding is what proves it.
    if (!texture || !texture->withPixels([](const uint8_t*, int) {})) {
        unusable(first, name, "cannot be loaded");
        return;
    }
    RefPtr<Sprite> sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(240, 400);
    // Blank pictures exist on purpose (the last frame of a fading animation).
    if (!drawsSomething(sprite.get())) add(name, "every pixel is transparent", true);
}

// Call only for a name that exists, as checkPicture() does: resolve()'s result is dereferenced
// directly.
void ContentCheck::checkDoubleTwin(const std::string& name) {
    if (Content::getPictureScale() != 2) return;
    const std::string twin = Content::scaledName(name);
    if (twin == name) {
        add(name, "has no 2x picture (a large window draws this one)", true);
        return;
    }
    // Layout takes a 2x picture's size in points as half its pixels.
    RefPtr<Texture> normal = Texture::loadFile(*Content::resolve(name));
    RefPtr<Texture> doubled = Texture::loadFile(*Content::resolve(twin));
    if (!normal || !doubled) return; // the loader logged why
    // A 100x50 picture needs a twin of exactly 200x100; 199x100 is reported, under the twin's
    // name. A 2x picture with an odd side can never pass.
    if (doubled->getPixelsWide() != 2 * normal->getPixelsWide() ||
        doubled->getPixelsHigh() != 2 * normal->getPixelsHigh()) {
        add(twin, "is " + std::to_string(doubled->getPixelsWide()) + "x" +
                      std::to_string(doubled->getPixelsHigh()) + ", not twice " + name + "'s " +
                      std::to_string(normal->getPixelsWide()) + "x" +
                      std::to_string(normal->getPixelsHigh()));
    }
}

void ContentCheck::checkFrame(const std::string& name) {
    checkPicture(name);
    current_ = name;
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        add(name, "no sheet loaded from this folder has this frame");
        return;
    }
    if (!frame->getTexture()) {
        add(name, "its sheet's picture cannot be loaded");
        return;
    }
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrame(frame);
    sprite->setPosition(240, 400);
    if (!drawsSomething(sprite.get())) add(name, "its sheet frame is transparent", true);
}

void ContentCheck::checkSheet(const std::string& name) {
    current_ = name;
    ++checked_;
    if (!Content::exists(name)) {
        add(name, "missing");
        return;
    }
    const size_t first = problems_.size();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    if (cache->addSpriteFramesWithFile(name) == 0) {
        unusable(first, name, "no frame could be read");
        return;
    }
    // The frames share the sheet's picture: one of them tells whether it loaded.
    const std::string described = Content::isSafeName(name) ? Content::scaledName(name) : name;
    const std::optional<std::string> path = Content::resolve(described);
    const std::shared_ptr<const PlistLoad> plist = PlistCache::load(path ? *path : described);
    const PlistValue* frames = plist->ok ? plist->root.find("frames") : nullptr;
    if (!frames) return;
    for (const auto& [frameName, entry] : frames->asDict()) {
        const SpriteFrame* frame = cache->getSpriteFrameByName(frameName);
        if (!frame) continue;
        if (!frame->getTexture()) unusable(first, name, "its picture cannot be loaded");
        return;
    }
}

void ContentCheck::checkFont(const std::string& name) {
    current_ = name;
    ++checked_;
    if (!Content::exists(name)) {
        add(name, "missing");
        return;
    }
    const size_t first = problems_.size();
    BitmapFont* font = BitmapFont::get(name);
    if (!font) {
        unusable(first, name, "cannot be read");
        return;
    }
    // Numbers are what every font of the game shows.
    RefPtr<Label> label = Label::createWithBMFont(name, "0123456789");
    label->setPosition(240, 400);
    if (label->getGlyphCount() == 0)
        unusable(first, name, "has none of the digits 0-9");
    else if (!drawsSomething(label.get()))
        unusable(first, name, "draws nothing");
}

void ContentCheck::checkParticle(const std::string& name) {
    current_ = name;
    ++checked_;
    if (!Content::exists(name)) {
        add(name, "missing");
        return;
    }
    const size_t first = problems_.size();
    ParticleSystem::seedRandom(1);
    RefPtr<ParticleSystem> ps = ParticleSystem::create(name);
    if (!ps->isActive()) {
        unusable(first, name,
                 ps->getConfig().maxParticles <= 0 ? "emits nothing (maxParticles 0)"
                                                   : "cannot be read");
        return;
    }
    if (!ps->getTexture()) {
        unusable(first, name, "has no picture");
        return;
    }
    ps->setPosition(240, 400);
    bool drawn = false;
    // Effects may start faint or small: a few looks over their first second.
    for (int step = 0; step < 6 && !drawn; ++step) {
        for (int i = 0; i < 10; ++i)
            ps->update(kFrameSec);
        drawn = ps->getParticleCount() > 0 && drawsSomething(ps.get());
    }
    if (!drawn) unusable(first, name, "draws nothing in its first second");
}

void ContentCheck::checkArmature(const std::string& name, const std::vector<int>& indices) {
    const std::string json = "Export/" + name + ".ExportJson";
    current_ = json;
    ++checked_;
    const size_t first = problems_.size();
    for (const std::string& part :
         {"Export/" + name + "0.png", "Export/" + name + "0.plist", json}) {
        if (!Content::exists(part)) add(part, "missing (part of the animation set " + name + ")");
    }
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    manager->addArmatureFileInfo(name);
    if (!manager->getArmatureData(name)) {
        unusable(first, json, "defines no armature named " + name);
        return;
    }
    RefPtr<Armature> armature = Armature::create(name);
    armature->setPosition(240, 400);
    for (int index : indices) {
        armature->getAnimation()->playWithIndex(index);
        if (!armature->getAnimation()->isPlaying()) {
            unusable(first, json,
                     "armature " + name + " has no animation " + std::to_string(index));
            continue;
        }
        // Shown at a few times: a one-shot effect may be transparent at its end.
        bool drawn = false;
        for (int step = 0; step < 5 && !drawn; ++step) {
            drawn = drawsSomething(armature.get());
            for (int i = 0; i < 6; ++i)
                armature->getAnimation()->update(kFrameSec);
        }
        if (!drawn)
            unusable(first, json,
                     "armature " + name + " animation " + std::to_string(index) + " draws nothing");
    }
}
