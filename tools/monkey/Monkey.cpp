#include "tools/monkey/Monkey.h"

#include "board/PlayingGameScene.h"
#include "tools/playtest/ChainPicker.h"

#include "app/AppDelegate.h"
#include "app/HarnessGlue.h"
#include "engine/core/Log.h"
#include "engine/harness/HeadlessRunner.h"
#include "engine/harness/Script.h"
#include "services/DesktopServices.h"
#include "tools/monkey/MonkeyInvariants.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace orchard {

namespace {

namespace fs = std::filesystem;

// What a dying process prints: the seed and the replay. Filled before each
// launch, read only by the handlers below (async-signal-safe write).
char gDeathNote[2048];

// A signal can arrive while the heap or a stream is half changed, so nothing here allocates or
// formats; the note was composed beforehand. The result is discarded because a dying process has
// no use for it.
void writeDeathNote() {
    const ssize_t ignored = ::write(2, gDeathNote, std::strlen(gDeathNote));
    (void)ignored;
}

// The default action is restored before the signal is raised again, so the process still dies of
// the original signal and its parent sees the true cause. Without the reset the handler would be
// entered again.
extern "C" void onFatalSignal(int signal) {
    writeDeathNote();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// SIGABRT is in the list because an uncaught exception or a failed assert ends in abort.
void installDeathNote() {
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, onFatalSignal);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers end the process themselves after their report.
    __sanitizer_set_death_callback(writeDeathNote);
#endif
}

// The screen and its board as the monkey sees them after each event.
struct View {
    nlohmann::json buttons = nlohmann::json::array();
    // Board cells that hold an item, by cell index: kind and item name.
    struct Cell {
        int cell, kind;
        std::string item;
    };
    std::vector<Cell> cells;
    bool board = false;
    // The board with no dialog over it: the level is being played.
    bool playing = false;
    bool settled = false;
    bool menu = false;
    int unlocked = 1;
    nlohmann::json dialogs = nlohmann::json::array();

    explicit View(const nlohmann::json& dump) {
        buttons = dump.value("buttons", nlohmann::json::array());
        const nlohmann::json& b = dump.value("board", nlohmann::json());
        board = b.is_object();
        if (board)
            for (const auto& c : b.value("cells", nlohmann::json::array()))
                if (c.value("state", 0) == 1)
                    cells.push_back(
                        {c.value("cell", 0), c.value("kind", 0), c.value("item", std::string())});
        unlocked = dump.value("record", nlohmann::json::object()).value("unlockedLevels", 1);
        dialogs = dump.value("dialogs", nlohmann::json::array());
        const bool noDialog = dialogs.empty();
        menu = dump.value("scene", nlohmann::json()) == "EntryGameLayer" && noDialog;
        playing = board && noDialog;
        settled = board && b.value("boardSettled", 0) == 1 && b.value("boardBusy", 0) == 0;
    }
    const Cell* find(int cell) const {
        for (const Cell& c : cells)
            if (c.cell == cell) return &c;
        return nullptr;
    }
};

// The kind and the item must both fit: a cell of kind 3 that holds some other item can neither
// start nor extend a chain of fruit.
bool isFruit(const View::Cell& c) {
    return c.kind >= 1 && c.kind <= 6 && (c.item == "fruit" || c.item == "bee" || c.item == "bomb");
}

// Chooses events. Every choice comes from one generator seeded by the seed.
class Chooser {
  public:
    Chooser(long seed, bool deep)
        : rng_(static_cast<uint64_t>(seed) * 0x9E3779B97F4A7C15ull + 1), deep_(deep) {}

    // Draws from 0 to n - 1. For n of 1 or less it returns 0 without a draw, so 0 does not prove
    // that a list has an element; callers must rule out empty lists before indexing.
    int below(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // Both ends can be drawn, and lo must not be above hi.
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    double real(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng_);
    }
    bool chance(double p) { return real(0, 1) < p; }

    // The store lines of the first launch: a language, a purse and boosters
    // of every size, sometimes a map opened far.
    std::vector<std::string> storeLines() {
        std::vector<std::string> lines;
        lines.push_back("store User_Language " + std::to_string(below(7)));
        static const int coins[] = {0, 30, 120, 800, 5000, 999999};
        lines.push_back("store m_iQianBi " + std::to_string(coins[below(6)]));
        for (int i = 1; i <= 3; ++i)
            if (chance(0.5))
                lines.push_back("store TOOLNUM_" + std::to_string(i) + " " +
                                std::to_string(between(0, 5)));
        if (chance(0.3)) lines.push_back("store Mode1_Level " + std::to_string(between(1, 400)));
        return lines;
    }

