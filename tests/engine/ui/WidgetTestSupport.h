#pragma once
// A running scene with a widget container and a finger to drive it through
// the real touch dispatcher, one frame per touch event.

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/WidgetLayer.h"

#include <string>
#include <vector>

namespace grove::testsupport {

constexpr float kFrameSec = 1 / 60.f;

// A solid picture registered under name, so widgets can load it by name.
inline void registerPicture(const std::string& name, int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 200);
    TextureCache::getInstance()->addTexture(name, Texture::createFromPixels(w, h, px.data()));
}

struct WidgetStage {
    Director director;
    RefPtr<Scene> scene = Scene::create();
    RefPtr<WidgetLayer> widgets = WidgetLayer::create();

    WidgetStage() {
        scene->addChild(widgets, 1);
        director.runWithScene(scene);
        director.mainLoopStep(kFrameSec);
    }
    void step(float sec = kFrameSec) {
        for (float t = 0; t < sec - 1e-6f; t += kFrameSec)
            director.mainLoopStep(kFrameSec);
    }
    void send(char phase, float x, float y, int id = 1) {
        Touch t = Touch::at(id, {x, y});
        TouchDispatcher* d = director.getTouchDispatcher();
        if (phase == 'd') d->touchesBegan({t});
        if (phase == 'm') d->touchesMoved({t});
        if (phase == 'u') d->touchesEnded({t});
        if (phase == 'c') d->touchesCancelled({t});
        director.mainLoopStep(kFrameSec);
    }
    // Down at from, moves of at most stepPt a frame, up at to.
    void drag(Vec2 from, Vec2 to, float stepPt = 20.f) {
        send('d', from.x, from.y);
        const float len = from.distance(to);
        const int steps = std::max(1, static_cast<int>(len / stepPt));
        for (int i = 1; i <= steps; ++i) {
            const Vec2 p = from + (to - from) * (static_cast<float>(i) / steps);
            send('m', p.x, p.y);
        }
        send('u', to.x, to.y);
    }
};

} // namespace grove::testsupport
