#!/usr/bin/env python3
"""Peak resident memory (getrusage ru_maxrss) of the game after menu -> map -> level.

  bench/peak_rss.py [--build DIR] [--window-only | --headless-only] [--screen WxH] [--shot PNG]

Headless: a script that shows the menu, opens the map and plays into level 1.
Window: the game under a private Xvfb server (software OpenGL), driven with xdotool clicks
through the same letterbox transform the game uses: the menu's play button, the map's first
level, then a few seconds of the level. The screen size decides the window's scale (the first
window takes about 90 % of the screen height), so `--screen 1400x2200` gives a window of
more than twice the design size, where the 2x picture set is used.
Each run's figure is the child's own ru_maxrss (os.wait4), in MB.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DESIGN_W, DESIGN_H = 480, 800
SCRIPT = "wait 3\ngoto map\nwait 2\ngoto level 0\nwait 6\nquit\n"


def wait_child(proc):
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    return usage.ru_maxrss / 1024.0


def headless(orchard):
    with tempfile.TemporaryDirectory() as data:
        proc = subprocess.Popen([orchard, "--headless", "--data", data, "--script", "-"],
                                stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
        proc.stdin.write(SCRIPT.encode())
        proc.stdin.close()
        return wait_child(proc)


def xdo(env, *args):
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True).stdout


def window(orchard, screen, shot):
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"peak_rss: {tool} is not installed")
    display = f":{90 + os.getpid() % 100}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", f"{screen}x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    try:
        time.sleep(1.0)
        with tempfile.TemporaryDirectory() as data:
            proc = subprocess.Popen([orchard, "--data", data, "--seed", "1"], env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wid = ""
            for _ in range(50):
                wid = xdo(env, "search", "--name", "Orchard Glow").split()
                if wid:
                    break
                time.sleep(0.1)
            if not wid:
                proc.kill()
                sys.exit("peak_rss: the game's window did not appear")
            wid = wid[0]
            geometry = xdo(env, "getwindowgeometry", wid)
            size = [l for l in geometry.splitlines() if "Geometry" in l][0].split()[-1]
            w, h = (int(v) for v in size.split("x"))
            scale = min(w / DESIGN_W, h / DESIGN_H)
            left, top = (w - DESIGN_W * scale) / 2, (h - DESIGN_H * scale) / 2

            def tap(x, y):
                px, py = int(left + x * scale), int(top + (DESIGN_H - y) * scale)
                xdo(env, "mousemove", "--window", wid, str(px), str(py))
                xdo(env, "mousedown", "1")
                time.sleep(0.1)
                xdo(env, "mouseup", "1")

            time.sleep(3.5)   # logo, then the menu
            tap(240, 405)     # play
            time.sleep(3.0)   # the map (and its daily reward check)
            tap(85, 185)      # level 1
            time.sleep(6.0)   # the level's intro and board
            if shot:
                subprocess.run(["import", "-display", display, "-window", "root", shot], env=env)
            proc.terminate()  # SIGTERM reaches the game as a quit event
            rss = wait_child(proc)
            return rss, f"{w}x{h} (scale {scale:.2f})"
    finally:
        xvfb.terminate()
        xvfb.wait()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    ap.add_argument("--screen", default="1024x768")
    ap.add_argument("--window-only", action="store_true")
    ap.add_argument("--headless-only", action="store_true")
    ap.add_argument("--shot", help="a screenshot of the screen at the end (ImageMagick import)")
    a = ap.parse_args()
    orchard = os.path.join(a.build, "orchard")
    if not a.window_only:
        print(f"headless peak RSS: {headless(orchard):.1f} MB")
    if not a.headless_only:
        rss, where = window(orchard, a.screen, a.shot)
        print(f"window peak RSS:   {rss:.1f} MB  (window {where}, screen {a.screen})")


if __name__ == "__main__":
    main()