    // The first date of the run, and how it moves.
    std::string firstDate() {
        // Days stop at 28 so that the date exists in whichever month is drawn. This sets date_,
        // from which nextDate then moves.
        date_ = std::chrono::sys_days(std::chrono::year(2026) / between(1, 12) / between(1, 28));
        return dateLine();
    }
    std::string nextDate() {
        using std::chrono::days;
        // Half of the moves go one day on, a fifth go 2 to 60 days on and a fifth go 1 to 3 days
        // back. The remaining tenth lands on the last day of a February or December from 2026 to
        // 2028, so 29 February 2028 can come up.
        const int roll = below(10);
        if (roll < 5)
            date_ += days(1);
        else if (roll < 7)
            date_ += days(between(2, 60));
        else if (roll < 9)
            date_ -= days(between(1, 3));
        else
            date_ =
                std::chrono::sys_days(std::chrono::year(between(2026, 2028)) /
                                      std::chrono::month(below(2) ? 12 : 2) / std::chrono::last);
        return dateLine();
    }

    std::vector<std::string> next(const View& view) {
        // The menu's question before quitting: mostly yes, so that relaunches
        // stay as common as when the back key quit at once.
        if (!view.dialogs.empty() && view.dialogs.back() == "QuitConfirmLayer")
            return answerQuit(view);
        if (deep_ && chance(0.8))
            if (std::vector<std::string> lines = goDeeper(view); !lines.empty()) return lines;
        struct Option {
            int weight;
            std::vector<std::string> (Chooser::*make)(const View&);
        };
        const bool buttons = !view.buttons.empty();
        const Option options[] = {
            // While a level is played, mostly chains, so that levels are won and lost.
            {buttons ? (view.playing ? 6 : 30) : 0, &Chooser::tapButton},
            {8, &Chooser::tapAnywhere},
            {view.playing ? 60
             : view.board ? 10
                          : 0,
             &Chooser::chainOfOneKind},
            {view.board ? 3 : 0, &Chooser::chainAnyCells},
            {view.board ? 4 : 0, &Chooser::tapCell},
            {4, &Chooser::drag},
            {1, &Chooser::twoFingers},
            // On the bare main menu the back key asks whether to end the game
            // (twice as often as it once ended it: half the answers stay); on a
            // level being played it pauses, about as often as the pause button.
            {view.menu      ? 2
             : view.playing ? 1
                            : 5,
             &Chooser::back},
            {14, &Chooser::wait},
            {3, &Chooser::frames},
            {1, &Chooser::date},
            {3, &Chooser::service},
            {1, &Chooser::jump},
        };
        int total = 0;
        for (const Option& o : options)
            total += o.weight;
        int roll = below(total);
        for (const Option& o : options) {
            if (roll < o.weight) return (this->*o.make)(view);
            roll -= o.weight;
        }
        return wait(view);
    }

