#!/usr/bin/env python3
"""Plays levels headless with a greedy bot and reports which ones it wins.

    tools/levels/playcheck.py GAME LEVELS... [--seeds N] [--jobs N]

GAME is the built `orchard` binary; LEVELS are level numbers as shown (from 1)
or ranges A-B. Each level is played once per seed through the harness
(`goto level`, `chain`, `dump`). The bot is simple and greedy: a level it
cannot win is not proven unwinnable, but a level it wins is winnable, and its
win rate across a band shows the difficulty curve.
"""

import concurrent.futures
import json
import subprocess
import sys
import tempfile


def neighbours(cell):
    row, col = divmod(cell, 8)
    for dr in (-1, 0, 1):
        for dc in (-1, 0, 1):
            if (dr or dc) and 0 <= row + dr < 9 and 0 <= col + dc < 8:
                yield (row + dr) * 8 + col + dc


def orthogonal(cell):
    row, col = divmod(cell, 8)
    if col > 0:
        yield cell - 1
    if col < 7:
        yield cell + 1
    if row > 0:
        yield cell - 8
    if row < 8:
        yield cell + 8


def best_chain(board):
    cells = {c["cell"]: c for c in board["cells"]}
    open_targets = {t["kind"]: t["remaining"] for t in board["targets"] if t["remaining"] > 0}
    fruit = {n: c for n, c in cells.items()
             if c["item"] in ("fruit", "bomb", "bee") and 1 <= c["kind"] <= 6 and c["state"] == 1}
    red_columns = {n % 8: n for n, c in cells.items() if c["item"] == "red"}

    def value(cell):
        c = fruit[cell]
        v = 1.0
        if c["kind"] in open_targets:
            v += 3
        if c["layer"] in (1, 3, 5, 6):
            v += 3 if (20 in open_targets or 16 in open_targets) else 0.5
        for o in orthogonal(cell):
            other = cells.get(o)
            if other and other["kind"] < 0 and other["item"] in ("drop", "stone", "cube"):
                v += 3 if other["kind"] in open_targets or (other["kind"] <= -5 and -5 in open_targets) \
                    or (other["kind"] >= -3 and -1 in open_targets) or other["kind"] == -10 else 1
        col = cell % 8
        if col in red_columns and cell > red_columns[col]:
            v += 4
        if 0 <= c.get("countdown", -1) <= 5:
            v += 8
        return v

    best, best_score = None, 0.0
    budget = [30000]

    def walk(path, kind, score):
        nonlocal best, best_score
        if len(path) >= 3 and score > best_score:
            best, best_score = list(path), score
        if budget[0] <= 0 or len(path) >= 14:
            return
        for n in neighbours(path[-1]):
            if n in fruit and fruit[n]["kind"] == kind and n not in path:
                budget[0] -= 1
                path.append(n)
                walk(path, kind, score + value(n))
                path.pop()

    for start in sorted(fruit, key=value, reverse=True):
        walk([start], fruit[start]["kind"], value(start))
    return best


def play(game, level, seed, tips):
    with tempfile.TemporaryDirectory() as data:
        proc = subprocess.Popen([game, "--headless", "--seed", str(seed), "--data", data, "--script", "-"],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True, bufsize=1)

        def ask(lines):
            proc.stdin.write(lines + "dump\n")
            proc.stdin.flush()
            while True:
                line = proc.stdout.readline()
                if not line:
                    raise RuntimeError("the game ended")
                if line.startswith("{"):
                    return json.loads(line)

        try:
            # No pre-level gift dialog: the bot plays the level as it is,
            # through the target intro (about 4 s).
            state = ask("service gift-ready 0\ngoto level %d\nwait 4.5\n" % (level - 1))
            moves = 0
            pending_tip = list(tips)
            while moves < 80:
                board = state.get("board")
                if board is None:
                    return "no board", moves, 0
                # Judge the targets here too, so the bot's verdict does not
                # depend on the end check's timing.
                targets = board["targets"]
                met = (board["score"] >= targets[0]["remaining"]) if board["targetType"] == 1 \
                    else all(t["remaining"] <= 0 for t in targets)
                if board["levelWon"] or met:
                    return "won", moves, board["score"]
                if board["gameOver"] or board["movesLeft"] <= 0:
                    return "lost", moves, board["score"]
                if board["boardBusy"] or not board["boardSettled"] or board["pendingFlights"]:
                    state = ask("wait 0.5\n")
                    continue
                chain = pending_tip or best_chain(board)
                pending_tip = []
                if chain is None:
                    state = ask("wait 3\n")
                    moves += 1  # a reorder may come; count a wasted turn
                    continue
                state = ask("chain %s\nwait 3\n" % " ".join(str(c) for c in chain))
                moves += 1
            return "stuck", moves, 0
        finally:
            try:
                proc.stdin.write("quit\n")
                proc.stdin.flush()
            except OSError:
                pass
            proc.wait(timeout=30)


def tips_of(levels_file):
    import plistlib
    with open(levels_file, "rb") as f:
        data = plistlib.load(f)
    out = {}
    for i, entry in enumerate(data["LevelDataList"]):
        text = entry[0].get("Tips", "")
        cells = [int(x) for x in text.split(",") if x.strip()]
        out[i + 1] = cells if len(cells) >= 3 else []
    return out


def main(argv):
    args, seeds, jobs, levels_file = [], 1, 8, "content/LevelOfGuanKaList.plist"
    i = 1
    while i < len(argv):
        if argv[i] in ("--seeds", "--jobs", "--levels"):
            value = argv[i + 1]
            if argv[i] == "--seeds":
                seeds = int(value)
            elif argv[i] == "--jobs":
                jobs = int(value)
            else:
                levels_file = value
            i += 2
        else:
            args.append(argv[i])
            i += 1
    if len(args) < 2:
        print(__doc__)
        return 2
    game, levels = args[0], []
    for spec in args[1:]:
        a, _, b = spec.partition("-")
        levels.extend(range(int(a), int(b or a) + 1))
    tips = tips_of(levels_file)
    runs = [(level, seed) for level in levels for seed in range(1, seeds + 1)]
    wins = 0
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        futures = {pool.submit(play, game, level, seed, tips.get(level, [])): (level, seed)
                   for level, seed in runs}
        results = {}
        for future in concurrent.futures.as_completed(futures):
            try:
                results[futures[future]] = future.result()
            except Exception as error:  # a crashed run is a result too
                results[futures[future]] = ("error: %s" % error, 0, 0)
    for level, seed in runs:
        outcome, moves, score = results[(level, seed)]
        wins += outcome == "won"
        print("level %d seed %d: %s after %d moves, score %d" % (level, seed, outcome, moves, score))
    print("won %d of %d" % (wins, len(runs)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
