#!/usr/bin/env python3
"""A bot's run of a level played in the game's own window, with real input.

    bench/window_play.py frames [--orchard build/orchard] [--base OTHER/orchard] [--levels 1,135,24]
    bench/window_play.py reads  [--orchard build/orchard]

How: a headless rehearsal finds the way (the menu's play button, closing whatever the map
offers, the level's button, closing the gift dialog, the playtest bot's chains as finger
moves through the cells' centres) and checks it plays the bot's run. The same taps and drags,
at the same times, then go to the window under a private Xvfb through the X server's XTest
extension, so they take the window's own event path and its own frame loop (not `--watch`'s
draw-every-frame loop). A preloaded probe (bench/frame_probe.c, built here with cc) times every
step of the window loop that presented a picture: events, update, draw and present.

frames: for each level, the share of one core the process used during play (from the first
chain to two seconds after the last), the frames drawn, and the p50, p99 and worst frame
times; with --base, the same for another build, the two runs of each level one after the
other (load average printed before each). The window's result (the level's stored best
score) is set beside the rehearsal's. They part where the game's own random numbers follow
the frame rate (a board shake draws one a frame, and the refills after it differ), so from
then on a window run plays the same finger moves on another board: chains that no longer fit
are released, as a player's would be.

reads: under strace, menu -> map -> the coin shop and back -> level 1 with two chains ->
pause -> play again (the same level) -> two chains; names every content file opened more than
once (the list should be empty) and gives the time from each tap that opens a dialog to the
first frame drawn after it.

Needs Xvfb, xdotool, cc, strace (reads) and the build's playtest tool.
"""

import argparse
import ctypes
import json
import os
import re
import shutil
import signal
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
DESIGN_W, DESIGN_H = 480, 800
CHAIN_STEP_SEC = 0.06
FPS = 60


def die(message):
    sys.exit(f"window_play: {message}")


# ---------------------------------------------------------------- rehearsal (headless)