  private:
    static std::string point(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
    // Points cover an area of 480 by 800, with the edges included.
    std::string anywhere() { return point(between(0, 479), between(0, 799)); }
    std::string dateLine() const {
        const std::chrono::year_month_day ymd(date_);
        char text[32];
        std::snprintf(text, sizeof text, "date %04d-%02u-%02u", int(ymd.year()),
                      unsigned(ymd.month()), unsigned(ymd.day()));
        return text;
    }

    // Needs at least one button; next ensures this by giving it weight 0 when there are none.
    std::vector<std::string> tapButton(const View& view) {
        const nlohmann::json& b = view.buttons[below(int(view.buttons.size()))];
        // Mostly the centre, sometimes near an edge of the button.
        const double jitter = chance(0.7) ? 0 : 0.45;
        // x and y are the centre, so a factor of up to 0.45 of the size stays within the button.
        // One at x 100 with w 40 is tapped from 82 to 118.
        const double w = b.value("w", 0.0), h = b.value("h", 0.0);
        const int x = int(b.value("x", 0.0) + real(-jitter, jitter) * w);
        const int y = int(b.value("y", 0.0) + real(-jitter, jitter) * h);
        return {"tap " + point(x, y)};
    }
    std::vector<std::string> tapAnywhere(const View&) { return {"tap " + anywhere()}; }

    // A walk through touching fruits of one kind, sometimes stepping back
    // over the chain to cut it.
    std::vector<std::string> chainOfOneKind(const View& view) {
        // Pointers are enough here because the view is constant and outlives the call.
        std::vector<const View::Cell*> starts;
        for (const View::Cell& c : view.cells)
            if (isFruit(c)) starts.push_back(&c);
        if (starts.empty()) return tapCell(view);
        std::vector<int> path{starts[below(int(starts.size()))]->cell};
        const int kind = view.find(path[0])->kind;
        // One walk in five aims for 9 to 14 cells, the others for 2 to 6. This is an upper limit,
        // since the walk ends early where no unused neighbour of its kind is left.
        const int length = chance(0.2) ? between(9, 14) : between(2, 6);
        std::set<int> used{path[0]};
        while (int(path.size()) < length) {
            const int at = path.back();
            std::vector<int> next;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    // Cells are numbered along the rows, 8 to a row and 9 rows, so cell 15 is row
                    // 1, column 7. Row and column are tested apart: a step right from there gives
                    // column 8 and is refused, where adding 1 to the number would wrap to cell 16
                    // in the next row.
                    const int r = at / 8 + dr, c = at % 8 + dc;
                    if ((dr || dc) && r >= 0 && r < 9 && c >= 0 && c < 8 && !used.count(r * 8 + c))
                        if (const View::Cell* n = view.find(r * 8 + c);
                            n && isFruit(*n) && n->kind == kind)
                            next.push_back(r * 8 + c);
                }
            if (next.empty()) break;
            path.push_back(next[below(int(next.size()))]);
            used.insert(path.back());
        }
        // Appends the last cell but one again, so 3, 4, 5 becomes 3, 4, 5, 4. It needs at least
        // three cells.
        if (path.size() > 2 && chance(0.1)) path.push_back(path[path.size() - 2]);
        return {chainLine(path)};
    }
    // Cells are drawn independently, so they may lie apart, differ in kind or repeat, which
    // chainOfOneKind avoids.
    std::vector<std::string> chainAnyCells(const View& view) {
        if (view.cells.empty()) return tapAnywhere(view);
        std::vector<int> path;
        for (int n = between(2, 6); n > 0; --n)
            path.push_back(view.cells[below(int(view.cells.size()))].cell);
        return {chainLine(path)};
    }
    // One cell: how an armed booster is aimed.
    std::vector<std::string> tapCell(const View& view) {
        if (view.cells.empty()) return tapAnywhere(view);
        return {chainLine({view.cells[below(int(view.cells.size()))].cell})};
    }
    static std::string chainLine(const std::vector<int>& cells) {
        std::string line = "chain";
        for (int c : cells)
            line += " " + std::to_string(c);
        return line;
    }

    std::vector<std::string> drag(const View&) {
        std::vector<std::string> lines{"down " + anywhere()};
        for (int n = between(1, 5); n > 0; --n) {
            lines.push_back("move " + anywhere());
            lines.push_back(waitLine(real(0.02, 0.2)));
        }
        lines.push_back("up");
        return lines;
    }
    std::vector<std::string> twoFingers(const View&) {
        return {"touch 1 down " + anywhere(),
                "touch 2 down " + anywhere(),
                "frames 2",
                "touch 1 move " + anywhere(),
                "touch 2 move " + anywhere(),
                "frames 2",
                "touch 2 up",
                "frames 1",
                "touch 1 up"};
    }
    std::vector<std::string> back(const View&) { return {"back"}; }
    // Yes, no (its button, named in the player's language) or the back key.
    std::vector<std::string> answerQuit(const View& view) {
        const int roll = below(10);
        if (roll >= 9) return {"back"};
        const std::string answer = roll < 7 ? "QuitConfirm_Yes_1.png" : "QuitConfirm_No_1.png";
        for (const auto& b : view.buttons) {
            const std::string name = b.value("name", std::string());
            if (name.size() >= answer.size() &&
                name.compare(name.size() - answer.size(), answer.size(), answer) == 0)
                return {"tap " + point(int(b.value("x", 0.0)), int(b.value("y", 0.0)))};
        }
        // Its board is still dropping in (or leaving): the answer waits for it.
        return {waitLine(0.5)};
    }
    std::vector<std::string> wait(const View&) {
        const int roll = below(20);
        if (roll < 14) return {waitLine(real(0.1, 1.5))};
        if (roll < 19) return {waitLine(real(1.5, 6))};
        return {waitLine(real(20, 120))};
    }
    std::vector<std::string> frames(const View&) {
        return {"frames " + std::to_string(between(1, 10))};
    }
    std::vector<std::string> date(const View&) { return {nextDate()}; }

