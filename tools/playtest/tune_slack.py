#!/usr/bin/env python3
"""A tuning round: moves of single levels from difficulty reports.

    tools/playtest/tune_slack.py REPORT_DIR... [--design content/levels.design]
        [--curve content/difficulty-curve.txt]

Each REPORT_DIR holds a report (difficulty.csv) and `levels.plist`, a copy of
the level file it was played on. Every report is a measure of a level's expert
(`target`) win rate at the moves it had then; the moves that bring the level
to the middle of its curve band are read off those measures (between the two
closest that lie on both sides of it, or a step from the nearest beyond it,
growing with the gap and the moves), and the design's slack for the level is
set to match. Levels 1-20 also get moves until the novice wins at least 94 %
of its runs. Rewrites the slack lines of the design in place and prints what
moved; regenerate the level files afterwards (orchard-levels generate) and
measure again. Use reports of the tuning seeds only, never of held-out ones.
"""
import argparse
import csv
import os
import plistlib
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from curve_figures import band_of, read_curve  # noqa: E402


def read_report(folder):
    with open(os.path.join(folder, "levels.plist"), "rb") as f:
        boards = plistlib.load(f)["LevelDataList"]
    moves = {i + 1: int(entry[0]["Moves"]) for i, entry in enumerate(boards)}
    with open(os.path.join(folder, "difficulty.csv")) as f:
        rows = list(csv.DictReader(f))
    out = {}
    for row in rows:
        level = int(row["level"])
        expert = float(row.get("win_rate_target", row.get("win_rate")))
        novice = float(row["win_rate_novice"]) if "win_rate_novice" in row else None
        out[level] = (moves[level], expert, novice)
    return out


def choose(points, aim, most):
    """Moves for the aimed win rate from (moves, rate) points."""
    by_moves = {}
    for m, r in points:
        by_moves.setdefault(m, []).append(r)
    pts = sorted((m, sum(r) / len(r)) for m, r in by_moves.items())
    below = [p for p in pts if p[1] < aim]
    above = [p for p in pts if p[1] >= aim]
    if below and above:
        lo = max(below, key=lambda p: p[0])  # most moves still too hard
        hi = min(above, key=lambda p: p[0])  # fewest moves easy enough
        if hi[0] > lo[0]:
            if hi[0] - lo[0] == 1:
                return lo[0] if aim - lo[1] < hi[1] - aim else hi[0]
            t = (aim - lo[1]) / (hi[1] - lo[1]) if hi[1] > lo[1] else 0.5
            return round(lo[0] + t * (hi[0] - lo[0]))
    last = pts[-1] if not above else min(above, key=lambda p: p[0])
    if not above:
        last = max(pts, key=lambda p: p[0])
    m, r = last
    gap = aim - r
    saturated = r <= 0.02 or r >= 0.98
    step = max(1, min(most, round(abs(gap) * m * (0.5 if saturated else 0.35))))
    return m + (step if gap > 0 else -step)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    content = os.path.join(here, "../../content")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("reports", nargs="+")
    parser.add_argument("--design", default=os.path.join(content, "levels.design"))
    parser.add_argument("--curve", default=os.path.join(content, "difficulty-curve.txt"))
    parser.add_argument("--levels", default=os.path.join(content, "LevelOfGuanKaList.plist"))
    parser.add_argument("--most", type=int, default=6, help="largest step beyond the measures")
    parser.add_argument("--near", type=float, default=0.6,
                        help="share of the band's half width around its middle left alone")
    args = parser.parse_args()

    bands = read_curve(args.curve)
    reports = [read_report(folder) for folder in args.reports]
    with open(args.levels, "rb") as f:
        current = {i + 1: int(e[0]["Moves"]) for i, e in enumerate(plistlib.load(f)["LevelDataList"])}
    text = open(args.design).read()
    slack = {}
    for m in re.finditer(r"^slack\s+(\d+)((?:\s+[-+]?\d+)+)\s*$", text, re.M):
        for i, d in enumerate(m.group(2).split()):
            slack[int(m.group(1)) + i] = int(d)

    changed = []
    for level in sorted(current):
        band = band_of(bands, level)
        if band is None:
            continue
        lo, hi = band[2], band[3]
        aim = (lo + hi) / 2
        if band[0] == band[1]:
            aim = min(aim, lo + 0.10)  # a dip: off its band's top edge of 1
        if level <= 20:
            aim = max(aim, 0.99)
        points = [(r[level][0], r[level][1]) for r in reports if level in r]
        latest = reports[-1][level]
        moves = current[level]
        want = moves
        if abs(latest[1] - aim) > (hi - lo) / 2 * args.near or latest[0] != moves:
            want = choose(points, aim, args.most)
        if level <= 20:
            novice = [(r[level][0], r[level][2]) for r in reports if r[level][2] is not None]
            if novice:
                want = max(want, choose(novice, 0.96, args.most), moves if latest[2] is not None and latest[2] < 0.94 else 0)
                if latest[2] is not None and latest[2] < 0.94 and want <= latest[0]:
                    want = latest[0] + max(1, round((0.96 - latest[2]) * latest[0]))
        if want < 3 or want == moves:
            continue
        slack[level] = slack.get(level, 0) + (want - moves)
        changed.append(f"{level}:{want - moves:+d}")

    count = max(current)
    lines = []
    for first in range(1, count + 1, 10):
        values = [slack.get(level, 0) for level in range(first, min(first + 10, count + 1))]
        lines.append(f"slack {first:3d} " + " ".join(f"{v:+3d}" if v else "  0" for v in values))
    block = "\n".join(lines) + "\n"
    pattern = re.compile(r"(^slack\s+\d+(?:[ \t]+[-+]?\d+)+[ \t]*(?:\n|$))+", re.M)
    if not pattern.search(text):
        sys.exit(f"{args.design}: no slack lines to rewrite")
    text = pattern.sub(lambda _: block, text, count=1)
    open(args.design, "w").write(text)
    print(f"{len(changed)} levels moved: " + " ".join(changed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
