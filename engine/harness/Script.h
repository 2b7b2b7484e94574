#pragma once
// Script: the harness's command language, one command a line, '#' starts a
// comment. parseLine checks a line on its own (syntax, numbers, dates, the
// service table); run executes a script line by line on a HeadlessRunner, so
// a script on standard input can be driven interactively (each dump is
// flushed). The first bad line stops the run: "line N: <what is wrong>" on the
// error stream and exit status 2. Store lines before the first other command
// are written before the game launches; a seed line there seeds the launch
// as --seed would. A line longer than kMaxLineBytes is a bad line (read no
// further, so an endless line such as /dev/zero's stops the run at once); a
// UTF-8 byte-order mark before the first line is skipped. Arguments echoed in
// messages are cut to 60 bytes followed by "…".

#include "engine/core/Geometry.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace grove {

class HeadlessRunner;

struct ScriptCommand {
    enum class Kind {
        Store,   // key, intValue
        Seed,    // intValue
        Date,    // year, month, day
        Service, // key = name, text = value
        Goto,    // key = "menu" / "map" / "level", intValue = level (else -1)
        Wait,    // seconds
        Frames,  // intValue
        Down,    // point
        Move,    // point
        Up,      // point when hasPoint
        Touch,   // intValue = finger id, key = "down" / "move" / "up", point when hasPoint
        Tap,     // point
        Chain,   // cells
        Back,
        Key,     // intValue = the Key, key = "down" / "up"
        Pad,     // intValue = the PadButton, key = "down" / "up"
        PadAxis, // intValue = the PadAxis, value
        Wheel,   // seconds = notches
        Dump,
        Shot, // text = path
        Quit,
    };
    Kind kind = Kind::Quit;
    std::string key;
    std::string text;
    long long intValue = -1;
    double seconds = 0;
    double value = 0;
    Vec2 point;
    bool hasPoint = false;
    std::vector<int> cells;
    int year = 0, month = 0, day = 0;
};

struct ScriptLine {
    enum class Status { Blank, Command, Error };
    Status status = Status::Blank;
    ScriptCommand command;
    std::string error; // without the "line N: " prefix
};

class Script {
  public:
    static constexpr size_t kMaxLineBytes = 65536;

    enum class Read { Line, TooLong, End };
    // Reads the next line (without its newline, a trailing "\r" kept) into
    // line. TooLong after kMaxLineBytes bytes without a newline: line holds
    // those bytes and the rest of the line is left unread. End when nothing
    // is left.
    static Read readLine(std::istream& in, std::string& line);

    // Parses one line (without its newline).
    static ScriptLine parseLine(std::string_view line);

    // Runs the script read from in. launch is called exactly once: before the
    // first command that is not a store line (or at the end of a script made
    // only of those); it returns false when the game did not start. dump
    // output goes to out, errors to err. Returns the exit status: 0 after quit
    // or the end of the script, 2 after a bad line, 1 when launch failed or
    // the game threw while running a command.
    static int run(std::istream& in, HeadlessRunner& runner, const std::function<bool()>& launch,
                   std::ostream& out, std::ostream& err);

    // Executes one parsed command on a launched runner. Returns "" or what
    // went wrong, led by the command's name ("chain: no board on screen").
    // Sets quit for the quit command.
    static std::string execute(const ScriptCommand& command, HeadlessRunner& runner,
                               std::ostream& out, bool& quit);
};

} // namespace grove