class Rehearsal:
    """Builds the list of timed input steps by playing them headless, checking as it goes."""

    def __init__(self, orchard, content, level, seed, store):
        self.orchard, self.content, self.level, self.seed = orchard, content, level, seed
        self.store = store          # settings written before the launch
        self.steps = []             # ("tap", x, y) | ("wait", s) | ("chain", [(x, y)...])

    def script(self, extra=""):
        lines = [f"store {k} {v}" for k, v in self.store.items()]
        for step in self.steps:
            if step[0] == "wait":
                lines.append(f"wait {step[1]:.4f}")
            elif step[0] == "tap":
                lines.append(f"tap {step[1]:.1f} {step[2]:.1f}")
            elif step[0] == "chain":
                pts = step[1]
                lines.append(f"down {pts[0][0]:.1f} {pts[0][1]:.1f}")
                lines.append(f"wait {CHAIN_STEP_SEC}")
                for x, y in pts[1:]:
                    lines.append(f"move {x:.1f} {y:.1f}")
                    lines.append(f"wait {CHAIN_STEP_SEC}")
                lines.append("up")
                lines.append("frames 1")
        return "\n".join(lines) + "\n" + extra + "dump\nquit\n"

    def dump(self, extra=""):
        with tempfile.TemporaryDirectory() as data:
            out = subprocess.run([self.orchard, "--headless", "--seed", str(self.seed), "--data",
                                  data, "--content", self.content, "--script", "-"],
                                 input=self.script(extra), capture_output=True, text=True)
        if out.returncode != 0:
            die(f"rehearsal failed: {out.stderr.strip()[-300:]}")
        return json.loads(out.stdout.strip().splitlines()[-1])

    @staticmethod
    def button(d, name, owner=None):
        for b in d["buttons"]:
            if b["name"] == name and (owner is None or b["owner"] == owner):
                return b["x"], b["y"]
        return None

    def tap(self, point, wait):
        self.steps += [("tap", point[0], point[1]), ("wait", wait)]

    def to_map(self):
        self.steps.append(("wait", 3.0))  # the logo, then the menu
        d = self.dump()
        play = self.button(d, "OG_Main_PlayBtn_1.png")
        if d["scene"] != "EntryGameLayer" or not play:
            die(f"no main menu with its play button (scene {d['scene']})")
        self.tap(play, 3.0)
        self.close_dialogs("LevelChooseLayer")

    def close_dialogs(self, scene):
        for _ in range(6):
            d = self.dump()
            if d["scene"] != scene:
                die(f"expected {scene}, found {d['scene']}")
            if not d["dialogs"]:
                return d
            top = d["dialogs"][-1]
            close = self.button(d, "OG_CloseBtn_1.png", top)
            if not close:
                die(f"{top} offers no close button")
            self.tap(close, 1.5)
        die("the dialogs on the map do not go")

    def to_level(self):
        d = self.close_dialogs("LevelChooseLayer")
        index = self.level - 1
        spot = [(b["x"], b["y"]) for b in d["map"]["buttons"] if b["index"] == index]
        if not spot:
            die(f"level {self.level} is not on the map's page")
        self.tap(spot[0], 2.0)
        d = self.dump()
        if d["scene"] != "PlayingGameScene":
            die(f"level {self.level} did not open")
        if "BeginLevelLayer" in d["dialogs"]:
            close = self.button(d, "OG_CloseBtn_1.png", "BeginLevelLayer")
            self.steps += [("tap", close[0], close[1])]
        return d

    def centres(self):
        d = self.dump()
        return {c["cell"]: (c["x"], c["y"]) for c in d["board"]["cells"]}

    def play_bot(self, playtest):
        """The bot's run (its chains and the waits between them) after the level opened."""
        bot = subprocess.run([playtest, "--replay-script", str(self.level), str(self.seed),
                              "target", "--content", self.content],
                             capture_output=True, text=True, check=True).stdout
        after_goto = bot.split("\ngoto level", 1)[1].split("\n", 1)[1]
        centres = None
        for line in after_goto.splitlines():
            words = line.split()
            if not words or words[0] == "dump":
                continue
            if words[0] == "frames":
                self.steps.append(("wait", int(words[1]) / FPS))
            elif words[0] == "chain":
                if centres is None:
                    centres = self.centres()
                self.steps.append(("chain", [centres[int(c)] for c in words[1:]]))
            else:
                die(f"unexpected line in the bot's run: {line}")
        self.steps.append(("wait", 2.0))


# ---------------------------------------------------------------- the window

class Pointer:
    """The X server's pointer and left button through XTest: real input for the window."""

    def __init__(self, display):
        self.x = ctypes.CDLL("libX11.so.6")
        self.t = ctypes.CDLL("libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.t.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                ctypes.c_int, ctypes.c_ulong]
        self.t.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.dpy = self.x.XOpenDisplay(display.encode())
        if not self.dpy:
            die(f"cannot open display {display}")

    def move(self, x, y):
        self.t.XTestFakeMotionEvent(self.dpy, -1, int(x), int(y), 0)
        self.x.XFlush(self.dpy)

    def button(self, down):
        self.t.XTestFakeButtonEvent(self.dpy, 1, 1 if down else 0, 0)
        self.x.XFlush(self.dpy)


def free_display():
    for n in range(80, 100):
        if not os.path.exists(f"/tmp/.X{n}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{n}"):
            return n
    die("no free display from :80 to :99")


class Xvfb:
    def __init__(self, screen):
        self.n = free_display()
        self.proc = subprocess.Popen(["Xvfb", f":{self.n}", "-screen", "0", f"{screen}x24",
                                      "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        for _ in range(250):
            if os.path.exists(f"/tmp/.X11-unix/X{self.n}"):
                time.sleep(0.2)
                return
            time.sleep(0.02)
        self.stop()
        die("Xvfb did not start")

    @property
    def display(self):
        return f":{self.n}"

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


def window_geometry(env, pid):
    for _ in range(200):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                             capture_output=True, text=True).stdout.split()
        if out:
            geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", out[-1]], env=env,
                                 capture_output=True, text=True).stdout
            v = dict(line.split("=") for line in geo.split())
            return int(v["X"]), int(v["Y"]), int(v["WIDTH"]), int(v["HEIGHT"])
        time.sleep(0.05)
    die("the game's window did not show")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def build_probe(work):
    so = os.path.join(work, "frame_probe.so")
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", so, os.path.join(HERE, "frame_probe.c"),
                    "-ldl"], check=True)
    return so


