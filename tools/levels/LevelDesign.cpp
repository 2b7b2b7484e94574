#include "tools/levels/LevelDesign.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <sstream>

#include "tools/levels/LevelCodes.h"

namespace {

// A small deterministic generator (splitmix64); std distributions differ
// between standard libraries, so draws are reduced here by hand.
class Draw {
  public:
    // The seed alone fixes the whole sequence. buildLevel seeds it with the level number, so a
    // design gives the same board on each run, but an added, dropped or moved draw shifts those
    // after it and changes the layout.
    explicit Draw(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The remainder keeps the result within 0 to n - 1. For n of 0 or less it returns 0 without
    // drawing, so a caller that indexes a list with it must rule out an empty list first.
    int below(int n) {
        return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n));
    }
    template <class T> void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[static_cast<std::size_t>(below(static_cast<int>(i)))]);
    }

  private:
    std::uint64_t state_;
};

std::vector<std::string> splitWords(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The carriage return counts as blank, so files with Windows line ends parse the same.
std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Accepts an optional minus and digits; a plus sign or a lone minus is refused. The limit of nine
// characters keeps the value inside a 32-bit int, so stoi can't throw. out is left untouched on
// failure.
bool parseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size() || text.size() > 9) return false;
    for (std::size_t j = i; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9') return false;
    out = std::stoi(text);
    return true;
}

// The number must reach the end of the text, so 12x fails. Unlike in parseInt, out may be
// overwritten even when the result is false.
bool parseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end != nullptr && *end == '\0';
}

// A single number becomes a range with equal ends, so it stays the same across a band. 30..20 is
// accepted as well and falls as the band goes on.
std::optional<LevelDesign::Range> parseRange(const std::string& text) {
    LevelDesign::Range range;
    const auto dots = text.find("..");
    if (dots == std::string::npos) {
        if (!parseNumber(text, range.from)) return std::nullopt;
        range.to = range.from;
        return range;
    }
    if (!parseNumber(text.substr(0, dots), range.from) ||
        !parseNumber(text.substr(dots + 2), range.to))
        return std::nullopt;
    return range;
}

const std::set<std::string> kPlacements = {"ice",   "ice2",    "lock",   "drop",   "drop2",
                                           "drop3", "stone",   "stone2", "stone3", "cube",
                                           "red",   "portals", "holes"};
const std::set<std::string> kTargets = {"score", "fruit",  "ice",    "blue", "red",   "cube",
                                        "stone", "stone2", "stone3", "drop", "drop2", "drop3"};

// Lays later settings over earlier ones; what the later block leaves out keeps its value.
// Placements merge name by name, while targets, ground and tips are replaced as whole lists, so a
// single-level block with one target line drops all the band's targets. kindList and kindCount
// exclude each other: buildLevel looks at the list first, so an old list left in place would hide
// a new count.
void overlay(LevelDesign::Settings& into, const LevelDesign::Settings& from) {
    if (from.shapes) into.shapes = from.shapes;
    if (from.grid) into.grid = from.grid;
    if (from.kindList) {
        into.kindList = from.kindList;
        into.kindCount.reset();
    }
    if (from.kindCount) {
        into.kindCount = from.kindCount;
        into.kindList.reset();
    }
    if (from.moves) into.moves = from.moves;
    if (from.stars) into.stars = from.stars;
    if (from.targets) into.targets = from.targets;
    for (const auto& [key, range] : from.place)
        into.place[key] = range;
    if (from.ground) into.ground = from.ground;
    if (from.bomb) into.bomb = from.bomb;
    if (from.cover) into.cover = from.cover;
    if (from.energy) {
        into.energy = from.energy;
        into.energyKind = from.energyKind;
    }
    if (from.tips) into.tips = from.tips;
}

std::string joinInts(const std::vector<int>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ',';
        out += std::to_string(values[i]);
    }
    return out;
}

// 1234 gives 1230 and 1235 gives 1240, as lround takes halves away from zero.
int roundTo10(double value) {
    return static_cast<int>(std::lround(value / 10.0)) * 10;
}

} // namespace

// t runs from 0 at the first level of a band to 1 at its last. 20..30 at 0.25 is 22.5, which
// rounds to 23.
int LevelDesign::Range::at(double t) const {
    return static_cast<int>(std::lround(from + (to - from) * t));
}

void LevelDesign::error(int line, const std::string& message) {
    errors_.push_back(fileName_ + ":" + std::to_string(line) + ": " + message);
}

