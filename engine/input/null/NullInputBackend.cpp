#include "engine/input/null/NullInputBackend.h"

namespace grove {

void NullInputBackend::setPointerShown(bool shown) {
    pointerShown_ = shown;
}

bool NullInputBackend::isPointerShown() const {
    return pointerShown_;
}

} // namespace grove
