#include "tools/playtest/PlaytestBot.h"

#include "board/BoardProbe.h"

#include "app/AppDelegate.h"
#include "app/HarnessGlue.h"
#include "board/PlayingGameScene.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/harness/ButtonReport.h"
#include "engine/harness/HeadlessRunner.h"
#include "engine/harness/Script.h"
#include "engine/ui/DialogLayer.h"
#include "level/RelifeTimeLayer.h"
#include "level/WatchAdLayer.h"
#include "record/GlobalData.h"
#include "services/DesktopServices.h"

#include <cmath>
#include <exception>
#include <random>
#include <sstream>

namespace playtest {

namespace {

// How often the bot looks at the board while it waits, in frames (60 fps).
constexpr int kPollFrames = 3;
// A run that burst no chain for this long (the board reorders after 3 s
// without a chain) is stuck; so is one whose result screen takes this long
// after the win.
constexpr double kNoProgressSec = 60;
// Chains the board refused in a row before the run counts as stuck.
constexpr int kMaxRefused = 20;

// The runner as `orchard --headless` sets it up, with every step written down.
class Session {
  public:
    Session(int level, long seed, const RunOptions& options)
        : runner_(harnessOptions(seed, options)) {
        orchard::installHarnessHooks(runner_.hooks());
        orchard::DesktopServices& services = orchard::DesktopServices::instance();
        services.install(runner_.dataDir());
        // The balance runs price continues as the phone game does: videos and
        // coins through the store's path.
        services.setShowAds(true);
        services.setExitHandler([this] { runner_.requestQuit(); });
        runner_.hooks().serviceAnswer = [](const std::string& name, const std::string& value) {
            std::string error;
            return orchard::applyScriptedService(name, value, &error) ? std::string() : error;
        };
        script_ << "# Playtest run: level " << level + 1 << " (goto index " << level << "), seed "
                << seed << ", policy " << policyName(options.policy) << ".\n"
                << "# Replay: orchard "
                << (options.levelsFile.empty() ? "" : "--levels " + options.levelsFile + " ")
                << "--data \"$(mktemp -d)\" [--watch] --script THIS_FILE\n";
    }
    ~Session() { orchard::DesktopServices::instance().setExitHandler(nullptr); }

    grove::HeadlessRunner& runner() { return runner_; }

    // Runs one script line; "" or what went wrong.
    std::string run(const std::string& line) {
        flushFrames();
        script_ << line << '\n';
        return execute(line);
    }
    // Frames are merged into one line: the same steps, a shorter script.
    void frames(int n) {
        runner_.advanceFrames(n);
        pendingFrames_ += n;
    }
    std::string script() {
        // Frames run after the last command are still pending and would be lost from the script
        // without this.
        flushFrames();
        return script_.str();
    }

  private:
    static grove::HarnessOptions harnessOptions(long seed, const RunOptions& options) {
        grove::HarnessOptions o;
        o.headless = true;
        o.seed = seed;
        o.levelsFile = options.levelsFile;
        o.contentDir = options.contentDir;
        return o;
    }
    // Called before a command is written, so waits and commands keep their order: frames(3),
    // frames(3) and run("dump") become "frames 6" and then "dump".
    void flushFrames() {
        if (pendingFrames_ == 0) return;
        script_ << "frames " << pendingFrames_ << '\n';
        pendingFrames_ = 0;
    }
    std::string execute(const std::string& text) {
        const grove::ScriptLine line = grove::Script::parseLine(text);
        if (line.status != grove::ScriptLine::Status::Command) return "bad line '" + text + "'";
        using Kind = grove::ScriptCommand::Kind;
        // Store and seed commands run before the game starts; the first command of another kind
        // launches it. A seed line that came later would find the game already running.
        const bool beforeLaunch =
            line.command.kind == Kind::Store || line.command.kind == Kind::Seed;
        if (!beforeLaunch && !launched_) {
            // Set before the attempt, so a launch that failed is not tried again by the next
            // command.
            launched_ = true;
            if (!runner_.launch(app_)) return "the game did not start";
        }
        std::ostringstream out;
        bool quit = false;
        // What the command writes to out and its quit flag are dropped; just the error text goes
        // back.
        return grove::Script::execute(line.command, runner_, out, quit);
    }