def prepare_data(orchard, content, store):
    """A data folder with the rehearsal's settings in it."""
    data = tempfile.mkdtemp(prefix="orchard-play-")
    script = "".join(f"store {k} {v}\n" for k, v in store.items()) + "quit\n"
    subprocess.run([orchard, "--headless", "--data", data, "--content", content, "--script",
                    "-"], input=script, text=True, capture_output=True, check=True)
    return data


def play_in_window(orchard, content, steps, seed, store, probe, screen, strace_out=None):
    """Plays steps in a window; returns the probe's lines, timestamps of the steps, the CPU
    seconds at the play marks, and the data folder (the caller removes it)."""
    xvfb = Xvfb(screen)
    env = dict(os.environ, DISPLAY=xvfb.display, SDL_AUDIODRIVER="dummy")
    data = prepare_data(orchard, content, store)
    frames_file = os.path.join(data, "frames.tsv")
    env["FRAME_PROBE_OUT"] = frames_file
    env["LD_PRELOAD"] = probe
    cmd = [orchard, "--data", data, "--content", content, "--seed", str(seed)]
    if strace_out:
        cmd = ["strace", "-f", "-o", strace_out, "-e", "trace=openat,open", "-E",
               f"LD_PRELOAD={probe}"] + cmd
        env.pop("LD_PRELOAD")
    marks = {}
    try:
        t0 = time.monotonic()
        proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        game_pid = proc.pid
        if strace_out:
            for _ in range(100):
                kids = subprocess.run(["pgrep", "-P", str(proc.pid)], capture_output=True,
                                      text=True).stdout.split()
                if kids:
                    game_pid = int(kids[0])
                    break
                time.sleep(0.02)
        gx, gy, gw, gh = window_geometry(env, game_pid)
        s = min(gw / DESIGN_W, gh / DESIGN_H)
        left, top = gx + (gw - DESIGN_W * s) / 2, gy + (gh - DESIGN_H * s) / 2

        def px(p):
            return left + p[0] * s, top + (DESIGN_H - p[1]) * s

        pointer = Pointer(xvfb.display)
        # Steps run on the rehearsal's clock, counted from the start of the process.
        clock = 0.0
        taps = []

        def until(t):
            left_sec = t0 + t - time.monotonic()
            if left_sec > 0:
                time.sleep(left_sec)

        first_chain = last_chain = None
        for step in steps:
            if step[0] == "wait":
                clock += step[1]
            elif step[0] == "tap":
                until(clock)
                x, y = px(step[1:])
                pointer.move(x, y)
                pointer.button(True)
                clock += 1 / FPS
                until(clock)
                pointer.button(False)
                taps.append(time.monotonic_ns())
                clock += 1 / FPS
            elif step[0] == "chain":
                until(clock)
                if first_chain is None:
                    first_chain = (time.monotonic(), cpu_seconds(game_pid))
                pts = step[1]
                pointer.move(*px(pts[0]))
                pointer.button(True)
                for p in pts[1:]:
                    clock += CHAIN_STEP_SEC
                    until(clock)
                    pointer.move(*px(p))
                clock += CHAIN_STEP_SEC
                until(clock)
                pointer.button(False)
                clock += 1 / FPS
                last_chain = clock
        until(clock)
        if first_chain:
            marks["play"] = (first_chain[0], time.monotonic(), first_chain[1],
                             cpu_seconds(game_pid))
        marks["taps"] = taps
        os.kill(game_pid, signal.SIGTERM)  # the window closes as on a quit event
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
        lines = open(frames_file).read().splitlines() if os.path.exists(frames_file) else []
        return lines, marks, data
    finally:
        xvfb.stop()