    std::vector<std::string> service(const View&) {
        // Repeated rows serve as weights: video-ready is set to 1 twice as often as to 0.
        static const char* const answers[][2] = {
            {"video-ready", "0"},
            {"video-ready", "1"},
            {"video-ready", "1"},
            {"video-result", "1"},
            {"video-result", "2"},
            {"gift-ready", "0"},
            {"gift-ready", "1"},
            {"native-ready", "0"},
            {"native-ready", "1"},
            {"purchase-result", "0"},
            {"purchase-result", "1"},
            {"purchase-result", "1"},
            {"purchase-result", "pending"},
        };
        if (chance(0.15)) {
            // A bridge method that cannot be found, or found again.
            if (!missing_.empty() && chance(0.6)) {
                // A set has no index, so the iterator is stepped forward. The name is copied
                // before the erase, which destroys the element it refers to.
                auto it = missing_.begin();
                std::advance(it, below(int(missing_.size())));
                const std::string method = *it;
                missing_.erase(it);
                return {"service present " + method};
            }
            // The draw is over the full list, so it may name a method that is missing already; the
            // set then stays as it was.
            const auto& methods = DesktopServices::methods();
            const std::string method = methods[below(int(methods.size()))].name;
            missing_.insert(method);
            return {"service missing " + method};
        }
        const auto& a = answers[below(int(std::size(answers)))];
        return {std::string("service ") + a[0] + " " + a[1]};
    }

    // The deep mode's events: play the level to its end with chains the
    // board's rules allow, go on to the next level from the result screen,
    // and jump along the map to the furthest open level. Empty: a random
    // event instead (boosters, continues, every dialog).
    std::vector<std::string> goDeeper(const View& view) {
        if (view.playing && view.settled) {
            if (const PlayingGameScene* board = PlayingGameScene::running()) {
                const std::vector<int> chain = playtest::ChainPicker::pick(
                    playtest::BoardSnapshot::of(*board), playtest::Policy::Target);
                if (!chain.empty()) return {chainLine(chain)};
            }
            return {};
        }
        if (view.playing) return {waitLine(0.3)};
        for (const char* name :
             {"OG_Win_NextBtn_1.png", "OG_Select_PlayBtn_1.png", "OG_Win_ReplayBtn_1.png"})
            for (const auto& b : view.buttons)
                if (b.value("name", std::string()) == name && b.value("enabled", false))
                    return {"tap " + point(int(b.value("x", 0.0)), int(b.value("y", 0.0)))};
        const bool noDialog = view.dialogs.empty();
        if (!view.board && noDialog && chance(0.5))
            return {"goto level " + std::to_string(std::max(0, view.unlocked - 1))};
        return {};
    }

    // Half of the jumps go to a level, the rest to the menu or the map. Level numbers start at 0
    // here: with 5 levels open the usual draw is 0 to 4.
    std::vector<std::string> jump(const View& view) {
        const int roll = below(4);
        if (roll == 0) return {"goto menu"};
        if (roll == 1) return {"goto map"};
        // Mostly a level that is open, sometimes any of them.
        const int level = chance(0.7) ? below(std::max(1, view.unlocked)) : below(400);
        return {"goto level " + std::to_string(level)};
    }

    // The run executes this rounded text and not the exact number, so a replay waits just as long
    // as the run did.
    static std::string waitLine(double seconds) {
        char text[32];
        std::snprintf(text, sizeof text, "wait %.2f", seconds);
        return text;
    }

