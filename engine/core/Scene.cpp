/*
 * Creates a scene sized to the director's visible area, or 480 by 800 without a director.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace grove {

RefPtr<Scene> Scene::create() {
    return makeRef<Scene>();
}

Scene::Scene() {
    Director* d = Director::getInstance();
    setContentSize(d ? d->getVisibleSize() : Size{480, 800});
}

} // namespace grove
