#pragma once
// One entry per file reader the game has, shaped for libFuzzer: each takes
// arbitrary bytes, runs them through the reader the way the game does (and
// on through what the game does next with what was read), and returns 0.
// A fault shows as a crash, a sanitizer report or a failed check, never as
// a return value. The fuzzers (fuzz-<name>) and the replay test of the
// kept crashers (tests/fuzz-crashers/<name>/) both call these.
//
// The readers log bad input; the entries leave warnings unprinted while they
// run (see FuzzSupport.h) and put every global setting they touch back.

#include <cstddef>
#include <cstdint>
#include <vector>

int fuzzOneLevelFile(const uint8_t* data, size_t size);
int fuzzOnePlist(const uint8_t* data, size_t size);
int fuzzOneSheet(const uint8_t* data, size_t size);
int fuzzOneFont(const uint8_t* data, size_t size);
int fuzzOneParticles(const uint8_t* data, size_t size);
int fuzzOneArmature(const uint8_t* data, size_t size);
int fuzzOnePositions(const uint8_t* data, size_t size);
int fuzzOneScript(const uint8_t* data, size_t size);

struct FuzzTarget {
    const char* name; // the fuzzer is fuzz-<name>, its crashers tests/fuzz-crashers/<name>/
    int (*run)(const uint8_t* data, size_t size);
};

// Every target, in the order scripts/fuzz runs them.
const std::vector<FuzzTarget>& fuzzTargets();
