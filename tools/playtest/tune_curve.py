#!/usr/bin/env python3
"""A tuning round: every level's moves chosen from reports at several move counts.

    tools/playtest/tune_curve.py REPORT_DIR... --levels LEVEL_FILE
        [--design content/levels.design] [--curve content/difficulty-curve.txt]
        [--keep LEVEL,...] [--no-fewer LEVEL,...]

Each REPORT_DIR holds a report (difficulty.csv, with the `target` policy and,
for levels 1-20, `novice`) and `levels.plist`, a copy of the level file it was
played on; LEVEL_FILE is the level file the design generates now. Reports at
different moves of the same level are pooled, so a level is known at every move
count some round played it with.

The choice, band of the design by band of the design:
  - each level near its curve band's middle, kept clear of the band's edges by
    two and a half binomial standard errors of a 100-run measure, since the
    held-out report measures it again with noise of its own;
  - the band's mean below the mean of the band before it (a step of 0.02),
    earlier bands made easier where a band cannot be made harder;
  - inside a band, no level much easier than the one before it (a Viterbi
    pass over the band's levels);
  - a move or two beyond the moves measured, on the measured slope, when the
    measures do not reach the band: the next round measures those.
Levels 1-20 never lose moves, and gain them while the novice wins under 0.96.
`--keep` leaves levels alone whose design block was changed since the older
reports (LEVEL=RATE gives the rate measured on the new block, else the last
report's is taken); `--no-fewer` names levels the
generator refuses fewer moves for. Rewrites the slack lines of the design in
place and prints what moved; regenerate the level file and measure again on
seeds of the tuning range. Use reports of the tuning seeds only.
"""
import argparse
import csv
import math
import os
import plistlib
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from curve_figures import band_of, read_curve, read_design_bands  # noqa: E402

STEP = 0.02  # how much harder each design band is than the one before, at least
JUMP = 0.08  # the easier step between neighbours past which the pass pays
LAMBDAS = [x * 0.5 for x in range(-60, 61)]  # pulls on a band's mean


def level_moves(path):
    with open(path, "rb") as f:
        return {i + 1: int(e[0]["Moves"]) for i, e in enumerate(plistlib.load(f)["LevelDataList"])}


def mean(values):
    return sum(values) / len(values)


def read_reports(folders):
    """level -> moves -> [expert rates], and the same for the novice."""
    expert, novice, last = {}, {}, {}
    for folder in folders:
        moves = level_moves(os.path.join(folder, "levels.plist"))
        with open(os.path.join(folder, "difficulty.csv")) as f:
            for row in csv.DictReader(f):
                level = int(row["level"])
                rate = float(row.get("win_rate_target", row.get("win_rate")))
                expert.setdefault(level, {}).setdefault(moves[level], []).append(rate)
                last[level] = (moves[level], rate)
                if "win_rate_novice" in row:
                    novice.setdefault(level, {}).setdefault(moves[level], []).append(
                        float(row["win_rate_novice"]))
    return expert, novice, last