// Reads one setting line into s. w holds its words with the name first, and rest is the whole
// trimmed line, which tips need for their free wording. Some mistakes are recorded and reading
// goes on, so a result of true doesn't mean the line was right; the error list decides.
bool LevelDesign::parseSetting(Settings& s, const std::vector<std::string>& w,
                               const std::string& rest, int line) {
    const std::string& key = w[0];
    const auto range = [&](std::size_t i) -> std::optional<Range> {
        if (i >= w.size()) {
            error(line, "\"" + key + "\" needs a value");
            return std::nullopt;
        }
        auto r = parseRange(w[i]);
        if (!r) error(line, "\"" + w[i] + "\" is not a number or a range X..Y");
        return r;
    };
    if (key == "shape") {
        std::vector<std::string> names;
        for (std::size_t i = 1; i < w.size(); ++i) {
            if (w[i] == "|") continue;
            // Names are looked up as the line is read, so a shape has to be defined above the
            // block that uses it.
            if (!shapes_.count(w[i])) {
                error(line, "unknown shape \"" + w[i] + "\"");
                return false;
            }
            names.push_back(w[i]);
        }
        if (names.empty()) error(line, "\"shape\" needs a name");
        s.shapes = names;
    } else if (key == "kinds") {
        // One word is a count, two or more are a list: "kinds 3" deals three kinds, "kinds 3 5"
        // deals kinds 3 and 5.
        if (w.size() == 2) {
            auto r = range(1);
            if (!r) return false;
            if (std::min(r->from, r->to) < 1 || std::max(r->from, r->to) > 6)
                error(line, "a board deals 1 to 6 kinds");
            s.kindCount = r;
            s.kindList.reset();
        } else {
            std::vector<int> kinds;
            for (std::size_t i = 1; i < w.size(); ++i) {
                int k = 0;
                if (!parseInt(w[i], k) || k < 1 || k > 6) {
                    error(line, "fruit kinds are 1 to 6");
                    return false;
                }
                kinds.push_back(k);
            }
            if (kinds.empty()) error(line, "\"kinds\" needs a value");
            s.kindList = kinds;
            s.kindCount.reset();
        }
    } else if (key == "moves") {
        s.moves = range(1);
    } else if (key == "stars") {
        if (w.size() != 4) {
            error(line, "\"stars\" needs three values");
            return false;
        }
        std::vector<Range> stars;
        for (std::size_t i = 1; i < 4; ++i) {
            auto r = range(i);
            if (!r) return false;
            stars.push_back(*r);
        }
        s.stars = stars;
    } else if (key == "target") {
        if (w.size() < 2 || !kTargets.count(w[1])) {
            error(line, "unknown target \"" + (w.size() < 2 ? std::string() : w[1]) + "\"");
            return false;
        }
        Target target;
        target.what = w[1];
        std::size_t i = 2;
        // The word "kind" in this place means that no count was given. "target fruit 12 kind 3"
        // moves i from 2 to 3 to 5, the number of words; a word left over is reported below.
        if (i < w.size() && w[i] != "kind") {
            target.count = range(i);
            ++i;
        }
        if (i + 1 < w.size() && w[i] == "kind" && target.what == "fruit") {
            if (!parseInt(w[i + 1], target.kind) || target.kind < 1 || target.kind > 6)
                error(line, "fruit kinds are 1 to 6");
            i += 2;
        }
        if (i != w.size()) error(line, "unexpected \"" + w[i] + "\"");
        if ((target.what == "fruit" || target.what == "red") && !target.count)
            error(line, "a " + target.what + " target needs a count");
        // The target lines of one block make up its whole list.
        if (!s.targets) s.targets.emplace();
        s.targets->push_back(target);
    } else if (kPlacements.count(key)) {
        auto r = range(1);
        if (r) s.place[key] = *r;
    } else if (key == "ground" || key == "ground2") {
        Ground g;
        g.doubleIce = key == "ground2";
        // The word count is tested first so that w[1] and w[2] exist before they are read. 6 x 7
        // is the board without its outer ring of cells, the area where buildLevel puts patches.
        if (w.size() < 3 || !parseInt(w[1], g.width) || !parseInt(w[2], g.height) ||
            (w.size() > 3 && !parseInt(w[3], g.count)) || w.size() > 4 || g.width < 1 ||
            g.height < 1 || g.width > 6 || g.height > 7) {
            error(line, "\"" + key + "\" needs WIDTH HEIGHT [COUNT] within 6 x 7");
            return false;
        }
        if (!s.ground) s.ground.emplace();
        s.ground->push_back(g);
    } else if (key == "bomb") {
        s.bomb = range(1);
    } else if (key == "cover") {
        s.cover = range(1);
    } else if (key == "energy") {
        s.energy = range(1);
        // 0 leaves the choice to buildLevel, which picks one of the level's kinds by level number.
        s.energyKind = 0;
        if (w.size() == 4 && w[2] == "kind") {
            if (!parseInt(w[3], s.energyKind) || s.energyKind < 1 || s.energyKind > 6)
                error(line, "fruit kinds are 1 to 6");
        } else if (w.size() != 2) {
            error(line, "\"energy\" is N [kind K]");
        }
    } else if (key == "tip") {
        Tip tip;
        const auto colon = rest.find(':');
        if (colon == std::string::npos || trim(rest.substr(colon + 1)).empty()) {
            error(line, "a tip needs \": WORDS\" for its picture");
            return false;
        }
        tip.text = trim(rest.substr(colon + 1));
        // Words before the first colon are cells, apart from the leading "tip"; later colons
        // belong to the text. "tip 10 11 12: Match three" stores three cells and the words "Match
        // three".
        for (const auto& word : splitWords(rest.substr(0, colon))) {
            int cell = 0;
            if (word == "tip") continue;
            if (!parseInt(word, cell) || cell < 0 || cell >= LevelCodes::kCells) {
                error(line, "tip cells are numbers 0 to 71, not \"" + word + "\"");
                return false;
            }
            tip.cells.push_back(cell);
        }
        if (!s.tips) s.tips.emplace();
        // buildLevel has three keys for tips and indexes them by position, so a fourth tip would
        // run past them.
        if (s.tips->size() == 3) {
            error(line, "a level has at most three tips");
            return false;
        }
        s.tips->push_back(tip);
    } else {
        error(line, "unknown setting \"" + key + "\"");
        return false;
    }
    return true;
}

