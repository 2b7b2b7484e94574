#pragma once
// MoveEnds: the end-of-move steps still to come for released chains that
// burst, one per move. Each move gets its own end, so a chain released before
// the previous move's end has run neither replaces nor merges with it.
//
// The counters an end reads (chain length, burst flag, line blasts, spreading
// armed) are the board's own fields while the move is the newest one. When a
// new finger goes down those fields start over for the new chain, so every
// pending end first takes a copy of them (freeze); a frozen end then runs on
// its copy and leaves the board's fields to the chain being drawn.
// Plain data, main thread only.

#include <cstdint>
#include <optional>
#include <vector>

class MoveEnds {
  public:
    struct Counters {
        int chainCount = 0;
        uint8_t chainBurst = 0;
        int lineBlastCount = 0;
        int spreadArmed = 1;
    };

    // A new pending end that reads the board's fields until frozen; its id.
    int open();
    // Every pending end that still reads the board's fields takes live.
    void freeze(const Counters& live);
    // Removes the end: its frozen copy, or nullopt when it reads the board's
    // own fields (or was never opened).
    std::optional<Counters> close(int id);
    size_t pending() const { return entries_.size(); }

  private:
    struct Entry {
        int id = 0;
        bool frozen = false;
        Counters counters;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
};
