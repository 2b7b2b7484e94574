#pragma once
// SweepPlan: what one playtest sweep plays, so that its shards can be played
// on different machines and joined again.
//
// A sweep plays every (policy, level, run) of its ranges; pair i (from 0) is
// policy i / (levels * runs), level from + (i / runs) % levels, and run
// i % runs, whose seed is seedBase + run. Shard K of N (K from 1) plays the
// pairs with i % N == K - 1, so the shards of one sweep never overlap and
// together play it whole. Each report folder keeps its plan as "sweep.txt"
// (one "key value" a line) for `playtest merge`.

#include "tools/playtest/ChainPicker.h"

#include <string>
#include <vector>

namespace playtest {

struct SweepPair {
    int policy = 0; // index into SweepPlan::policies
    int level = 0;  // zero-based
    long seed = 0;
};

struct SweepPlan {
    std::string levelsFile;
    std::string curveFile;
    std::vector<Policy> policies{Policy::Target};
    int runs = 100;
    int from = 1; // levels as shown, both included
    int to = 1;
    long seedBase = 1;
    int boosters = 0;
    int coins = 0;
    // Written only when not 0, so folders from before it read the same.
    int videos = 0;
    int shard = 1; // K of shards, from 1
    int shards = 1;

    long long pairCount() const;
    SweepPair pairAt(long long i) const;
    bool inShard(long long i) const { return i % shards == shard - 1; }
    // The pairs this shard plays.
    long long shardPairCount() const;
    // The j-th pair of this shard, as a sweep index.
    long long shardPair(long long j) const { return j * shards + (shard - 1); }

    // "target", or the policies joined by ",".
    std::string policyList() const;
    std::string text() const;
    // Reads text written by text(); false with "FILE: what" in error.
    static bool parse(const std::string& text, const std::string& file, SweepPlan& out,
                      std::string& error);
    // The same sweep cut the same way (every field but which shard).
    bool sameSweep(const SweepPlan& other) const;
};

} // namespace playtest