// Reads line by line with three pointers as its state: rows while a shape or grid is collected,
// band for the open block, and settings for the part that receives setting lines. Errors don't
// stop the reading, so one run can report many. Once a variant starts, later settings go to it, so
// a block's common settings must come before its first variant.
bool LevelDesign::parse(const std::string& text, const std::string& fileName) {
    fileName_ = fileName;
    errors_.clear();
    shapes_.clear();
    bands_.clear();
    slack_.clear();
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    std::vector<std::string>* rows = nullptr; // collecting a shape or grid
    int rowsLine = 0;
    Band* band = nullptr;
    Settings* settings = nullptr;
    while (std::getline(in, raw)) {
        ++line;
        // The comment is cut before anything else is looked at, so a tip's words can't contain a #
        // either.
        std::string body = raw.substr(0, raw.find('#'));
        const std::string stripped = trim(body);
        if (stripped.empty()) continue;
        const auto words = splitWords(stripped);
        // Until "end", each line with content is taken as a row, whatever its first word. No block
        // or variant can be added meanwhile, so rows stays valid when it points into the settings
        // of a band.
        if (rows != nullptr) {
            if (words[0] == "end") {
                if (rows->empty() || rows->size() > LevelCodes::kRows)
                    error(rowsLine, "a shape has 1 to 9 rows");
                rows = nullptr;
                continue;
            }
            if (words.size() != LevelCodes::kColumns) {
                error(line, "a row has 8 tokens, this one " + std::to_string(words.size()));
            }
            for (const auto& token : words) {
                if (!LevelCodes::parseToken(token))
                    error(line, "unknown cell token \"" + token + "\"");
            }
            rows->push_back(stripped);
            continue;
        }
        const std::string& key = words[0];
        // Outside a block, "shape" starts a definition; inside one it goes on to parseSetting and
        // chooses shapes by name. A map or slack line closes the block, after which definitions
        // can follow again.
        if (key == "shape" && band == nullptr) {
            if (words.size() != 2) {
                error(line, "\"shape NAME\" starts a shape");
                continue;
            }
            rows = &shapes_[words[1]];
            rows->clear();
            rowsLine = line;
        } else if (key == "levels" || key == "level") {
            Band next;
            next.line = line;
            const std::string span = words.size() > 1 ? words[1] : "";
            const auto dash = span.find('-');
            bool ok = false;
            if (key == "level") {
                ok = parseInt(span, next.first);
                next.last = next.first;
                next.single = true;
            } else if (dash != std::string::npos) {
                ok = parseInt(span.substr(0, dash), next.first) &&
                     parseInt(span.substr(dash + 1), next.last);
            }
            if (!ok || next.first < 1 || next.last < next.first) {
                error(line, "\"levels A-B\" or \"level N\" with 1 <= A <= B");
                // With no block open, settings under a bad header are reported as outside a block
                // instead of changing the block before it.
                band = nullptr;
                continue;
            }
            bands_.push_back(next);
            band = &bands_.back();
            settings = &band->common;
        } else if (key == "map") {
            band = nullptr;
            if (words.size() != 3 || !parseInt(words[1], mapPages_) ||
                !parseInt(words[2], mapPerPage_) || mapPages_ < 1 || mapPerPage_ < 1 ||
                mapPerPage_ > 20)
                error(line, "\"map PAGES PER_PAGE\" with at most 20 buttons a page");
        } else if (key == "slack") {
            // Per-level move adjustments, one number per level from FIRST on.
            band = nullptr;
            int level = 0;
            if (words.size() < 3 || !parseInt(words[1], level) || level < 1) {
                error(line, "\"slack FIRST D ...\" with FIRST >= 1 and one value or more");
                continue;
            }
            // "slack 10 +2 -1 0" gives level 10 two moves more, level 11 one fewer and level 12 no
            // change. Since values go to levels in a row, a 0 holds the place of a level that
            // needs nothing.
            for (std::size_t i = 2; i < words.size(); ++i, ++level) {
                int extra = 0;
                // "+3" reads as well as "3": the sign shows which way a level moved.
                const std::string& word = words[i];
                // Refusing a minus after the plus keeps "+-3" from being read as -3.
                const bool plus = word.size() > 1 && word[0] == '+' && word[1] != '-';
                if (!parseInt(plus ? word.substr(1) : word, extra)) {
                    error(line, "slack \"" + words[i] + "\" is not a whole number");
                    break;
                }
                if (slack_.count(level)) {
                    error(line, "level " + std::to_string(level) + " has a slack already");
                    break;
                }
                slack_[level] = {extra, line};
            }
        } else if (band == nullptr) {
            error(line, "\"" + key + "\" outside a levels block");
        } else if (key == "variant") {
            band->variants.emplace_back();
            settings = &band->variants.back();
        } else if (key == "grid") {
            settings->grid.emplace();
            rows = &*settings->grid;
            rowsLine = line;
        } else if (key == "title") {
            // A name for the designer; not part of the level.
        } else {
            parseSetting(*settings, words, stripped, line);
        }
    }
    if (rows != nullptr) error(rowsLine, "shape or grid without \"end\"");

    // Bands must cover 1..N once each; single-level blocks refine covered levels.
    std::vector<int> cover;
    // Counts how many bands hold each level. Bands 1-10 and 12-20 make a list of 20 with a 0 at
    // level 11, which is reported below. The highest band end becomes the level count;
    // single-level blocks don't raise it.
    for (const auto& b : bands_) {
        if (b.single) continue;
        if (static_cast<int>(cover.size()) < b.last)
            cover.resize(static_cast<std::size_t>(b.last), 0);
        for (int n = b.first; n <= b.last; ++n)
            ++cover[static_cast<std::size_t>(n - 1)];
    }
    levelCount_ = static_cast<int>(cover.size());
    for (int n = 1; n <= levelCount_; ++n) {
        const int c = cover[static_cast<std::size_t>(n - 1)];
        if (c != 1) {
            errors_.push_back(fileName_ + ": level " + std::to_string(n) +
                              (c == 0 ? " is in no band" : " is in more than one band"));
        }
    }
    for (const auto& b : bands_) {
        if (b.single && b.first > levelCount_)
            error(b.line, "level " + std::to_string(b.first) + " is in no band");
    }
    for (const auto& [level, slack] : slack_) {
        if (level > levelCount_) {
            error(slack.line, "slack for level " + std::to_string(level) + ", which is in no band");
            // Stops after one report, so a slack line that runs past the last band doesn't give an
            // error for each level beyond it.
            break;
        }
    }
    if (mapPages_ > 0 && mapPages_ * mapPerPage_ < levelCount_)
        errors_.push_back(fileName_ + ": the map has fewer buttons than levels");
    return errors_.empty();
}

