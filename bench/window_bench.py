#!/usr/bin/env python3
"""The game in a real window, as a player runs it: time to the first picture
and the CPU a still screen costs (main menu, level map, level 1 waiting for a
move), as a percentage of one core, medians over several runs.

Runs under its own Xvfb (a free display from :90 to :99, killed at the end);
without Xvfb it uses SDL's offscreen video driver, where nothing can be
clicked, so only the first picture and the menu are measured.

    bench/window_bench.py [--orchard build/orchard] [--runs 3] [--seconds 5]

Each run starts from an empty data folder. The first picture is taken when the
middle of the screen stops being black, watched through Xlib every
millisecond or so, from the moment the process is started.
"""

import argparse
import ctypes
import ctypes.util
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
DESIGN_W, DESIGN_H = 480, 800
# Where the screens put the buttons this bench presses (design points).
PLAY_BUTTON = (240, 405)
LEVEL_1_BUTTON = (85, 185)


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class Screen:
    """Reads pixels of the X display straight through libX11."""

    def __init__(self, display):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XDestroyImage = None  # a macro in Xlib; free through XFree below
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.dpy = self.x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + display)
        self.root = self.x.XDefaultRootWindow(self.dpy)
        self.x.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.w = self.x.XDisplayWidth(self.dpy, 0)
        self.h = self.x.XDisplayHeight(self.dpy, 0)

    def cover(self):
        """Puts a black window over the whole screen and gives it the focus."""
        x = self.x
        x.XCreateSimpleWindow.restype = ctypes.c_ulong
        x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                          ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
        x.XMapRaised.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                     ctypes.c_ulong]
        x.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        win = x.XCreateSimpleWindow(self.dpy, self.root, 0, 0, self.w, self.h, 0, 0, 0)
        x.XMapRaised(self.dpy, win)
        x.XSync(self.dpy, 0)
        time.sleep(0.2)
        x.XSetInputFocus(self.dpy, win, 1, 0)  # RevertToPointerRoot, CurrentTime
        x.XSync(self.dpy, 0)
        return win

    def uncover(self, win):
        self.x.XDestroyWindow(self.dpy, win)
        self.x.XSync(self.dpy, 0)

    def centre_lit(self, size=64):
        x0, y0 = self.w // 2 - size // 2, self.h // 2 - size // 2
        img = self.x.XGetImage(self.dpy, self.root, x0, y0, size, size, 0xFFFFFFFF, 2)
        if not img:
            return False
        im = img.contents
        n = im.bytes_per_line * im.height
        lit = any(im.data[i] for i in range(0, n, 7))
        self.x.XFree(im.data)
        self.x.XFree(img)
        return lit


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def cpu_percent(pid, seconds):
    c0, t0 = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return 100.0 * (cpu_seconds(pid) - c0) / (time.monotonic() - t0)


def free_display():
    for n in range(90, 100):
        if not os.path.exists(f"/tmp/.X{n}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{n}"):
            return n
    raise RuntimeError("no free display from :90 to :99")


def start_xvfb():
    n = free_display()
    proc = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1366x768x24", "-br", "-nolisten",
                             "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(200):
        if os.path.exists(f"/tmp/.X11-unix/X{n}"):
            time.sleep(0.2)
            return proc, f":{n}"
        time.sleep(0.02)
    proc.kill()
    raise RuntimeError("Xvfb did not start")


def window_geometry(env, pid):
    for _ in range(100):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                             capture_output=True, text=True).stdout.split()
        if out:
            geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", out[-1]], env=env,
                                 capture_output=True, text=True).stdout
            vals = dict(line.split("=") for line in geo.split())
            return int(vals["X"]), int(vals["Y"]), int(vals["WIDTH"]), int(vals["HEIGHT"])
        time.sleep(0.05)
    raise RuntimeError("the game's window did not show")


def tap(env, geometry, point):
    x, y, w, h = geometry
    s = min(w / DESIGN_W, h / DESIGN_H)
    sx = x + (w - DESIGN_W * s) / 2 + point[0] * s
    sy = y + (h - DESIGN_H * s) / 2 + (DESIGN_H - point[1]) * s
    subprocess.run(["xdotool", "mousemove", str(int(sx)), str(int(sy)), "click", "1"], env=env,
                   check=True)


def one_run(args, env, screen):
    data = tempfile.mkdtemp(prefix="orchard-bench-")
    cmd = [args.orchard, "--data", data, "--seed", "1"] + args.extra
    try:
        t0 = time.monotonic()
        proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        first = None
        while time.monotonic() - t0 < 10:
            if screen and screen.centre_lit():
                first = time.monotonic() - t0
                break
            if proc.poll() is not None:
                raise RuntimeError("the game ended early")
            time.sleep(0.001)
        result = {"first": first}
        if args.start_only:
            proc.kill()
            proc.wait()
            return result
        # The logo gives way to the menu after 1.8 s and a fade.
        time.sleep(max(0.0, 4.5 - (time.monotonic() - t0)))
        result["menu"] = cpu_percent(proc.pid, args.seconds)
        if screen:
            geo = window_geometry(env, proc.pid)
            tap(env, geo, PLAY_BUTTON)
            time.sleep(3)
            result["map"] = cpu_percent(proc.pid, args.seconds)
            tap(env, geo, LEVEL_1_BUTTON)
            time.sleep(9)  # the target intro shows and goes by itself
            result["level"] = cpu_percent(proc.pid, args.seconds)
            # Another window covers the game and takes the focus, then goes:
            # the game's picture must come back, not black.
            cover = screen.cover()
            time.sleep(1)
            screen.uncover(cover)
            time.sleep(0.5)
            result["uncovered"] = screen.centre_lit()
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
        return result
    finally:
        shutil.rmtree(data, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--orchard", default=os.path.join(ROOT, "build", "orchard"))
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--seconds", type=float, default=5)
    ap.add_argument("--start-only", action="store_true",
                    help="measure only the time to the first picture")
    ap.add_argument("extra", nargs="*", help="more options for the game (after --)")
    args = ap.parse_args()

    env = dict(os.environ)
    xvfb = None
    screen = None
    if shutil.which("Xvfb") and shutil.which("xdotool"):
        xvfb, display = start_xvfb()
        env["DISPLAY"] = display
        env.pop("WAYLAND_DISPLAY", None)
        screen = Screen(display)
        where = f"Xvfb {display}"
    else:
        env["SDL_VIDEODRIVER"] = "offscreen"
        where = "SDL offscreen driver (menu only)"
    try:
        runs = [one_run(args, env, screen) for _ in range(args.runs)]
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
    print(f"{os.path.basename(args.orchard)} in a window under {where}, "
          f"medians of {args.runs} runs:")
    firsts = [r["first"] for r in runs if r.get("first") is not None]
    if firsts:
        print(f"  first picture        {statistics.median(firsts):6.3f} s")
    for key, label in (("menu", "still main menu"), ("map", "still level map"),
                       ("level", "still level 1")):
        vals = [r[key] for r in runs if key in r]
        if vals:
            print(f"  {label:20} {statistics.median(vals):6.1f} % of a core  "
                  f"(runs: {', '.join(f'{v:.1f}' for v in vals)})")
    shown = [r["uncovered"] for r in runs if "uncovered" in r]
    if shown:
        print(f"  picture back after being covered: {sum(shown)} of {len(shown)} runs")


if __name__ == "__main__":
    sys.exit(main())
