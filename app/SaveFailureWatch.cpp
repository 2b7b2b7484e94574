#include "app/SaveFailureWatch.h"

#include "app/SaveFailedNotice.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/SettingsStore.h"

#include <memory>

void SaveFailureWatch::start() {
    grove::Director* director = grove::Director::getInstance();
    if (!director) return;
    // The timer owns the watch, so it goes with the director.
    auto watch = std::make_shared<SaveFailureWatch>();
    director->getScheduler()->schedule(
        nullptr, "SaveFailureWatch", [watch](float dtSec) { watch->tick(dtSec); }, kCheckSec);
}

void SaveFailureWatch::tick(float dtSec) {
    grove::SettingsStore* store = grove::SettingsStore::getInstance();
    sinceRetrySec_ += dtSec;
    if (sinceRetrySec_ >= kRetrySec) {
        sinceRetrySec_ = 0;
        if (store->pendingCount() > 0) store->retryPending();
    }
    if (seen_ || store->failureCount() == 0) return;
    // Removed with its screen before it closed: not seen yet.
    if (open_ && notice_ && !notice_->getParent()) open_ = false;
    if (!open_) showNotice();
}

void SaveFailureWatch::showNotice() {
    grove::Director* director = grove::Director::getInstance();
    grove::Scene* scene = director ? director->getRunningScene() : nullptr;
    if (!scene) return;
    notice_ = SaveFailedNotice::create(grove::SettingsStore::getInstance()->lastError());
    // The notice may outlive the watch (scenes and timers go in either order
    // when the director ends).
    std::weak_ptr<SaveFailureWatch> weak = weak_from_this();
    notice_->setOnClose([weak](int) {
        if (auto watch = weak.lock()) {
            watch->seen_ = true;
            watch->open_ = false;
        }
    });
    notice_->openIn(scene, kNoticeZ, kNoticeTag);
    open_ = true;
}