class Tuner:
    def __init__(self, bands, expert, novice, last, current, keep, no_fewer):
        self.bands, self.expert, self.novice = bands, expert, novice
        self.last, self.current, self.keep, self.no_fewer = last, current, keep, no_fewer

    def aim(self, level):
        """(aim, low, high, is a dip) of the level's curve band."""
        band = band_of(self.bands, level)
        low, high = band[2], band[3]
        dip = band[0] == band[1]
        middle = (low + high) / 2
        return (min(middle, low + 0.12) if dip else middle), low, high, dip

    def options(self, level):
        """(moves, rate, measured) the level can take."""
        if level in self.keep:
            rate = self.keep[level] if self.keep[level] is not None else self.last[level][1]
            return [(self.current[level], rate, True)]
        rates = {m: mean(r) for m, r in self.expert[level].items()
                 if not (level in self.no_fewer and m < self.current[level])}
        if not rates:
            rates = {m: mean(r) for m, r in self.expert[level].items()}
        out = [(m, r, True) for m, r in sorted(rates.items())]
        measured = sorted(rates)
        slope = 0.08
        if len(measured) >= 2:
            slope = max(0.04, (rates[measured[-1]] - rates[measured[0]]) /
                        (measured[-1] - measured[0]))
        for k in (1, 2):
            out.append((measured[-1] + k, min(1.0, rates[measured[-1]] + slope * k), False))
            if measured[0] - k >= 3 and level not in self.no_fewer:
                out.append((measured[0] - k, max(0.0, rates[measured[0]] - slope * k), False))
        return out

    def cost(self, level, rate, measured):
        aim, low, high, dip = self.aim(level)
        half = (high - low) / 2
        c = ((rate - aim) / half) ** 2
        # clear of the edges by the noise a 100-run held-out measure adds
        margin = 0.0 if dip else max(0.04, 2.5 * math.sqrt(max(rate, 0.01) * max(1 - rate, 0.01) / 100))
        if rate < low + margin:
            c += 20 * ((low + margin - rate) / half) ** 2 + 2
        if not dip and rate > high - margin:
            c += 20 * ((rate - high + margin) / half) ** 2 + 2
        if dip and rate < low + 0.06:
            c += 5
        return c + (0 if measured else 0.3)

    def solve(self, levels, counted, options, pull):
        """The cheapest choice over a band's levels, with a pull on its mean."""
        def own(level, o):
            return self.cost(level, o[1], o[2]) + (pull * o[1] if level in counted else 0)

        rows = [{i: (own(levels[0], o), [i]) for i, o in enumerate(options[levels[0]])}]
        for k in range(1, len(levels)):
            level, before = levels[k], levels[k - 1]
            row = {}
            for i, o in enumerate(options[level]):
                best = None
                for j, (c, path) in rows[-1].items():
                    jump = o[1] - options[before][j][1]
                    if not self.aim(level)[3] and jump > JUMP:
                        c += 300 * (jump - JUMP) ** 2
                    if best is None or c < best[0]:
                        best = (c, path + [i])
                row[i] = (best[0] + own(level, o), best[1])
            rows.append(row)
        _, path = min(rows[-1].values())
        chosen = {level: options[level][i] for level, i in zip(levels, path)}
        band_mean = mean([chosen[lv][1] for lv in counted]) if counted else None
        return chosen, band_mean

    def first_levels(self):
        """Levels 1-20: never fewer moves; more while the novice wins under 0.96."""
        out = {}
        for level in range(1, 21):
            m = self.current[level]
            novice = mean(self.novice[level][m]) if m in self.novice.get(level, {}) else 1.0
            expert = mean(self.expert[level][m]) if m in self.expert[level] else 1.0
            out[level] = m
            if novice < 0.96 or expert < 0.99:
                more = [k for k in sorted(self.novice.get(level, {}))
                        if k > m and mean(self.novice[level][k]) >= 0.96
                        and mean(self.expert[level].get(k, [0])) >= 0.99]
                out[level] = more[0] if more else m + max(1, round((0.97 - novice) * m))
        return out

    def choose(self, design_bands):
        choice = self.first_levels()
        bands = []
        for first, last in design_bands:
            levels = list(range(max(first, 21), last + 1))
            if not levels:
                continue
            options = {lv: self.options(lv) for lv in levels}
            counted = [lv for lv in levels if not self.aim(lv)[3]]
            runs = [self.solve(levels, counted, options, pull) for pull in LAMBDAS]
            aim = mean([self.aim(lv)[0] for lv in counted]) if counted else None
            bands.append({"first": first, "levels": levels, "runs": runs, "aim": aim,
                          "counted": first >= 21 and bool(counted)})
        # Band means from 21 falling by STEP: as near the aims as the runs reach,
        # earlier bands raised where a later one cannot go lower.
        counted = [b for b in bands if b["counted"]]
        for b in counted:
            means = [m for _, m in b["runs"]]
            b["low"], b["high"], b["target"] = min(means), max(means), b["aim"]
        for k, b in enumerate(counted):
            if k > 0:
                b["target"] = min(b["target"], counted[k - 1]["target"] - STEP)
            b["target"] = max(b["target"], b["low"])
            j = k
            while j > 0 and counted[j - 1]["target"] < counted[j]["target"] + STEP:
                counted[j - 1]["target"] = min(counted[j - 1]["high"], counted[j]["target"] + STEP)
                j -= 1
        for b in bands:
            if b["counted"]:
                chosen, _ = min(b["runs"], key=lambda r: abs(r[1] - b["target"]))
            else:
                chosen, _ = b["runs"][len(LAMBDAS) // 2]
            for level in b["levels"]:
                choice[level] = chosen[level][0]
        return choice


def rewrite_slack(text, slack, count):
    lines = []
    for first in range(1, count + 1, 10):
        values = [slack.get(level, 0) for level in range(first, min(first + 10, count + 1))]
        lines.append(f"slack {first:3d} " + " ".join(f"{v:+3d}" if v else "  0" for v in values))
    pattern = re.compile(r"(^slack\s+\d+(?:[ \t]+[-+]?\d+)+[ \t]*(?:\n|$))+", re.M)
    if not pattern.search(text):
        return None
    return pattern.sub(lambda _: "\n".join(lines) + "\n", text, count=1)


def level_list(text):
    return {int(x) for x in text.split(",") if x.strip()} if text else set()


def kept_levels(text):
    """LEVEL or LEVEL=RATE, comma-separated: level -> its rate, or None."""
    out = {}
    for item in (x.strip() for x in text.split(",")) if text else []:
        if item:
            level, _, rate = item.partition("=")
            out[int(level)] = float(rate) if rate else None
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    content = os.path.join(here, "../../content")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("reports", nargs="+")
    parser.add_argument("--levels", required=True, help="the level file the design generates now")
    parser.add_argument("--design", default=os.path.join(content, "levels.design"))
    parser.add_argument("--curve", default=os.path.join(content, "difficulty-curve.txt"))
    parser.add_argument("--keep", default="",
                        help="levels whose slack stays, LEVEL or LEVEL=RATE (its rate as measured "
                             "on its new design), comma-separated")
    parser.add_argument("--no-fewer", default="", help="levels the generator refuses fewer moves")
    args = parser.parse_args()

    expert, novice, last = read_reports(args.reports)
    current = level_moves(args.levels)
    missing = sorted(set(current) - set(expert))
    if missing:
        sys.exit(f"no report measures levels {missing[:10]}")
    tuner = Tuner(read_curve(args.curve), expert, novice, last, current,
                  kept_levels(args.keep), level_list(args.no_fewer))
    choice = tuner.choose(read_design_bands(args.design))

    text = open(args.design).read()
    slack = {}
    for m in re.finditer(r"^slack\s+(\d+)((?:\s+[-+]?\d+)+)\s*$", text, re.M):
        for i, d in enumerate(m.group(2).split()):
            slack[int(m.group(1)) + i] = int(d)
    moved = []
    for level in sorted(current):
        if level in tuner.keep or choice.get(level, current[level]) == current[level]:
            continue
        slack[level] = slack.get(level, 0) + choice[level] - current[level]
        moved.append(f"{level}:{choice[level] - current[level]:+d}")
    text = rewrite_slack(text, slack, max(current))
    if text is None:
        sys.exit(f"{args.design}: no slack lines to rewrite")
    open(args.design, "w").write(text)
    guessed = [lv for lv in sorted(choice) if choice[lv] not in expert[lv]]
    print(f"{len(moved)} levels moved: " + " ".join(moved))
    print(f"moves not measured yet (measure them next round): {guessed}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