    std::mt19937_64 rng_;
    bool deep_ = false;
    std::chrono::sys_days date_{};
    // Methods that service has made missing and not yet given back. The set is ordered, so a drawn
    // position names the same method whenever a seed is repeated.
    std::set<std::string> missing_;
};

void noteMechanics(MonkeyResult& result, const nlohmann::json& dump) {
    const nlohmann::json& board = dump.value("board", nlohmann::json());
    if (!board.is_object()) return;
    result.deepestLevel = std::max(result.deepestLevel, board.value("level", 0) + 1);
    for (const auto& c : board.value("cells", nlohmann::json::array())) {
        const std::string item = c.value("item", std::string());
        if (!item.empty() && item != "fruit" && item != "none") result.mechanicsSeen.insert(item);
        for (const auto& mark : c.value("marks", nlohmann::json::array()))
            if (mark.is_string() && mark != "chain")
                result.mechanicsSeen.insert(mark.get<std::string>());
    }
}

void noteReach(MonkeyResult& result, const nlohmann::json& dump) {
    noteMechanics(result, dump);
    if (const auto& scene = dump.value("scene", nlohmann::json()); scene.is_string())
        result.screensSeen.insert(scene.get<std::string>());
    for (const auto& d : dump.value("dialogs", nlohmann::json::array()))
        if (d.is_string()) result.dialogsSeen.insert(d.get<std::string>());
    const nlohmann::json& record = dump.value("record", nlohmann::json::object());
    result.mostUnlocked = std::max(result.mostUnlocked, record.value("unlockedLevels", 0));
    int won = 0;
    const nlohmann::json store = dump.value("store", nlohmann::json::object());
    for (const auto& [key, value] : store.items())
        if (key.size() > 16 && key.rfind("Mode1_Level", 0) == 0 &&
            key.substr(key.size() - 5) == "_Star" && value.is_number() && value.get<int>() > 0)
            ++won;
    result.levelsWon = std::max(result.levelsWon, won);
}

std::string listed(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : " ") + n;
    return out;
}

std::string joined(const std::vector<std::string>& problems) {
    std::string out;
    for (const std::string& p : problems)
        out += (out.empty() ? "" : "; ") + p;
    return out;
}

// Inside single quotes the shell takes each character as it is except the quote itself. That one
// closes the string, adds an escaped quote and opens it again, so it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

// The default is filled in once here, so the harness and the replay shell file are given the same
// folder.
Monkey::Monkey(MonkeyOptions options) : options_(std::move(options)) {
    if (options_.contentDir.empty()) options_.contentDir = ORCHARD_MONKEY_CONTENT;
}

