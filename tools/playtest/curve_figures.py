#!/usr/bin/env python3
"""The figures of a difficulty report against the curve it is meant to meet.

    tools/playtest/curve_figures.py REPORT_DIR [--curve content/difficulty-curve.txt]
        [--expert target] [--novice novice]

Reads REPORT_DIR/difficulty.csv (one policy, or several with win_rate_<policy>
columns) and prints: the levels outside their curve band (expert), the lowest
novice and expert win rates over levels 1-20, the expert levels below 10 %, the
hardest tenth (the 40 levels with the lowest expert win rate) and its range,
each band's mean from level 21 with the bands that are not harder than the one
before, and the pairs of consecutive levels within a band where the next one is
more than 0.15 easier (a dip, a band of one level of the curve, excepted). The
bands of those last two figures are the design's (`levels A-B` blocks of
content/levels.design) from the first that starts at level 21 or later, their
dips left out of the means. Exit status 1 when a figure misses the curve.
"""
import argparse
import csv
import os
import sys


def read_curve(path):
    bands = []
    with open(path) as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].split()
            if not line:
                continue
            if len(line) != 4:
                sys.exit(f"{path}:{number}: expected FROM TO MIN_WIN MAX_WIN")
            a, b, lo, hi = int(line[0]), int(line[1]), float(line[2]), float(line[3])
            bands.append((a, b, lo, hi))
    return bands


def read_design_bands(path):
    bands = []
    with open(path) as f:
        for line in f:
            words = line.split()
            if len(words) >= 2 and words[0] == "levels" and "-" in words[1]:
                a, b = words[1].split("-", 1)
                bands.append((int(a), int(b)))
    return bands


def band_of(bands, level):
    found = None
    for band in bands:
        if band[0] <= level <= band[1]:
            found = band
    return found


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("report")
    parser.add_argument("--curve", default=os.path.join(here, "../../content/difficulty-curve.txt"))
    parser.add_argument("--design", default=os.path.join(here, "../../content/levels.design"))
    parser.add_argument("--expert", default="target")
    parser.add_argument("--novice", default="novice")
    args = parser.parse_args()

    bands = read_curve(args.curve)
    with open(os.path.join(args.report, "difficulty.csv")) as f:
        rows = list(csv.DictReader(f))

    def rate(row, policy):
        key = f"win_rate_{policy}"
        if key in row:
            return float(row[key])
        return float(row["win_rate"]) if policy == args.expert else None

    levels = [int(r["level"]) for r in rows]
    expert = {int(r["level"]): rate(r, args.expert) for r in rows}
    novice = {int(r["level"]): rate(r, args.novice) for r in rows}
    ok = True

    outside = []
    for level in levels:
        band = band_of(bands, level)
        if band and not band[2] <= expert[level] <= band[3]:
            outside.append(f"{level} ({expert[level]:.2f} in {band[2]:.2f}-{band[3]:.2f})")
    share = len(outside) / len(levels)
    print(f"outside their band: {len(outside)} of {len(levels)} ({100 * share:.1f} %)")
    if outside:
        print("  " + ", ".join(outside))
    ok &= share <= 0.05

    first = [level for level in levels if level <= 20]
    if first:
        low = min(first, key=lambda level: expert[level])
        print(f"levels 1-20, expert lowest: {expert[low]:.2f} (level {low})")
        ok &= expert[low] >= 0.98
        if novice[first[0]] is not None:
            low = min(first, key=lambda level: novice[level])
            print(f"levels 1-20, novice lowest: {novice[low]:.2f} (level {low})")
            ok &= novice[low] >= 0.90

    below = [f"{level} ({expert[level]:.2f})" for level in levels if expert[level] < 0.10]
    print(f"expert below 10 %: {len(below)}" + (": " + ", ".join(below) if below else ""))
    ok &= not below

    tenth = sorted(levels, key=lambda level: expert[level])[: max(1, len(levels) // 10)]
    lo, hi = min(expert[x] for x in tenth), max(expert[x] for x in tenth)
    print(f"hardest tenth ({len(tenth)} levels): {lo:.2f} to {hi:.2f}")
    ok &= lo >= 0.10 and hi <= 0.35

    design = [band for band in read_design_bands(args.design) if band[0] >= 21]

    def dip(level):
        band = band_of(bands, level)
        return band is not None and band[0] == band[1]

    means = []
    for a, b in design:
        inside = [expert[x] for x in levels if a <= x <= b and not dip(x)]
        if inside:
            means.append((a, b, sum(inside) / len(inside)))
    print("band means from 21: " + ", ".join(f"{a}-{b} {m:.2f}" for a, b, m in means))
    rising = [f"{a}-{b} ({m:.2f} after {pm:.2f})" for (pa, pb, pm), (a, b, m) in zip(means, means[1:])
              if m >= pm]
    print(f"bands from 21 not harder than the one before: {len(rising)}"
          + (": " + ", ".join(rising) if rising else ""))
    ok &= not rising

    pairs = []
    for prev, level in zip(levels, levels[1:]):
        same = [band for band in design if band[0] <= prev and level <= band[1]]
        if not same or dip(level):
            continue
        if expert[level] - expert[prev] > 0.15:
            pairs.append(f"{prev}->{level} ({expert[prev]:.2f}->{expert[level]:.2f})")
    print(f"within a band, next level more than 0.15 easier: {len(pairs)}"
          + (": " + ", ".join(pairs) if pairs else ""))
    ok &= not pairs
    print("meets the curve" if ok else "misses the curve")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
