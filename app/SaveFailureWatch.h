#pragma once
// SaveFailureWatch: the game's side of a settings store that cannot be
// written. Every kRetrySec it asks the store to write what is still pending,
// so changes kept in memory while the file was locked, read-only or full
// reach it soon after it takes writes again, even when the game writes
// nothing more. The first time in a run that the store reports a failure it
// shows the player a SaveFailedNotice (with the store's reason) on the
// running screen. The notice counts as seen once it has closed; a screen
// change that removes it earlier shows it again on the next screen.
//
// start() runs a watch on the director's scheduler (a timer of no node), for
// as long as that director lives; each start begins a fresh run. The store is
// SettingsStore::getInstance() at each check. Main thread only.

#include "engine/core/Ref.h"

#include <memory>

class SaveFailedNotice;

class SaveFailureWatch : public std::enable_shared_from_this<SaveFailureWatch> {
  public:
    static constexpr float kCheckSec = 0.5f;
    static constexpr float kRetrySec = 3.0f;
    // Above every screen and dialog.
    static constexpr int kNoticeZ = 10000;
    static constexpr int kNoticeTag = 9100;

    // Starts watching on the running director (does nothing without one).
    static void start();

    // One check, dtSec after the previous one; public for tests that step
    // it by hand.
    void tick(float dtSec);

  private:
    void showNotice();

    float sinceRetrySec_ = 0;
    bool seen_ = false;
    bool open_ = false;
    grove::RefPtr<SaveFailedNotice> notice_;
};
