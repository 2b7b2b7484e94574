#include "engine/harness/Script.h"

#include "engine/core/Log.h"
#include "engine/harness/HeadlessRunner.h"
#include "engine/input/Key.h"
#include "engine/input/PadControl.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Clock.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>

namespace grove {

namespace {

using Kind = ScriptCommand::Kind;

// A typo such as "wait 100000" (milliseconds meant) would otherwise keep a
// run going for hours; one simulated day is more than any script needs.
constexpr double kMaxWaitSec = 86400;
constexpr long long kMaxFrames = 10'000'000;
// More than any wheel turns between two frames.
constexpr double kMaxWheelNotches = 100;

// The words are views into line, so the text behind it must outlive them. A carriage return counts
// as a blank, which lets files with CRLF line ends work. There is no quoting, so a key or file
// name cannot contain a space.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        // Trailing blanks leave start at the end of the line with nothing after it; without this
        // test they would add an empty word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be a decimal integer: "12x" fails because ptr stops at the x, and a number
// too big for long long fails through ec. A leading minus is accepted but a leading plus is not.
// out may have been written even when the result is false, so use it only on success.
bool parseInteger(std::string_view text, long long& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool parseNumber(std::string_view text, double& out) {
    if (text.empty()) return false;
    // from_chars does not accept a plus sign, so "+5" is read as "5". A lone "+" leaves empty
    // text, which from_chars refuses.
    if (text.front() == '+') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars also reads "inf" and "nan"; isfinite keeps them out, so callers can rely on plain
    // comparisons such as s < 0.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not a
// whole, well-formed one.
size_t utf8Length(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (lead >= 0xF5) length = 0;
    if (length == 0 || i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    return length;
}

// A message as it may go to a terminal: control characters and bytes that
// are not UTF-8 shown as \xNN, so a bad line of binary junk names itself
// without ringing bells or hiding behind a NUL.
std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t length = c >= 0x20 && c < 0x7F ? 1 : c >= 0x80 ? utf8Length(text, i) : 0;
        if (length > 0) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
        out += escaped;
        ++i;
    }
    return out;
}

std::string inQuotes(std::string_view s) {
    return "'" + shortenedForMessage(s) + "'";
}

// Builds one parsed line; every check reports in the same "command: ..." shape.
class LineParser {
  public:
    // words must hold at least the command word, and the text they point into must stay alive
    // until parse() returns.
    explicit LineParser(std::vector<std::string_view> words) : words_(std::move(words)) {}

    ScriptLine parse() {
        const std::string_view name = words_[0];
        cmd_.key.clear();
        if (name == "store") return store();
        if (name == "seed") return seed();
        if (name == "date") return date();
        if (name == "service") return service();
        if (name == "goto") return gotoScreen();
        if (name == "wait") return wait();
        if (name == "frames") return frames();
        if (name == "down") return finger(Kind::Down, true);
        if (name == "move") return finger(Kind::Move, true);
        if (name == "up") return finger(Kind::Up, false);
        if (name == "tap") return finger(Kind::Tap, true);
        if (name == "touch") return touch();
        if (name == "chain") return chain();
        if (name == "back") return bare(Kind::Back);
        if (name == "key") return key();
        if (name == "pad") return pad();
        if (name == "wheel") return wheel();
        if (name == "dump") return bare(Kind::Dump);
        if (name == "quit") return bare(Kind::Quit);
        if (name == "shot") return shot();
        return fail("unknown command " + inQuotes(name));
    }

  private:
    ScriptLine ok(Kind kind) {
        ScriptLine line;
        line.status = ScriptLine::Status::Command;
        cmd_.kind = kind;
        line.command = std::move(cmd_);
        return line;
    }
    ScriptLine fail(std::string message) {
        ScriptLine line;
        line.status = ScriptLine::Status::Error;
        line.error = std::move(message);
        return line;
    }
    // "name: expected USAGE" when the word count is not in [minArgs, maxArgs].
    bool arity(size_t minArgs, size_t maxArgs, const char* usage, ScriptLine& error) {
        size_t n = words_.size() - 1;
        if (n >= minArgs && n <= maxArgs) return true;
        error = fail(std::string(words_[0]) + ": expected '" + usage + "'" +
                     (n < minArgs ? ", missing arguments" : ", too many arguments"));
        return false;
    }
    bool point(size_t at, ScriptLine& error) {
        double x = 0, y = 0;
        if (!parseNumber(words_[at], x) || !parseNumber(words_[at + 1], y)) {
            error = fail(std::string(words_[0]) + ": expected X Y in design points, got " +
                         inQuotes(std::string(words_[at]) + " " + std::string(words_[at + 1])));
            return false;
        }
        // Brought near the screen before narrowing: 1e300 has no float. The
        // touch dispatcher clamps again for every other way in.
        const double reach = TouchDispatcher::kTouchReach;
        cmd_.point = {static_cast<float>(std::clamp(x, -reach, reach)),
                      static_cast<float>(std::clamp(y, -reach, reach))};
        cmd_.hasPoint = true;
        return true;
    }

    ScriptLine store() {
        ScriptLine e;
        if (!arity(2, 2, "store KEY VALUE", e)) return e;
        long long v = 0;
        // parseInteger works in 64 bits, so 2147483648 parses and has to be refused here;
        // executeCommand later narrows the value to int.
        if (!parseInteger(words_[2], v) || v < std::numeric_limits<int>::min() ||
            v > std::numeric_limits<int>::max())
            return fail("store: value of " + inQuotes(words_[1]) +
                        " must be a whole number (32-bit), got " + inQuotes(words_[2]));
        cmd_.key = std::string(words_[1]);
        cmd_.intValue = v;
        return ok(Kind::Store);
    }

    ScriptLine seed() {
        ScriptLine e;
        if (!arity(1, 1, "seed N", e)) return e;
        long long v = 0;
        // The upper limit keeps the value within long on platforms where long has 32 bits.
        if (!parseInteger(words_[1], v) || v < 0 || v > std::numeric_limits<int>::max())
            return fail("seed: expected a seed from 0 to 2147483647, got " + inQuotes(words_[1]));
        cmd_.intValue = v;
        return ok(Kind::Seed);
    }

    ScriptLine date() {
        ScriptLine e;
        if (!arity(1, 1, "date YYYY-MM-DD", e)) return e;
        std::string_view d = words_[1];
        long long y = 0, m = 0, day = 0;
        // The length is tested first, which makes d[4] and d[7] valid to read. Fields have fixed
        // widths, so "2024-3-05" with its nine characters is refused. A sign can still fit into a
        // field, as "-1" does for the month, so the range checks below are needed as well.
        bool shape = d.size() == 10 && d[4] == '-' && d[7] == '-' &&
                     parseInteger(d.substr(0, 4), y) && parseInteger(d.substr(5, 2), m) &&
                     parseInteger(d.substr(8, 2), day) && y >= 1;
        if (!shape) return fail("date: expected YYYY-MM-DD, got " + inQuotes(d));
        if (m < 1 || m > 12)
            return fail("date: no month " + std::to_string(m) + " in " + inQuotes(d));
        // Runs after the month check, so that a bad month is reported as such and not as a bad
        // day.
        if (!Clock::isValidDate(int(y), int(m), int(day)))
            return fail("date: no day " + std::to_string(day) + " in that month: " + inQuotes(d));
        cmd_.year = int(y);
        cmd_.month = int(m);
        cmd_.day = int(day);
        return ok(Kind::Date);
    }

    ScriptLine service() {
        ScriptLine e;
        if (!arity(2, 2, "service NAME VALUE", e)) return e;
        std::string_view name = words_[1], value = words_[2];
        struct Entry {
            const char* name;
            std::vector<const char*> values; // empty: any method name
        };
        // The names are listed again in the error message at the end of this function; a new entry
        // belongs in both places.
        static const Entry table[] = {
            {"video-ready", {"0", "1"}},
            {"video-result", {"1", "2"}},
            {"gift-ready", {"0", "1"}},
            {"native-ready", {"0", "1"}},
            {"purchase-result", {"0", "1", "pending"}},
            {"missing", {}},
            {"present", {}},
        };
        for (const Entry& entry : table) {
            if (name != entry.name) continue;
            if (!entry.values.empty()) {
                std::string allowed;
                bool found = false;
                // The loop goes on after a match because it also builds the list for the message,
                // such as "0/1/pending".
                for (const char* v : entry.values) {
                    found = found || value == v;
                    allowed += (allowed.empty() ? "" : "/") + std::string(v);
                }
                if (!found)
                    return fail("service " + std::string(name) + ": expected " + allowed +
                                ", got " + inQuotes(value));
            }
            cmd_.key = std::string(name);
            cmd_.text = std::string(value);
            return ok(Kind::Service);
        }
        return fail("service: unknown service " + inQuotes(name) +
                    " (video-ready, video-result, gift-ready, native-ready, purchase-result, "
                    "missing, present)");
    }

    ScriptLine gotoScreen() {
        ScriptLine e;
        if (!arity(1, 2, "goto menu|map|level N", e)) return e;
        std::string_view target = words_[1];
        cmd_.key = std::string(target);
        // With an extra word, as in "goto menu 3", this test fails and the check further down
        // explains that no argument is taken.
        if ((target == "menu" || target == "map") && words_.size() == 2) return ok(Kind::Goto);
        if (target == "level") {
            long long n = 0;
            // The word count is tested first, so words_[2] is read only when it exists.
            if (words_.size() != 3 || !parseInteger(words_[2], n) || n < 0 ||
                n > std::numeric_limits<int>::max())
                return fail("goto level: expected a level index (0 or more), got " +
                            inQuotes(words_.size() == 3 ? words_[2] : std::string_view("nothing")));
            cmd_.intValue = n;
            return ok(Kind::Goto);
        }
        if (target == "menu" || target == "map")
            return fail("goto " + std::string(target) + ": takes no further argument");
        return fail("goto: unknown screen " + inQuotes(target) + " (menu, map, level N)");
    }

    ScriptLine wait() {
        ScriptLine e;
        if (!arity(1, 1, "wait SECONDS", e)) return e;
        double s = 0;
        if (!parseNumber(words_[1], s) || s < 0)
            return fail("wait: expected seconds (a number, 0 or more), got " + inQuotes(words_[1]));
        if (s > kMaxWaitSec)
            return fail("wait: at most 86400 seconds (one simulated day), got " +
                        inQuotes(words_[1]));
        cmd_.seconds = s;
        return ok(Kind::Wait);
    }

    ScriptLine wheel() {
        ScriptLine e;
        if (!arity(1, 1, "wheel DY", e)) return e;
        double notches = 0;
        if (!parseNumber(words_[1], notches) || notches < -kMaxWheelNotches ||
            notches > kMaxWheelNotches)
            return fail("wheel: expected notches (a number from -100 to 100), got " +
                        inQuotes(words_[1]));
        cmd_.seconds = notches;
        return ok(Kind::Wheel);
    }

    ScriptLine frames() {
        ScriptLine e;
        if (!arity(1, 1, "frames N", e)) return e;
        long long n = 0;
        if (!parseInteger(words_[1], n) || n < 0)
            return fail("frames: expected a frame count (0 or more), got " + inQuotes(words_[1]));
        if (n > kMaxFrames)
            return fail("frames: at most 10000000 frames, got " + inQuotes(words_[1]));
        cmd_.intValue = n;
        return ok(Kind::Frames);
    }

    // Shared by the commands that act on finger 0. Only "up" may leave out the point, which leaves
    // hasPoint unset.
    ScriptLine finger(Kind kind, bool needsPoint) {
        ScriptLine e;
        const char* usage = kind == Kind::Down   ? "down X Y"
                            : kind == Kind::Move ? "move X Y"
                            : kind == Kind::Tap  ? "tap X Y"
                                                 : "up [X Y]";
        if (!arity(needsPoint ? 2 : 0, 2, usage, e)) return e;
        // The range 0 to 2 for "up" lets a single coordinate through, so "up 5" is caught here.
        if (words_.size() == 2) return fail(std::string(words_[0]) + ": expected '" + usage + "'");
        if (words_.size() == 3 && !point(1, e)) return e;
        return ok(kind);
    }

    ScriptLine touch() {
        ScriptLine e;
        if (!arity(2, 4, "touch ID down|move|up X Y", e)) return e;
        long long id = 0;
        if (!parseInteger(words_[1], id) || id < 0 || id > 1000)
            return fail("touch: expected a finger id from 0 to 1000, got " + inQuotes(words_[1]));
        std::string_view phase = words_[2];
        if (phase != "down" && phase != "move" && phase != "up")
            return fail("touch: expected down, move or up, got " + inQuotes(phase));
        // The counts include "touch" and the id: four words mean a lone coordinate, and three mean
        // none, which only "up" allows. So "touch 1 up" passes and "touch 1 down" does not.
        if (words_.size() == 4 || (words_.size() == 3 && phase != "up"))
            return fail("touch: expected 'touch ID " + std::string(phase) + " X Y'");
        if (words_.size() == 5 && !point(3, e)) return e;
        // For this command intValue carries the finger id and key the phase.
        cmd_.intValue = id;
        cmd_.key = std::string(phase);
        return ok(Kind::Touch);
    }

    ScriptLine chain() {
        // The number of cells has no upper limit, so arity() is not used.
        if (words_.size() < 2) return fail("chain: expected 'chain C1 C2 ...', no cells given");
        for (size_t i = 1; i < words_.size(); ++i) {
            long long c = 0;
            // The limit only keeps the index well inside int; whether the cell is on the board is
            // not checked here.
            if (!parseInteger(words_[i], c) || c < 0 || c > 100000)
                return fail("chain: expected cell indices (0 or more), got " + inQuotes(words_[i]));
            cmd_.cells.push_back(int(c));
        }
        return ok(Kind::Chain);
    }

    // key NAME down|up: the name may hold blanks ("Left Shift", "Keypad 7").
    ScriptLine key() {
        if (words_.size() < 3) return fail("key: expected 'key NAME down|up'");
        const std::string_view phase = words_.back();
        if (phase != "down" && phase != "up")
            return fail("key: expected down or up after the key's name, got " + inQuotes(phase));
        std::string name;
        for (size_t i = 1; i + 1 < words_.size(); ++i)
            name += (i > 1 ? " " : "") + std::string(words_[i]);
        const Key k = keyFromName(name);
        if (k == Key::Unknown)
            return fail("key: no key named " + inQuotes(name) +
                        " (names as SDL gives them: Up, Down, Left, Right, Space, Return, Escape, "
                        "Backspace, Tab, PageUp, PageDown, Left Shift, Keypad 1 ... Keypad 9, "
                        "Keypad Enter, A ... Z, 0 ... 9, +, -)");
        cmd_.intValue = static_cast<int>(k);
        cmd_.key = std::string(phase);
        return ok(Kind::Key);
    }

    // pad BUTTON down|up, or pad AXIS VALUE with VALUE from -1 to 1.
    ScriptLine pad() {
        ScriptLine e;
        if (!arity(2, 2, "pad BUTTON down|up' or 'pad AXIS VALUE", e)) return e;
        const std::string_view name = words_[1], arg = words_[2];
        if (std::optional<PadButton> button = padButtonFromName(name)) {
            if (arg != "down" && arg != "up")
                return fail("pad " + std::string(name) + ": expected down or up, got " +
                            inQuotes(arg));
            cmd_.intValue = static_cast<int>(*button);
            cmd_.key = std::string(arg);
            return ok(Kind::Pad);
        }
        if (std::optional<PadAxis> axis = padAxisFromName(name)) {
            double v = 0;
            if (!parseNumber(arg, v) || v < -1 || v > 1)
                return fail("pad " + std::string(name) + ": expected a value from -1 to 1, got " +
                            inQuotes(arg));
            cmd_.intValue = static_cast<int>(*axis);
            cmd_.value = v;
            return ok(Kind::PadAxis);
        }
        return fail("pad: no button or axis named " + inQuotes(name) +
                    " (a, b, x, y, back, guide, start, leftstick, rightstick, leftshoulder, "
                    "rightshoulder, dpup, dpdown, dpleft, dpright; leftx, lefty, rightx, righty, "
                    "lefttrigger, righttrigger)");
    }

    ScriptLine shot() {
        ScriptLine e;
        if (!arity(1, 1, "shot FILE.png", e)) return e;
        std::string path(words_[1]);
        // A name shorter than four characters gets an empty tail, which then fails the test;
        // without the length check the subtraction would wrap around.
        std::string tail = path.size() >= 4 ? path.substr(path.size() - 4) : "";
        // Only the copy is lowered, so "A.PNG" is accepted and keeps its spelling. tolower is
        // undefined for negative values, hence the cast to unsigned char.
        for (char& c : tail)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (tail != ".png")
            return fail("shot: the file name must end in .png, got " + inQuotes(path));
        cmd_.text = path;
        return ok(Kind::Shot);
    }

    ScriptLine bare(Kind kind) {
        if (words_.size() != 1) return fail(std::string(words_[0]) + ": takes no arguments");
        return ok(kind);
    }

    std::vector<std::string_view> words_;
    ScriptCommand cmd_;
};

} // namespace

// A '#' starts a comment anywhere in the line, even inside a word, so no argument can contain one.
// A line with nothing left yields a default ScriptLine, which run() has to see as blank.
ScriptLine Script::parseLine(std::string_view line) {
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    auto words = splitWords(line);
    if (words.empty()) return {};
    return LineParser(std::move(words)).parse();
}

namespace {

const char* commandWord(Kind kind) {
    switch (kind) {
    case Kind::Store:
        return "store";
    case Kind::Seed:
        return "seed";
    case Kind::Date:
        return "date";
    case Kind::Service:
        return "service";
    case Kind::Goto:
        return "goto";
    case Kind::Wait:
        return "wait";
    case Kind::Frames:
        return "frames";
    case Kind::Down:
        return "down";
    case Kind::Move:
        return "move";
    case Kind::Up:
        return "up";
    case Kind::Touch:
        return "touch";
    case Kind::Tap:
        return "tap";
    case Kind::Chain:
        return "chain";
    case Kind::Back:
        return "back";
    case Kind::Key:
        return "key";
    case Kind::Pad:
    case Kind::PadAxis:
        return "pad";
    case Kind::Wheel:
        return "wheel";
    case Kind::Dump:
        return "dump";
    case Kind::Shot:
        return "shot";
    case Kind::Quit:
        return "quit";
    }
    return "?";
}

std::string executeCommand(const ScriptCommand& c, HeadlessRunner& runner, std::ostream& out,
                           bool& quit) {
    switch (c.kind) {
    case Kind::Store:
        return runner.storeInteger(c.key, int(c.intValue));
    case Kind::Seed:
        runner.reseed(long(c.intValue));
        return {};
    case Kind::Date:
        runner.setDate(c.year, c.month, c.day);
        return {};
    case Kind::Service:
        return runner.setService(c.key, c.text);
    case Kind::Goto:
        return runner.gotoScreen(c.key, int(c.intValue));
    case Kind::Wait:
        runner.advanceSeconds(c.seconds);
        return {};
    case Kind::Frames:
        runner.advanceFrames(c.intValue);
        return {};
    case Kind::Down:
        return runner.touchDown(0, c.point);
    case Kind::Move:
        return runner.touchMove(0, c.point);
    case Kind::Up:
        return runner.touchUp(0, c.hasPoint ? std::optional<Vec2>(c.point) : std::nullopt);
    case Kind::Touch:
        if (c.key == "down") return runner.touchDown(int(c.intValue), c.point);
        if (c.key == "move") return runner.touchMove(int(c.intValue), c.point);
        return runner.touchUp(int(c.intValue),
                              c.hasPoint ? std::optional<Vec2>(c.point) : std::nullopt);
    case Kind::Tap:
        return runner.tap(c.point);
    case Kind::Chain:
        return runner.chain(c.cells);
    case Kind::Back:
        runner.backKey();
        return {};
    case Kind::Key:
        runner.keyEvent(static_cast<Key>(c.intValue), c.key == "down");
        return {};
    case Kind::Pad:
        runner.padButton(static_cast<PadButton>(c.intValue), c.key == "down");
        return {};
    case Kind::PadAxis:
        runner.padAxis(static_cast<PadAxis>(c.intValue), static_cast<float>(c.value));
        return {};
    case Kind::Wheel:
        runner.mouseWheel(static_cast<float>(c.seconds));
        return {};
    case Kind::Dump:
        out << runner.dump().dump() << '\n';
        out.flush();
        return {};
    case Kind::Shot:
        return runner.shot(c.text);
    case Kind::Quit:
        quit = true;
        return {};
    }
    return {};
}

} // namespace

std::string Script::execute(const ScriptCommand& command, HeadlessRunner& runner, std::ostream& out,
                            bool& quit) {
    // An exception from the game passes through to the caller; only problems the runner returns as
    // text get the prefix.
    std::string problem = executeCommand(command, runner, out, quit);
    if (problem.empty()) return problem;
    return std::string(commandWord(command.kind)) + ": " + problem;
}

Script::Read Script::readLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!buffer || !in.good()) return Read::End;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return line.empty() ? Read::End : Read::Line;
        }
        if (c == '\n') return Read::Line;
        if (line.size() == kMaxLineBytes) {
            buffer->sungetc();
            return Read::TooLong;
        }
        line += static_cast<char>(c);
    }
}