// Lays down the band's common settings, then its variant, then single-level blocks in file order,
// the later winning. t is the level's place in its band, 3/9 for level 14 of 11-20, and 0 in a
// band of one level. A single-level block leaves t alone, so ranges it gives are still read at the
// level's place in the band.
LevelDesign::Settings LevelDesign::resolve(int level, double& t) const {
    Settings out;
    t = 0;
    for (const auto& b : bands_) {
        if (b.single || level < b.first || level > b.last) continue;
        t = b.last > b.first ? double(level - b.first) / double(b.last - b.first) : 0.0;
        overlay(out, b.common);
        // Variants take turns from the band's first level: with two of them in a band from 11,
        // levels 11, 13 and 15 use the first.
        if (!b.variants.empty())
            overlay(out, b.variants[static_cast<std::size_t>(level - b.first) % b.variants.size()]);
        if (out.shapes && !out.grid) {
            // The band's shapes are taken in turn; keep only this level's.
            const auto& names = *out.shapes;
            // With three shapes, the fifth level of the band gets index 4 % 3 = 1, the second
            // name.
            out.shapes = std::vector<std::string>{
                names[static_cast<std::size_t>(level - b.first) % names.size()]};
        }
    }
    for (const auto& b : bands_) {
        if (b.single && b.first == level) {
            overlay(out, b.common);
            // buildLevel looks for a grid before a shape, so a grid inherited from the band would
            // hide the shape named here.
            if (b.common.shapes) out.grid.reset();
        }
    }
    return out;
}

