#pragma once
// AlsaMessageCatcher: while it lives, the messages the ALSA library would
// print straight to standard error (a machine with no sound card gets eight
// lines of them for one failed open) are caught and counted instead, so the
// audio engine can say in one line why there is no sound.
//
// It only works on an ALSA library that is already loaded (SDL loads it when
// its audio starts); with none loaded it catches nothing and changes nothing.
// Main thread only; not nestable.

#include <string>

namespace grove {

class AlsaMessageCatcher {
  public:
    AlsaMessageCatcher();
    // Gives the library its own printing back.
    ~AlsaMessageCatcher();
    AlsaMessageCatcher(const AlsaMessageCatcher&) = delete;
    AlsaMessageCatcher& operator=(const AlsaMessageCatcher&) = delete;

    // How many messages were caught, and the first of them ("" when none).
    int count() const;
    std::string first() const;
    // "" when none were caught, else e.g. "4 ALSA messages held back, the
    // first: cannot find card '0'".
    std::string summary() const;
};

} // namespace grove