    // Declared before app_, so it is destroyed after it: the app goes while its runner still
    // exists.
    grove::HeadlessRunner runner_;
    AppDelegate app_;
    bool launched_ = false;
    std::ostringstream script_;
    long long pendingFrames_ = 0;
};

std::vector<grove::DialogLayer*> openDialogs(grove::HeadlessRunner& runner) {
    grove::Scene* scene = runner.director().getRunningScene();
    return scene ? grove::DialogLayer::openDialogs(scene) : std::vector<grove::DialogLayer*>{};
}

bool dialogOpen(grove::HeadlessRunner& runner, const std::string& name) {
    for (grove::DialogLayer* dialog : openDialogs(runner))
        if (dialog->getClassName() == name) return true;
    return false;
}

// At rest and taking chains: play has started, nothing is bursting, falling,
// flying or about to end the move, and no dialog covers the board.
bool readyForChain(grove::HeadlessRunner& runner, const PlayingGameScene& board) {
    if (board.model().levelWon() || board.model().gameOver() || board.model().boardBusy() ||
        !board.model().boardSettled() || board.model().pendingFlights() > 0 ||
        board.moveEndPending() || board.fingerDown())
        return false;
    if (!board.isTouchEnabled() || !board.isScheduled("Check_Fruit_Cut")) return false;
    if (!openDialogs(runner).empty()) return false;
    for (int cell = 0; cell < PlayingGameScene::kCellCount; ++cell) {
        const CellRecord& rec = board.model().cell(cell);
        if (rec.state != 1 || !rec.sprite) continue;
        const grove::Vec2 at = rec.sprite->getPosition();
        const grove::Vec2 home = board.cellPosition(cell);
        if (std::fabs(at.x - home.x) > 1 || std::fabs(at.y - home.y) > 1) return false;
    }
    return true;
}

std::string chainLine(const std::vector<int>& chain) {
    std::string line = "chain";
    for (int cell : chain)
        line += " " + std::to_string(cell);
    return line;
}

// The booster rule: the hammer (lollipop) where it closes a target at no
// cost of a move, that is while a fruit target has exactly one fruit left.
// It strikes the first fruit of that kind not under a lock or cover; -1 when
// no target is one short.
int hammerCell(const BoardSnapshot& board) {
    for (const auto& [kind, remaining] : board.openTargets) {
        if (remaining != 1 || kind < 1 || kind > 9) continue;
        for (int cell = 0; cell < PlayingGameScene::kCellCount; ++cell) {
            const BoardSnapshot::Cell& c = board.cells[cell];
            if (c.exists && c.chainKind == kind && c.item == "fruit" && !c.shielded) return cell;
        }
    }
    return -1;
}

// Taps the enabled button of picture name, if the screen shows one.
bool tapButton(Session& session, const std::string& picture, std::string& error) {
    for (const grove::ReachableButton& b :
         grove::ButtonReport::collect(session.runner().director()))
        if (b.name == picture && b.enabled) {
            std::ostringstream tap;
            tap << "tap " << b.centre.x << ' ' << b.centre.y;
            error = session.run(tap.str());
            return true;
        }
    return false;
}

std::string outcomeOfFailType(int failType) {
    // Fail types other than 0 and 2 count as out of moves.
    return failType == 0 ? "bomb" : failType == 2 ? "cubes" : "moves";
}

void playLevel(Session& session, int level, const RunOptions& options, RunResult& result) {
    grove::HeadlessRunner& runner = session.runner();
    // No pre-level gift; a video only while the run has one to watch.
    std::vector<std::string> opening{"seed " + std::to_string(result.seed)};
    // A player holding boosters has reached the level: the bar opens its
    // boosters by the levels unlocked.
    if (options.boosters > 0) opening.push_back("store Mode1_Level " + std::to_string(level + 1));
    if (options.boosters > 0)
        for (int booster = 1; booster <= 3; ++booster)
            opening.push_back("store TOOLNUM_" + std::to_string(booster) + " " +
                              std::to_string(options.boosters));
    if (options.coins > 0) opening.push_back("store m_iQianBi " + std::to_string(options.coins));
    int videosLeft = options.videos;
    bool videoCounted = false; // the open video offer's video has been counted
    int struckAtMoves = -1;    // moves left at the last hammer strike
    opening.push_back("service gift-ready 0");
    opening.push_back(std::string("service video-ready ") + (videosLeft > 0 ? "1" : "0"));
    opening.push_back("goto level " + std::to_string(level));
    for (const std::string& line : opening) {
        if (std::string e = session.run(line); !e.empty()) {
            result.outcome = "error";
            result.error = e;
            return;
        }
    }
    session.frames(1);
    if (!PlayingGameScene::running()) {
        result.outcome = "error";
        result.error = "level " + std::to_string(level + 1) + " did not open";
        return;
    }

    // The novice's walks: their own stream for each run, the same on replay.
    std::seed_seq seeds{static_cast<unsigned>(result.seed), static_cast<unsigned>(level)};
    std::mt19937 rng(seeds);
    int refused = 0;
    double progressAt = runner.timeSec();
    bool wonSeen = false;
    while (runner.timeSec() < options.maxGameSec) {
        PlayingGameScene* board = PlayingGameScene::running();
        if (!board) {
            result.outcome = "error";
            result.error = "the board left without a result";
            return;
        }
        if (board->model().levelWon() && !wonSeen) {
            wonSeen = true;
            result.movesLeft = board->model().movesLeft();
            progressAt = runner.timeSec();
        }
        if (runner.timeSec() - progressAt > kNoProgressSec) break;
        if (dialogOpen(runner, "CompleteGameLayer")) {
            result.won = board->model().levelWon();
            result.score = board->model().score();
            result.stars = result.won ? board->model().starCount() : 0;
            if (!result.won) {
                result.movesLeft = board->model().movesLeft();
                result.outcome = outcomeOfFailType(GlobalData::instance()->getFailType());
            } else {
                result.outcome = "won";
            }
            session.run("dump");
            return;
        }
        // A continue offer: the video while one is left, the coins while the
        // purse covers the shown price, else the close button.
        if (!dialogOpen(runner, "WatchAdLayer")) videoCounted = false;
        for (grove::DialogLayer* dialog : openDialogs(runner)) {
            const std::string& name = dialog->getClassName();
            if (name != "RelifeTimeLayer" && name != "WatchAdLayer") continue;
            // A video playing or an offer on its way out: wait, as a player
            // would. A video counts once it plays (a tap while the offer
            // slides in can miss); the last one spent, none is ready after it.
            const auto* video =
                name == "WatchAdLayer" ? static_cast<const WatchAdLayer*>(dialog) : nullptr;
            if (video && video->isWatching() && !videoCounted) {
                videoCounted = true;
                if (--videosLeft == 0) {
                    if (std::string e = session.run("service video-ready 0"); !e.empty()) {
                        result.outcome = "error";
                        result.error = e;
                        return;
                    }
                }
            }
            if (dialog->isClosing() || (video && video->isWatching())) break;
            std::string choice = "OG_CloseBtn_1.png";
            if (name == "WatchAdLayer" && videosLeft > 0) {
                choice = "OG_VideoAd_WatchBtn_1.png";
            } else if (name == "RelifeTimeLayer") {
                const auto* offer = static_cast<const RelifeTimeLayer*>(dialog);
                if (GlobalData::instance()->getTotalCoin() >= offer->getPrice())
                    choice = "Continue_BuyBtn_0.png";
            }
            for (const grove::ReachableButton& b : grove::ButtonReport::collect(runner.director()))
                if (b.owner == name && b.name == choice && b.enabled) {
                    std::ostringstream tap;
                    tap << "tap " << b.centre.x << ' ' << b.centre.y;
                    if (std::string e = session.run(tap.str()); !e.empty()) {
                        result.outcome = "error";
                        result.error = e;
                        return;
                    }
                    break;
                }
            break;
        }
        if (!readyForChain(runner, *board)) {
            session.frames(kPollFrames);
            continue;
        }
        const BoardSnapshot snapshot = BoardSnapshot::of(*board);
        // The hammer: while a target is one short, arm it and strike; armed
        // with nothing left to strike, disarm it with a second tap.
        // One strike a move at most: a strike that did not close the target
        // is not repeated until a chain has been drawn.
        const int hammerAt =
            board->model().movesLeft() == struckAtMoves ? -1 : hammerCell(snapshot);
        std::string e;
        bool acted = false;
        const BoardProbe probe(*board);
        if (probe.armedTool() == 1 && probe.toolShade()) {
            if (hammerAt >= 0) {
                e = session.run(chainLine({hammerAt}));
                struckAtMoves = board->model().movesLeft();
                acted = true;
            } else {
                acted = tapButton(session, "Booster_lollipop_1.png", e);
            }
        } else if (probe.armedTool() == 0 && hammerAt >= 0 && probe.toolCounts()[0] > 0) {
            acted = tapButton(session, "Booster_lollipop_1.png", e);
        }
        if (!e.empty()) {
            result.outcome = "error";
            result.error = e;
            return;
        }
        if (acted) {
            session.frames(kPollFrames);
            continue;
        }
        const std::vector<int> chain = ChainPicker::pick(snapshot, options.policy, rng);
        if (chain.empty()) {
            session.frames(kPollFrames * 10);
            continue;
        }
        const int movesBefore = board->model().movesLeft();
        if (std::string e = session.run(chainLine(chain)); !e.empty()) {
            result.outcome = "error";
            result.error = e;
            return;
        }
        board = PlayingGameScene::running();
        if (board && board->model().movesLeft() < movesBefore) {
            ++result.movesUsed;
            refused = 0;
            progressAt = runner.timeSec();
        } else if (++refused >= kMaxRefused) {
            break;
        }
    }
    if (PlayingGameScene* board = PlayingGameScene::running()) {
        result.score = board->model().score();
        if (!wonSeen) result.movesLeft = board->model().movesLeft();
    }
    result.outcome = "stuck";
    session.run("dump");
}

} // namespace

RunResult PlaytestBot::play(int level, long seed, const RunOptions& options) {
    // Lives outside the try block, so what was filled in before an exception survives. The script
    // is taken after playLevel returns: a run that ends in a reported error has one, a run that
    // throws does not.
    RunResult result;
    result.level = level;
    result.seed = seed;
    try {
        Session session(level, seed, options);
        playLevel(session, level, options, result);
        result.script = session.script();
    } catch (const std::exception& e) {
        result.outcome = "error";
        result.error = std::string("the game failed: ") + e.what();
    }
    return result;
}

} // namespace playtest
