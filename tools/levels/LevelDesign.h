#pragma once
// LevelDesign: the readable description of all levels and the level map, and
// its expansion into the two files the game reads.
//
// A design file is plain text; "#" starts a comment. Top-level blocks:
//
//   shape NAME            a board shape: up to 9 rows of 8 tokens (LevelCodes.h),
//     . . - ...           row 0 first, ended by "end"
//   end
//   levels A-B TITLE      a band of levels (1-based, inclusive) sharing settings
//   level N               refines one level after its band (tips, a fixed grid)
//   map PAGES PER_PAGE    the level map: pages of buttons along a winding route
//   slack FIRST D D ...   moves added (+3) to or taken (-2) from levels FIRST, FIRST+1, ...
//                         beyond their band's; star scores and score goals stay
//                         those of the band's moves (the curve's fine tuning)
//
// Settings inside a band or level block (X..Y is a value that moves from X at the
// band's first level to Y at its last; "variant" starts a group of settings that
// the band's levels take in turn, first level first):
//
//   shape A | B ...       shapes taken in turn        grid ... end  a fixed layout
//   kinds N  / kinds A B  N fruit kinds (a rotating choice) / exactly these kinds
//   moves X..Y            stars X..Y X..Y X..Y   points a move for 1, 2, 3 stars
//   target score | fruit N [kind K] | ice [N] | blue [N] | red N | cube [N]
//          | stone [N] | stone2 [N] | stone3 [N] | drop [N] | drop2 [N] | drop3 [N]
//                         one line per target (a count left out: all the board has)
//   ice N, ice2 N, lock N, drop N, drop2 N, drop3 N, stone N, stone2 N, stone3 N,
//   cube N, red N (monsters, each over a portal), portals N (more portals)
//                         items placed on random fruit cells, mirrored in pairs
//   holes N               N cells cut from the shape (not its first or last row;
//                         only its edge where red monsters fall), mirrored in
//                         pairs, before anything is placed
//   ground W H [N], ground2 W H [N]   N patches of ground under (double) ice
//   bomb N, cover N       one new fruit in N is a timer bomb / gets a cane cover
//   energy N [kind K]     energy fruits needed to fill the meter
//   tip C1 C2 ... : TEXT  a tip list (three or more cells: the chain a finger
//                         traces) and the words its tutorial picture says
//
// Expansion is deterministic: every random choice draws from a generator seeded
// with the level number, so the same design gives the same bytes every time.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Plist.h"

class LevelDesign {
  public:
    // Reads a design. Returns false when it has errors ("FILE:LINE: ...").
    bool parse(const std::string& text, const std::string& fileName);
    const std::vector<std::string>& errors() const { return errors_; }

    // Number of levels the bands cover (1..count, no gaps, checked by parse).
    int levelCount() const { return levelCount_; }

    // The level file root ("LevelDataList"). Placement that cannot be done as
    // asked is added to errors() as "level N: ...".
    grove::PlistValue buildLevels();
    // The map position file root ("PositionList").
    grove::PlistValue buildMap() const;
    // "LEVEL TIP TEXT" lines for every tip, level as shown (1-based).
    std::string tutorials() const;

    struct Range {
        double from = 0;
        double to = 0;
        int at(double t) const;
    };
    struct Target {
        std::string what;
        std::optional<Range> count;
        int kind = 0; // fruit targets: the kind asked for, 0 to choose
    };
    struct Ground {
        int width = 2;
        int height = 2;
        int count = 1;
        bool doubleIce = false;
    };
    struct Tip {
        std::vector<int> cells;
        std::string text;
    };
    struct Settings {
        std::optional<std::vector<std::string>> shapes;
        std::optional<std::vector<std::string>> grid;
        std::optional<std::vector<int>> kindList;
        std::optional<Range> kindCount;
        std::optional<Range> moves;
        std::optional<std::vector<Range>> stars;
        std::optional<std::vector<Target>> targets;
        std::map<std::string, Range> place;
        std::optional<std::vector<Ground>> ground;
        std::optional<Range> bomb;
        std::optional<Range> cover;
        std::optional<Range> energy;
        int energyKind = 0;
        std::optional<std::vector<Tip>> tips;
    };

  private:
    struct Band {
        int first = 0;
        int last = 0;
        bool single = false; // a "level N" block
        int line = 0;
        Settings common;
        std::vector<Settings> variants;
    };

    bool parseSetting(Settings& settings, const std::vector<std::string>& words,
                      const std::string& rest, int line);
    Settings resolve(int level, double& t) const;
    grove::PlistValue buildLevel(int level);
    void error(int line, const std::string& message);

    std::string fileName_;
    std::vector<std::string> errors_;
    std::map<std::string, std::vector<std::string>> shapes_;
    std::vector<Band> bands_;
    struct Slack {
        int extra = 0;
        int line = 0;
    };
    std::map<int, Slack> slack_; // by level, from 1
    int levelCount_ = 0;
    int mapPages_ = 0;
    int mapPerPage_ = 0;
};