def stored_result(data, level):
    db = os.path.join(data, "settings.db")
    names = [f for f in os.listdir(data) if f.endswith((".db", ".sqlite", ".sqlite3"))]
    if not os.path.exists(db) and names:
        db = os.path.join(data, names[0])
    if not os.path.exists(db):
        return None
    con = sqlite3.connect(db)
    try:
        tables = [r[0] for r in con.execute("select name from sqlite_master where type='table'")]
        for t in tables:
            cols = [r[1] for r in con.execute(f"pragma table_info({t})")]
            if len(cols) >= 2:
                rows = dict(con.execute(f"select {cols[0]}, {cols[1]} from {t}"))
                return {k: rows.get(k) for k in (f"Mode1_Level{level - 1}_Score", "Mode1_Level")}
    finally:
        con.close()
    return None


def frame_stats(lines, start_ns, end_ns):
    ms = sorted(int(d) / 1e6 for kind, s, d in (l.split() for l in lines if l.startswith("frame"))
                if start_ns <= int(s) <= end_ns)
    if not ms:
        return None

    def pct(p):
        return ms[min(len(ms) - 1, int(round(p / 100 * (len(ms) - 1))))]
    return {"frames": len(ms), "p50": pct(50), "p99": pct(99), "worst": ms[-1]}


def loadavg():
    return open("/proc/loadavg").read().split()[0]


