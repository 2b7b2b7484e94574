/*
 * Keeps pending ends in a list in opening order and finds them by id. Ids count up from 1 and are
 * not handed out again, so closing one twice yields nullopt.
 */
#include "board/MoveEnds.h"

#include <algorithm>

int MoveEnds::open() {
    Entry entry;
    entry.id = nextId_++;
    entries_.push_back(entry);
    return entry.id;
}

void MoveEnds::freeze(const Counters& live) {
    for (Entry& entry : entries_) {
        // A copy already taken stays, since live now describes a later move.
        if (entry.frozen) continue;
        entry.frozen = true;
        entry.counters = live;
    }
}

std::optional<MoveEnds::Counters> MoveEnds::close(int id) {
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) return std::nullopt;
    std::optional<Counters> own;
    if (it->frozen) own = it->counters;
    entries_.erase(it);
    return own;
}