grove::PlistValue LevelDesign::buildLevel(int level) {
    double t = 0;
    const Settings s = resolve(level, t);
    const std::string where = "level " + std::to_string(level) + ": ";
    const auto fail = [&](const std::string& message) {
        errors_.push_back(fileName_ + ": " + where + message);
    };
    Draw draw(static_cast<std::uint64_t>(level));

    const std::vector<std::string>* rows = nullptr;
    if (s.grid)
        rows = &*s.grid;
    else if (s.shapes && !s.shapes->empty())
        rows = &shapes_.at(s.shapes->front());
    if (rows == nullptr || !s.moves || !s.stars || !s.targets || s.targets->empty()) {
        fail("needs a shape or grid, moves, stars and a target");
        return {};
    }

    // Kinds: a rotating choice of the six, so neighbouring levels differ.
    std::vector<int> kinds;
    if (s.kindList) {
        kinds = *s.kindList;
    } else {
        const int count = std::clamp(s.kindCount ? s.kindCount->at(t) : 4, 1, 6);
        const int offset = (level * 5) % 6;
        for (int j = 0; j < count; ++j)
            kinds.push_back((offset + j) % 6 + 1);
    }

    struct Slot {
        bool exists = false;
        bool random = false; // '.' or 'L': the kind is dealt here
        bool free = false;   // a plain random fruit nothing has been placed on
        int kind = 0;
        int layer = 0;
    };
    std::array<Slot, LevelCodes::kCells> board{};
    int minCol = 8, maxCol = -1, maxRow = -1;
    for (std::size_t r = 0; r < rows->size(); ++r) {
        const auto tokens = splitWords((*rows)[r]);
        for (std::size_t c = 0; c < tokens.size() && c < 8; ++c) {
            const auto parsed = LevelCodes::parseToken(tokens[c]);
            if (!parsed || parsed->hole) continue;
            auto& slot = board[r * 8 + c];
            slot.exists = true;
            slot.random = parsed->randomFruit;
            slot.free = parsed->randomFruit && !parsed->locked && parsed->layer == 0;
            slot.kind = parsed->randomFruit ? (parsed->locked ? 7 : 1) : parsed->kind;
            slot.layer = parsed->layer;
            minCol = std::min(minCol, static_cast<int>(c));
            maxCol = std::max(maxCol, static_cast<int>(c));
            maxRow = std::max(maxRow, static_cast<int>(r));
        }
    }
    for (auto& slot : board) {
        if (!slot.random) continue;
        const int kind =
            kinds[static_cast<std::size_t>(draw.below(static_cast<int>(kinds.size())))];
        slot.kind = slot.kind >= 7 ? kind + 6 : kind;
    }
    const auto mirror = [&](int cell) { return cell / 8 * 8 + (minCol + maxCol - cell % 8); };

    std::set<int> redColumns;
    // Places `wanted` items on free cells passing `fits`, in mirrored pairs.
    const auto place = [&](const std::string& name, int wanted, auto fits, auto apply) {
        std::vector<int> candidates;
        for (int c = 0; c < LevelCodes::kCells; ++c)
            if (board[static_cast<std::size_t>(c)].free && fits(c)) candidates.push_back(c);
        draw.shuffle(candidates);
        int placed = 0;
        for (const int c : candidates) {
            if (placed >= wanted) break;
            if (!board[static_cast<std::size_t>(c)].free) continue;
            apply(c);
            board[static_cast<std::size_t>(c)].free = false;
            ++placed;
            const int m = mirror(c);
            if (placed < wanted && m != c && m >= 0 && m < LevelCodes::kCells &&
                board[static_cast<std::size_t>(m)].free && fits(m)) {
                apply(m);
                board[static_cast<std::size_t>(m)].free = false;
                ++placed;
            }
        }
        if (placed < wanted)
            fail("could place only " + std::to_string(placed) + " of " + std::to_string(wanted) +
                 " " + name);
    };
    const auto amount = [&](const char* key) {
        const auto it = s.place.find(key);
        return it == s.place.end() ? 0 : std::max(0, it->second.at(t));
    };
    const bool fixedLayout = s.grid.has_value();

    if (!fixedLayout && amount("holes") > 0) {
        // Cells cut from the shape (never its first or last row, so the board
        // keeps its height and centre), in mirrored pairs; a cell is cut only
        // when every neighbour keeps two neighbours, so nothing is left
        // hanging. Levels of one shape get boards of their own this way.
        const auto there = [&](int r, int c) {
            return r >= 0 && r <= maxRow && c >= 0 && c < 8 &&
                   board[static_cast<std::size_t>(r * 8 + c)].exists;
        };
        const auto neighbours = [&](int cell) {
            const int r = cell / 8, c = cell % 8;
            return int(there(r - 1, c)) + int(there(r + 1, c)) + int(there(r, c - 1)) +
                   int(there(r, c + 1));
        };
        // A red monster falls down its column to a portal: a hole inside the
        // board could stop it, so with monsters only the edge is cut.
        const bool edgeOnly = amount("red") > 0 || amount("portals") > 0;
        const auto cuttable = [&](int cell) {
            const int r = cell / 8;
            const auto& slot = board[static_cast<std::size_t>(cell)];
            if (!slot.exists || !slot.free || r == 0 || r >= maxRow ||
                (edgeOnly && neighbours(cell) == 4))
                return false;
            board[static_cast<std::size_t>(cell)].exists = false;
            bool keeps = true;
            for (const int n : {cell - 8, cell + 8, cell - 1, cell + 1}) {
                if ((n == cell - 1 || n == cell + 1) && n / 8 != r) continue;
                if (n >= 0 && n < LevelCodes::kCells && board[static_cast<std::size_t>(n)].exists)
                    keeps = keeps && neighbours(n) >= 2;
            }
            board[static_cast<std::size_t>(cell)].exists = true;
            return keeps;
        };
        // One pair at a time from the board as it stands, so that a hole can
        // bite deeper into the shape.
        const int wanted = amount("holes");
        int cut = 0;
        while (cut < wanted) {
            std::vector<int> candidates;
            for (int c = 0; c < LevelCodes::kCells; ++c)
                if (cuttable(c)) candidates.push_back(c);
            draw.shuffle(candidates);
            bool any = false;
            for (const int c : candidates) {
                const int m = mirror(c);
                const Slot kept = board[static_cast<std::size_t>(c)];
                board[static_cast<std::size_t>(c)] = Slot{};
                if (m != c && !cuttable(m)) {
                    board[static_cast<std::size_t>(c)] = kept;
                    continue;
                }
                if (m != c) board[static_cast<std::size_t>(m)] = Slot{};
                cut += m != c ? 2 : 1;
                any = true;
                break;
            }
            if (!any) break;
        }
        if (cut < wanted)
            fail("could cut only " + std::to_string(cut) + " of " + std::to_string(wanted) +
                 " holes");
    }

    if (!fixedLayout && s.ground) {
        for (const auto& g : *s.ground) {
            for (int n = 0; n < g.count; ++n) {
                std::vector<int> corners;
                for (int r = 1; r + g.height - 1 <= 7; ++r) {
                    for (int c = 1; c + g.width - 1 <= 6; ++c) {
                        bool fits = true;
                        for (int dr = 0; dr < g.height; ++dr)
                            for (int dc = 0; dc < g.width; ++dc)
                                fits = fits &&
                                       board[static_cast<std::size_t>((r + dr) * 8 + c + dc)].free;
                        if (fits) corners.push_back(r * 8 + c);
                    }
                }
                if (corners.empty()) {
                    fail("no room for a ground patch of " + std::to_string(g.width) + " x " +
                         std::to_string(g.height));
                    break;
                }
                const int corner =
                    corners[static_cast<std::size_t>(draw.below(static_cast<int>(corners.size())))];
                for (int dr = 0; dr < g.height; ++dr) {
                    for (int dc = 0; dc < g.width; ++dc) {
                        auto& slot = board[static_cast<std::size_t>(corner + dr * 8 + dc)];
                        slot.layer = g.doubleIce ? 6 : 5;
                        slot.free = false;
                    }
                }
            }
        }
    }

    if (!fixedLayout && (amount("red") > 0 || amount("portals") > 0)) {
        // Columns whose bottom cell can hold a portal, middle columns first.
        std::vector<int> columns;
        for (int c = 0; c < 8; ++c)
            columns.push_back(c);
        draw.shuffle(columns);
        std::stable_sort(columns.begin(), columns.end(),
                         [](int a, int b) { return std::abs(2 * a - 7) < std::abs(2 * b - 7); });
        const auto ends = [&](int column, int& top, int& bottom) {
            top = bottom = -1;
            for (int r = 0; r < 9; ++r) {
                const int cell = r * 8 + column;
                if (!board[static_cast<std::size_t>(cell)].exists) continue;
                if (top < 0) top = cell;
                bottom = cell;
            }
            return top >= 0 && bottom >= 21 && bottom - top >= 16;
        };
        int redWanted = amount("red");
        int portalsWanted = amount("portals");
        for (const int column : columns) {
            int top = 0, bottom = 0;
            if (!ends(column, top, bottom)) continue;
            auto& topSlot = board[static_cast<std::size_t>(top)];
            auto& bottomSlot = board[static_cast<std::size_t>(bottom)];
            if (!bottomSlot.free) continue;
            if (redWanted > 0 && topSlot.free) {
                topSlot.kind = 15;
                topSlot.random = false;
                topSlot.free = false;
                redColumns.insert(column);
                --redWanted;
            } else if (portalsWanted > 0) {
                --portalsWanted;
            } else {
                continue;
            }
            bottomSlot.layer = 2;
            bottomSlot.free = false;
        }
        if (redWanted > 0 || portalsWanted > 0) fail("no room for the red monsters and portals");
    }
    const auto away = [&](int c) { return !redColumns.count(c % 8); };
    if (!fixedLayout) {
        const std::pair<const char*, int> blocks[] = {{"drop3", -3},  {"drop2", -2},  {"drop", -1},
                                                      {"stone3", -7}, {"stone2", -6}, {"stone", -5},
                                                      {"cube", -10}};
        for (const auto& [name, code] : blocks) {
            const int wanted = amount(name);
            if (wanted == 0) continue;
            const int kindCode = code;
            const auto set = [&, kindCode](int c) {
                board[static_cast<std::size_t>(c)].kind = kindCode;
                board[static_cast<std::size_t>(c)].random = false;
            };
            if (code >= -3) {
                place(
                    name, wanted, [&](int c) { return away(c) && c / 8 <= maxRow / 2; }, set);
            } else if (code == -10) {
                place(
                    name, wanted, [&](int c) { return away(c) && c / 8 >= 2; }, set);
            } else {
                place(
                    name, wanted, [&](int c) { return away(c) && c / 8 >= 1; }, set);
            }
        }
        place("locks", amount("lock"), away,
              [&](int c) { board[static_cast<std::size_t>(c)].kind += 6; });
        // Ice also goes on locked fruits, so it draws from every fruit cell
        // that has no floor yet.
        for (auto& slot : board) {
            if (slot.exists && LevelCodes::isLocked(slot.kind) && slot.layer == 0) slot.free = true;
        }
        place(
            "ice", amount("ice"), [](int) { return true; },
            [&](int c) { board[static_cast<std::size_t>(c)].layer = 1; });
        place(
            "double ice", amount("ice2"), [](int) { return true; },
            [&](int c) { board[static_cast<std::size_t>(c)].layer = 3; });
    }

    // Every kind of the level must be dealt at the start, or the refill never
    // brings it; give a missing kind to random plain fruits.
    std::vector<int> dealt;
    for (const auto& slot : board) {
        const int fruit = LevelCodes::fruitKind(slot.kind);
        if (slot.exists && fruit > 0 && std::find(dealt.begin(), dealt.end(), fruit) == dealt.end())
            dealt.push_back(fruit);
    }
    for (const int kind : kinds) {
        if (std::find(dealt.begin(), dealt.end(), kind) != dealt.end()) continue;
        std::vector<int> cells;
        for (int c = 0; c < LevelCodes::kCells; ++c) {
            const auto& slot = board[static_cast<std::size_t>(c)];
            if (slot.random && slot.kind >= 1 && slot.kind <= 6) cells.push_back(c);
        }
        if (cells.size() < 2) {
            fail("too few fruit cells to deal every kind");
            break;
        }
        for (int n = 0; n < 2; ++n) {
            const int pick =
                cells[static_cast<std::size_t>(draw.below(static_cast<int>(cells.size())))];
            board[static_cast<std::size_t>(pick)].kind = kind;
        }
        dealt.push_back(kind);
    }

    std::vector<int> lineData;
    for (int c = 0; c < LevelCodes::kCells; ++c) {
        const auto& slot = board[static_cast<std::size_t>(c)];
        if (!slot.exists) continue;
        for (const int v : {c, LevelCodes::gridX(c), LevelCodes::gridY(c), slot.kind, slot.layer})
            lineData.push_back(v);
    }

    const int bandMoves = s.moves->at(t);
    std::vector<int> scores;
    for (const auto& star : *s.stars)
        scores.push_back(roundTo10(bandMoves * star.at(t)));
    // Slack changes the moves only: the stars and a score goal stay those of
    // the band's moves, so slack always makes a level easier or harder.
    const auto slack = slack_.find(level);
    const int moves = bandMoves + (slack == slack_.end() ? 0 : slack->second.extra);
    if (moves < 1) fail("slack leaves " + std::to_string(moves) + " moves");

    const auto countCells = [&](auto predicate) {
        int n = 0;
        for (const auto& slot : board)
            n += slot.exists && predicate(slot) ? 1 : 0;
        return n;
    };
    std::vector<int> targets;
    int fruitTargets = 0;
    for (const auto& target : *s.targets) {
        const auto all = [&](int available) {
            const int asked = target.count ? target.count->at(t) : available;
            if (asked > available)
                fail("target " + target.what + " asks " + std::to_string(asked) +
                     ", the board has " + std::to_string(available));
            return std::min(asked, available);
        };
        if (target.what == "score") {
            targets = {scores.front()};
            break;
        }
        int kind = 0, count = 0;
        if (target.what == "fruit") {
            kind = target.kind;
            if (kind == 0) {
                // Fruit targets take the level's kinds in turn, none twice.
                for (std::size_t j = 0; j < kinds.size() && kind == 0; ++j) {
                    const int candidate = kinds[(static_cast<std::size_t>(level) + 1 +
                                                 static_cast<std::size_t>(fruitTargets) + j) %
                                                kinds.size()];
                    bool used = false;
                    for (std::size_t p = 0; p < targets.size(); p += 2)
                        used = used || targets[p] == candidate;
                    if (!used) kind = candidate;
                }
            }
            count = target.count->at(t);
            ++fruitTargets;
        } else if (target.what == "ice") {
            kind = 20;
            count =
                all(countCells([](const Slot& x) { return LevelCodes::iceLayers(x.layer) > 0; }) +
                    countCells([](const Slot& x) { return LevelCodes::iceLayers(x.layer) > 1; }));
        } else if (target.what == "blue") {
            kind = 16;
            count = all(countCells([](const Slot& x) { return LevelCodes::hasGround(x.layer); }));
        } else if (target.what == "red") {
            kind = 15;
            count = target.count->at(t);
        } else if (target.what == "cube") {
            kind = -10;
            count = all(countCells([](const Slot& x) { return x.kind == -10; }));
        } else {
            const bool stone = target.what.rfind("stone", 0) == 0;
            const int depth = target.what.back() == '2' ? 2 : target.what.back() == '3' ? 3 : 1;
            const int outer = stone ? -5 : -1;
            kind = outer - (depth - 1);
            count = all(countCells([&](const Slot& x) {
                return x.kind <= outer - (depth - 1) && x.kind >= outer - 2;
            }));
        }
        targets.push_back(kind);
        targets.push_back(count);
    }

    grove::PlistValue dict = grove::PlistValue::dict();
    const auto put = [&dict](const char* key, const std::string& value) {
        dict.set(key, grove::PlistValue::string(value));
    };
    if (s.tips) {
        const char* keys[] = {"Tips", "Tips2", "Tips3"};
        for (std::size_t i = 0; i < s.tips->size(); ++i)
            put(keys[i], joinInts((*s.tips)[i].cells));
    }
    put("Moves", std::to_string(moves));
    if (s.bomb) put("Bomb", std::to_string(s.bomb->at(t)));
    if (s.cover) put("FruitLock", std::to_string(s.cover->at(t)));
    put("LineData", joinInts(lineData));
    put("Scores", joinInts(scores));
    put("NumOfTarget", joinInts(targets));
    // The energy fruit: a kind the board deals; the count follows the level.
    const int energyKind =
        s.energyKind > 0 ? s.energyKind : kinds[static_cast<std::size_t>(level) % kinds.size()];
    const int base = level <= 22 ? 15 : level <= 52 ? 18 : level <= 102 ? 20 : 24;
    const int energyCount = s.energy ? s.energy->at(t) : base + level % 6;
    put("NumOfEnergy", std::to_string(energyKind) + "," + std::to_string(energyCount));

    grove::PlistValue entry = grove::PlistValue::array();
    entry.push(std::move(dict));
    return entry;
}

