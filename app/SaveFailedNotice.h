#pragma once
// SaveFailedNotice: the short notice that tells the player progress cannot be
// saved right now, and why (the store's reason, e.g. "database is locked").
// Play goes on: what changes is kept in memory and written once the store
// takes writes again (SaveFailureWatch retries); what is still unwritten at
// exit goes to the store's recovery file for the next start. It dims the screen, shows two
// lines of text and closes itself after kShowSec, or on the back key.
//
// Opened by SaveFailureWatch only; the harness lists it in dump "dialogs" as
// "SaveFailedNotice". Main thread only.

#include "engine/ui/DialogLayer.h"

#include <string>

class SaveFailedNotice : public grove::DialogLayer {
  public:
    static constexpr float kShowSec = 4.0f;
    // The reason is cut to kMaxReasonChars so it fits on one line.
    static constexpr size_t kMaxReasonChars = 40;

    static grove::RefPtr<SaveFailedNotice> create(const std::string& reason);
    SaveFailedNotice();

    const std::string& getReason() const { return reason_; }

  private:
    bool init(const std::string& reason);

    std::string reason_;
};
