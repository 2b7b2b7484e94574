#pragma once
// NearRepeatCheck: finds levels a player would take for one already played:
// two levels that ask for the same kinds of targets (every score goal is the
// one kind "score"; a fruit target's kind is its fruit's) on boards
// that differ in two cells or fewer. A board here is what stays when the
// fruit kinds are set aside: holes, obstacles (locks, blocks, stones, cubes,
// monsters), floors (ice, ground) and portals.
//
// Pure function of the level file root; levels the file cannot describe are
// left to the other checks.

#include <string>
#include <vector>

#include "board/LevelValidator.h"
#include "engine/platform/Plist.h"

class NearRepeatCheck {
  public:
    // Boards that differ in this many cells or fewer are near-repeats.
    static constexpr int kMaxCellsApart = 2;

    // One problem per near-repeat pair, on the later level:
    // "near-repeat of level A: the same targets (KINDS) on a board N cell(s) apart".
    static std::vector<LevelValidator::Problem> find(const grove::PlistValue& root);
};