def frames_command(a):
    work = tempfile.mkdtemp(prefix="orchard-frames-")
    try:
        probe = build_probe(work)
        builds = [("this build", a.orchard)] + ([("base", a.base)] if a.base else [])
        print(f"{'level':>5}  {'build':<10} {'load':>5} {'cpu %':>6} {'frames':>6} {'p50 ms':>7} "
              f"{'p99 ms':>7} {'worst ms':>8}  result")
        for level in [int(v) for v in a.levels.split(",")]:
            store = {"Mode1_Level": max(level, 1)}
            r = Rehearsal(a.orchard, a.content, level, a.seed, store)
            r.to_map()
            r.to_level()
            r.play_bot(a.playtest)
            want = r.dump()["store"].get(f"Mode1_Level{level - 1}_Score")
            for _ in range(a.runs):
                for name, orchard in builds:
                    load = loadavg()
                    lines, marks, data = play_in_window(orchard, a.content, r.steps, a.seed,
                                                        store, probe, a.screen)
                    got = stored_result(data, level)
                    shutil.rmtree(data, ignore_errors=True)
                    if "play" not in marks:
                        die("no chain was played")
                    t_start, t_end, c_start, c_end = marks["play"]
                    cpu = 100 * (c_end - c_start) / (t_end - t_start)
                    # The probe's clock is CLOCK_MONOTONIC, as time.monotonic().
                    st = frame_stats(lines, int(t_start * 1e9), int(t_end * 1e9)) or \
                        {"frames": 0, "p50": 0, "p99": 0, "worst": 0}
                    score = got.get(f"Mode1_Level{level - 1}_Score") if got else None
                    same = (f"score {score}, as headless" if score == want else
                            f"score {score}, headless {want}")
                    print(f"{level:>5}  {name:<10} {load:>5} {cpu:6.1f} {st['frames']:6d} "
                          f"{st['p50']:7.2f} {st['p99']:7.2f} {st['worst']:8.2f}  {same}",
                          flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def reads_command(a):
    work = tempfile.mkdtemp(prefix="orchard-reads-")
    try:
        probe = build_probe(work)
        store = {"Mode1_Level": 1}
        r = Rehearsal(a.orchard, a.content, 1, a.seed, store)
        r.to_map()
        labels = []  # (index of the tap among all taps, what it opens)

        def tap(name, owner, wait, what):
            d = r.dump()
            spot = r.button(d, name, owner)
            if not spot:
                die(f"no {name} on {d['scene']} {d['dialogs']}")
            labels.append((sum(1 for st in r.steps if st[0] == "tap"), what))
            r.tap(spot, wait)

        for _ in range(2):  # the shop, opened twice
            tap("CoinShop_Open_0.png", "LevelChooseLayer", 1.5, "coin shop (ShopBuyLayer)")
            tap("OG_CloseBtn_1.png", "ShopBuyLayer", 1.5, "map again")
        labels.append((sum(1 for st in r.steps if st[0] == "tap"), "level 1"))
        r.to_level()
        r.steps.append(("wait", 5.0))  # the target intro goes by itself
        bot = subprocess.run([a.playtest, "--replay-script", "1", str(a.seed), "target",
                              "--content", a.content], capture_output=True, text=True,
                             check=True).stdout
        chains = [line.split()[1:] for line in bot.splitlines() if line.startswith("chain")][:2]
        centres = r.centres()

        def play_chains():
            for cells in chains:
                r.steps.append(("chain", [centres[int(c)] for c in cells]))
                r.steps.append(("wait", 3.0))

        play_chains()
        for round_ in range(2):
            tap("OG_Game_StopBtn_1.png", "PlayingGameScene", 1.5, "pause (PausePlayLayer)")
            if round_ == 1:
                tap("OG_CloseBtn_1.png", "PausePlayLayer", 1.5, "level again")
                break
            tap("PauseReplay1.png", "PausePlayLayer", 7.0, "the same level again")
            play_chains()
        d = r.dump()
        if d["scene"] != "PlayingGameScene":
            die(f"the rehearsal ended on {d['scene']}")
        trace = os.path.join(work, "trace")
        load = loadavg()
        lines, marks, data = play_in_window(a.orchard, a.content, r.steps, a.seed, store, probe,
                                            a.screen, strace_out=trace)
        shutil.rmtree(data, ignore_errors=True)
        content = os.path.realpath(a.content)
        opened = {}
        pat = re.compile(r'open(?:at)?\((?:AT_FDCWD, )?"([^"]+)"[^=]*= (-?\d+)')
        for line in open(trace):
            m = pat.search(line)
            if m and m.group(1).startswith(content + "/") and int(m.group(2)) >= 0:
                name = m.group(1)[len(content) + 1:]
                opened[name] = opened.get(name, 0) + 1
        print(f"window session: menu -> map -> coin shop twice -> level 1 -> pause -> the same "
              f"level -> pause (load average {load})")
        print(f"content files opened: {len(opened)}, opens: {sum(opened.values())}, of them "
              f"PNG: {sum(v for k, v in opened.items() if k.endswith('.png'))}")
        print("content files opened more than once:")
        twice = sorted((v, k) for k, v in opened.items() if v > 1)
        for v, k in twice:
            print(f"  {v:5d}  {k}")
        if not twice:
            print("  (none)")
        frames = [(int(f[1]), int(f[2])) for f in (l.split() for l in lines) if f[0] == "frame"]
        ups = [int(f[1]) for f in (l.split() for l in lines) if f[0] == "up"]
        print("from a tap (the button released) to the first frame after it, and that frame's time:")
        for index, what in labels:
            if index >= len(ups):
                continue
            after = [(s0 + d0, d0) for s0, d0 in frames if s0 + d0 > ups[index]]
            if after:
                end, took = after[0]
                print(f"  {what:<28} {(end - ups[index]) / 1e6:7.1f} ms  (frame {took / 1e6:.1f} ms)")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = ap.add_subparsers(dest="command", required=True)
    for name in ("frames", "reads"):
        p = sub.add_parser(name)
        p.add_argument("--orchard", default=os.path.join(ROOT, "build", "orchard"))
        p.add_argument("--content", default=None, help="default: content/ beside --orchard")
        p.add_argument("--playtest", default=None, help="default: the build's playtest tool")
        p.add_argument("--seed", type=int, default=1)
        p.add_argument("--screen", default="600x900", help="Xvfb's screen (decides the window)")
        if name == "frames":
            p.add_argument("--base", help="another build's orchard, played right after each run")
            p.add_argument("--levels", default="1,135,24")
            p.add_argument("--runs", type=int, default=1)
    a = ap.parse_args()
    a.orchard = os.path.abspath(a.orchard)
    build = os.path.dirname(a.orchard)
    a.content = os.path.abspath(a.content or os.path.join(build, "content"))
    a.playtest = a.playtest or os.path.join(build, "tools", "playtest", "playtest")
    for tool in ("Xvfb", "xdotool", "cc"):
        if not shutil.which(tool):
            die(f"{tool} is not installed")
    if a.command == "frames":
        frames_command(a)
    else:
        reads_command(a)


if __name__ == "__main__":
    main()
