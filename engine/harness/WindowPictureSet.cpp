#include "engine/harness/WindowPictureSet.h"

#include "engine/core/Log.h"
#include "engine/platform/Content.h"
#include "engine/render/TextureCache.h"

#include <string>

namespace grove {

int WindowPictureSet::setFor(float pixelsPerPoint) {
    return pixelsPerPoint > kDoubleAbovePixelsPerPoint ? 2 : 1;
}

bool WindowPictureSet::apply(float pixelsPerPoint) {
    const int wanted = setFor(pixelsPerPoint);
    if (wanted == Content::getPictureScale()) return false;
    Content::setPictureScale(wanted);
    const int switched = TextureCache::getInstance()->switchPictureSet();
    logInfo(std::string("pictures: ") + (wanted == 2 ? "the 2x set" : "the normal set") +
            "; loaded pictures switched: " + std::to_string(switched));
    return true;
}

} // namespace grove