// A level that can't be built still adds its empty value, so the levels after it keep their places
// in the list.
grove::PlistValue LevelDesign::buildLevels() {
    grove::PlistValue list = grove::PlistValue::array();
    for (int level = 1; level <= levelCount_; ++level)
        list.push(buildLevel(level));
    grove::PlistValue root = grove::PlistValue::dict();
    root.set("LevelDataList", std::move(list));
    return root;
}

grove::PlistValue LevelDesign::buildMap() const {
    // Buttons snake up the page in rows of four, each row turning back, with a
    // gentle sway that differs from page to page.
    grove::PlistValue pages = grove::PlistValue::array();
    const int perRow = 4;
    for (int page = 0; page < mapPages_; ++page) {
        std::vector<int> numbers;
        for (int k = 0; k < mapPerPage_; ++k) {
            const int row = k / perRow;
            int slot = k % perRow;
            // Button k = 5 is in row 1 at slot 1, which turns into slot 2, so its x is 85 + 206 =
            // 291 before the sway.
            if (row % 2 == 1) slot = perRow - 1 - slot;
            const double phase = page * 1.3 + k * 0.9;
            // The sway is at most 9 sideways and 10 up or down, so neighbours in a row stay at
            // least 85 apart and rows at least 78.
            const int x = 85 + 103 * slot + static_cast<int>(std::lround(9 * std::sin(phase)));
            const int y =
                185 + 98 * row + static_cast<int>(std::lround(10 * std::sin(phase * 0.7 + row)));
            numbers.push_back(x);
            numbers.push_back(y);
        }
        pages.push(grove::PlistValue::string(joinInts(numbers)));
    }
    grove::PlistValue root = grove::PlistValue::dict();
    root.set("PositionList", std::move(pages));
    return root;
}

std::string LevelDesign::tutorials() const {
    std::string out =
        "# Tutorial pictures: LEVEL TIP WORDS. The picture of LEVEL (as shown, from 1)\n"
        "# and TIP (1 to 3) is Tutorial_Black_LEVEL_TIP.png and says WORDS.\n";
    for (int level = 1; level <= levelCount_; ++level) {
        double t = 0;
        // Settings are resolved again without building the level, so nothing is dealt and no
        // errors are added. t is required by the call but not used.
        const auto s = resolve(level, t);
        if (!s.tips) continue;
        for (std::size_t i = 0; i < s.tips->size(); ++i) {
            out += std::to_string(level) + " " + std::to_string(i + 1) + " " + (*s.tips)[i].text +
                   "\n";
        }
    }
    return out;
}
