#include "engine/actions/ReducedMotion.h"

namespace grove {

namespace {
bool gOn = false;
} // namespace

bool ReducedMotion::isOn() {
    return gOn;
}

void ReducedMotion::setOn(bool on) {
    gOn = on;
}

} // namespace grove