MonkeyResult Monkey::run(std::ostream& log) {
    MonkeyResult result;
    const std::string seed = std::to_string(options_.seed);
    std::error_code ec;
    fs::create_directories(options_.outDir, ec);
    const fs::path out = fs::absolute(options_.outDir, ec);
    const fs::path dataDir = out / ("monkey-seed" + seed + "-data");
    fs::remove_all(dataDir, ec);
    fs::create_directories(dataDir, ec);
    result.replayShell = (out / ("monkey-seed" + seed + ".sh")).string();

    // The run starts as a first start would, whatever the shell's locale.
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        unsetenv(variable);
    // Warnings still show; the notes a run writes by the thousand do not.
    grove::setLogQuiet(true);
    if (options_.noteOnCrash) installDeathNote();

    Chooser chooser(options_.seed, options_.deep);
    MonkeyInvariants progress;
    log << "monkey: seed " << seed << ", " << options_.events << " events, replay in "
        << result.replayShell << std::endl;

    auto writeShell = [&]() {
        std::ofstream sh(result.replayShell);
        sh << "#!/bin/sh\n# Replays monkey seed " << seed
           << ": each launch's script in turn on one fresh data folder.\nset -e\n"
           << "game=${ORCHARD:-" << shellQuoted(ORCHARD_MONKEY_GAME) << "}\n"
           << "data=$(mktemp -d)\n";
        for (const std::string& script : result.scripts)
            sh << "\"$game\" --headless --seed " << seed << " --content "
               << shellQuoted(options_.contentDir) << " --data \"$data\" --script "
               << shellQuoted(script) << "\n";
    };
    auto fail = [&](const std::string& what) {
        result.ok = false;
        result.failure = "event " + std::to_string(result.eventsRun) + " (launch " +
                         std::to_string(result.launches) + "): " + what;
    };

    bool firstLaunch = true;
    while (result.ok && result.eventsRun < options_.events) {
        ++result.launches;
        const std::string scriptPath =
            (out / ("monkey-seed" + seed + "-" + std::to_string(result.launches) + ".script"))
                .string();
        result.scripts.push_back(scriptPath);
        writeShell();
        std::snprintf(gDeathNote, sizeof gDeathNote,
                      "\nmonkey: the game died: seed %s, launch %d; replay: sh %s\n", seed.c_str(),
                      result.launches, result.replayShell.c_str());
        std::ofstream script(scriptPath);
        script << "# monkey seed " << seed << ", launch " << result.launches << "\n";

        grove::HarnessOptions harness;
        harness.headless = true;
        harness.seed = options_.seed;
        harness.dataDir = dataDir.string();
        harness.contentDir = options_.contentDir;
        grove::HeadlessRunner runner(harness);
        installHarnessHooks(runner.hooks());
        DesktopServices& services = DesktopServices::instance();
        services.install(runner.dataDir());
        services.setExitHandler([&runner] { runner.requestQuit(); });
        runner.hooks().serviceAnswer = [](const std::string& name, const std::string& value) {
            std::string error;
            return applyScriptedService(name, value, &error) ? std::string() : error;
        };
        AppDelegate app;
        progress.restart();

        // One line: recorded, then run as the script would run it. A line the
        // harness refuses changed nothing; it is kept as a comment.
        auto play = [&](const std::string& text) {
            const grove::ScriptLine line = grove::Script::parseLine(text);
            if (line.status != grove::ScriptLine::Status::Command) {
                fail("the monkey made a bad line '" + text + "': " + line.error);
                return false;
            }
            std::ostringstream dumped;
            bool quit = false;
            std::string problem;
            try {
                problem = grove::Script::execute(line.command, runner, dumped, quit);
            } catch (const std::exception& e) {
                script << text << "\n" << std::flush;
                fail("'" + text + "': the game threw: " + e.what());
                return false;
            }
            script << (problem.empty() ? "" : "# refused: ") << text
                   << (problem.empty() ? "" : " (" + problem + ")") << "\n"
                   << std::flush;
            return true;
        };

        bool launched = true;
        if (firstLaunch)
            for (const std::string& line : chooser.storeLines())
                launched = launched && play(line);
        firstLaunch = false;
        try {
            launched = launched && runner.launch(app);
        } catch (const std::exception& e) {
            fail(std::string("the game threw at launch: ") + e.what());
            launched = false;
        }
        if (!launched) {
            if (result.ok) fail("the game did not start");
            break;
        }
        if (!play(chooser.firstDate())) break;

        nlohmann::json dump = runner.dump();
        while (result.ok && result.eventsRun < options_.events && !runner.quitRequested()) {
            for (const std::string& line : chooser.next(View(dump))) {
                if (!play(line)) break;
                if (runner.quitRequested()) break;
            }
            ++result.eventsRun;
            if (!result.ok) break;
            try {
                dump = runner.dump();
            } catch (const std::exception& e) {
                fail(std::string("the dump threw: ") + e.what());
                break;
            }
            std::vector<std::string> problems = MonkeyInvariants::checkDump(dump);
            for (std::string& p : MonkeyInvariants::checkDialogs(dump, runner.director()))
                problems.push_back(std::move(p));
            for (std::string& p : progress.checkProgress(dump))
                problems.push_back(std::move(p));
            if (!problems.empty()) fail(joined(problems));
            noteReach(result, dump);
            if (options_.progressEvery > 0 && result.eventsRun % options_.progressEvery == 0)
                log << "monkey: seed " << seed << ": " << result.eventsRun << " events, launch "
                    << result.launches << ", t " << dump.value("t", 0.0) << " s" << std::endl;
        }
        result.lastDump = dump;
        // The replay ends on the state the monkey judged.
        script << "dump\n" << std::flush;
        services.setExitHandler(nullptr);
    }

    if (result.ok) {
        log << "monkey: seed " << seed << ": " << result.eventsRun << " events over "
            << result.launches << " launch(es), every check held; " << result.levelsWon
            << " level(s) won, " << result.mostUnlocked << " open at most\n"
            << "monkey: screens: " << listed(result.screensSeen) << "\n"
            << "monkey: dialogs: " << listed(result.dialogsSeen) << std::endl;
        if (options_.deep)
            log << "monkey: deepest level played: " << result.deepestLevel
                << "; mechanics met: " << listed(result.mechanicsSeen) << std::endl;
        if (options_.keepFiles) {
            std::ofstream(out / ("monkey-seed" + seed + "-last.json"))
                << result.lastDump.dump() << "\n";
        } else {
            for (const std::string& script : result.scripts)
                fs::remove(script, ec);
            fs::remove(result.replayShell, ec);
            fs::remove_all(dataDir, ec);
        }
    } else {
        log << "monkey: FAILED seed " << seed << ", " << result.failure << "\n"
            << "monkey: replay: sh " << result.replayShell << std::endl;
    }
    return result;
}

} // namespace orchard