int Script::run(std::istream& in, HeadlessRunner& runner, const std::function<bool()>& launch,
                std::ostream& out, std::ostream& err) {
    bool launched = false;
    auto ensureLaunched = [&]() {
        if (launched) return true;
        launched = true;
        return launch();
    };
    std::string text;
    int lineNumber = 0;
    for (Read read; (read = readLine(in, text)) != Read::End;) {
        ++lineNumber;
        if (read == Read::TooLong) {
            err << "line " << lineNumber << ": line longer than " << kMaxLineBytes << " bytes\n";
            return 2;
        }
        // Editors on some systems start UTF-8 text with a byte-order mark.
        if (lineNumber == 1 && text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
        ScriptLine line = parseLine(text);
        if (line.status == ScriptLine::Status::Blank) continue;
        if (line.status == ScriptLine::Status::Error) {
            err << "line " << lineNumber << ": " << printable(line.error) << '\n';
            return 2;
        }
        // A seed, like a store line, may come before the launch so that the
        // launch already draws from it.
        const bool beforeLaunch =
            line.command.kind == Kind::Store || line.command.kind == Kind::Seed;
        if (!beforeLaunch && !ensureLaunched()) {
            err << "the game did not start\n";
            return 1;
        }
        bool quit = false;
        std::string problem;
        try {
            problem = execute(line.command, runner, out, quit);
        } catch (const std::exception& e) {
            // A fault in the game, not in the script: report where it struck.
            err << "line " << lineNumber << ": " << commandWord(line.command.kind)
                << ": the game failed: " << e.what() << '\n';
            return 1;
        }
        if (!problem.empty()) {
            err << "line " << lineNumber << ": " << printable(problem) << '\n';
            return 2;
        }
        if (quit || runner.quitRequested()) return 0;
    }
    if (!ensureLaunched()) {
        err << "the game did not start\n";
        return 1;
    }
    return 0;
}

} // namespace grove
