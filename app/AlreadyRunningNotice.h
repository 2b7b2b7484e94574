#pragma once
// AlreadyRunningNotice: what a second game started on a data folder that
// another game holds shows instead of playing: a plain panel saying the game
// is already running there and this window will close, in the style of the
// content-error notice (a solid panel, the first font that loads). This game
// never opened the store, so nothing it does is saved; a tap anywhere or the
// back key closes the notice and the opener ends the run. Reported to the
// harness as "AlreadyRunningNotice". Main thread only.

#include "engine/ui/DialogLayer.h"

#include <string>

class AlreadyRunningNotice : public grove::DialogLayer {
  public:
    // The line for the log and standard error, naming the folder.
    static std::string logLine(const std::string& dataDir);
    // A built notice for dataDir, not yet opened.
    static grove::RefPtr<AlreadyRunningNotice> create(const std::string& dataDir);

    AlreadyRunningNotice();
    bool onTouchBegan(grove::Touch& touch) override;

    // The text shown (also when no font could draw it).
    const std::string& getText() const { return text_; }

  private:
    std::string text_;
};
