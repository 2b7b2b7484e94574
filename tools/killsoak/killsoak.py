#!/usr/bin/env python3
"""Kills headless play that saves, again and again, and checks the store after each kill.

    tools/killsoak/killsoak.py GAME [--kills N] [--seed S] [--content DIR] [--keep DIR]

GAME is the built `orchard` binary. Each round starts the game headless on the
same data folder with a level file of easy levels, and a seeded random player
wins levels (using a lollipop now and then), buys coins in the coin shop (the scripted purchase service says
yes), buys boosters on the board and sometimes the special offer, asking for a
`dump` after each step. A timer SIGKILLs the game at a seeded random moment.
After each kill the store file is checked:

- `PRAGMA integrity_check` is "ok";
- coins and boosters are >= 0, unlocked levels within 1..400, the star total is
  the sum of the level stars, and the unlocked levels follow the levels won;
- nothing the last dump before the kill showed is lost: unlocked levels, star
  total, level stars and best scores never fall, and coins never fall without
  the boosters they bought (also checked between any two dumps);
- the next launch shows what the file holds.

Prints one line per round and exits 1 on the first broken check, naming the
round, the seed and the data folder (kept), so the round can be replayed.
"""

import argparse
import json
import os
import random
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading

MAX_LEVELS = 400
BOOSTER_PRICES = {1: 60, 2: 110, 3: 80}
BOOSTER_BUTTONS = {1: "Booster_lollipop_1.png", 2: "Booster_Rainbow_1.png", 3: "Booster_Reorder_1.png"}
COIN_PACKS = ["CoinShop_Btn2_0.png", "CoinShop_Btn3_0.png", "CoinShop_Btn4_0.png"]
STORE_FILE = "settings.sqlite"


class Broken(Exception):
    pass


def level_file(path):
    """400 levels of one fruit kind whose only target is three of them: any chain of three wins,
    with three, two or one stars by the level's number."""
    cells = ",".join("%d,%d,%d,1,0" % (c, 58 * (c % 8) + 39, 652 - 58 * (c // 8) + 38) for c in range(72))
    scores = ["10,20,30", "10,30,60", "30,60,90"]
    levels = "".join(
        "<array><dict><key>LineData</key><string>%s</string><key>Moves</key><string>1</string>"
        "<key>NumOfEnergy</key><string>6,15</string><key>NumOfTarget</key><string>1,3</string>"
        "<key>Scores</key><string>%s</string></dict></array>" % (cells, scores[i % 3])
        for i in range(MAX_LEVELS))
    with open(path, "w") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
                  "<key>LevelDataList</key><array>%s</array></dict></plist>\n" % levels)


def read_store(path):
    """The store's values, after an integrity check; {} when there is no file yet."""
    if not os.path.exists(path):
        return {}
    db = sqlite3.connect(path)
    try:
        verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
        if verdict != "ok":
            raise Broken("integrity check: %s" % verdict)
        return {k: v for k, v in db.execute("SELECT key, value FROM settings")}
    finally:
        db.close()


def worth(values):
    """Coins plus what the boosters held cost, times three (a pack is three boosters)."""
    total = 3 * values.get("m_iQianBi", 0)
    for i, price in BOOSTER_PRICES.items():
        total += price * values.get("TOOLNUM_%d" % i, 0)
    return total


def level_stars(values):
    return {int(k[len("Mode1_Level"):-len("_Star")]): v for k, v in values.items()
            if k.startswith("Mode1_Level") and k.endswith("_Star")}


def check_invariants(values):
    for key in ["m_iQianBi"] + ["TOOLNUM_%d" % i for i in BOOSTER_PRICES]:
        if values.get(key, 0) < 0:
            raise Broken("%s is %d" % (key, values[key]))
    unlocked = values.get("Mode1_Level", 1)
    if not 1 <= unlocked <= MAX_LEVELS:
        raise Broken("Mode1_Level is %d" % unlocked)
    stars = level_stars(values)
    if values.get("Mode1_Stars", 0) != sum(stars.values()):
        raise Broken("Mode1_Stars is %d but the level stars add up to %d"
                     % (values.get("Mode1_Stars", 0), sum(stars.values())))
    won = [level for level, s in stars.items() if s > 0]
    if won and unlocked < min(max(won) + 2, MAX_LEVELS):
        raise Broken("level %d is won but only %d levels are open" % (max(won), unlocked))


def check_purse(before, after):
    """Coins go only into boosters: when the purse has fallen, the boosters bought with it are there.
    (Boosters alone may fall: the player uses them.)"""
    if after.get("m_iQianBi", 0) < before.get("m_iQianBi", 0) and worth(after) < worth(before):
        raise Broken("coins fell from %d to %d without the boosters they buy (worth %d, then %d)"
                     % (before.get("m_iQianBi", 0), after.get("m_iQianBi", 0), worth(before),
                        worth(after)))


def check_nothing_lost(acked, values):
    for key, value in acked.items():
        monotone = key in ("Mode1_Level", "Mode1_Stars") or (
            key.startswith("Mode1_Level") and (key.endswith("_Star") or key.endswith("_Score")))
        if monotone and values.get(key, 0) < value:
            raise Broken("%s was %d when the game last showed it, the file has %s"
                         % (key, value, values.get(key)))
    check_purse(acked, values)


class Session:
    """One run of the game, driven through its script on standard input."""

    def __init__(self, game, args):
        self.proc = subprocess.Popen([game, "--headless", "--script", "-"] + args,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.last = None  # the last whole dump read
        self.broken = None  # the first dump that did not add up

    def ask(self, lines):
        """Sends lines and a dump; returns the dump, or None once the game has gone."""
        try:
            self.proc.stdin.write(lines + "dump\n")
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            return None
        while True:
            line = self.proc.stdout.readline()
            if not line.endswith("\n"):
                return None  # gone (a line cut by the kill is not a dump)
            if line.startswith("{"):
                self.observe(json.loads(line))
                return self.last

    def observe(self, state):
        """Every dump adds up, and the purse's worth never falls between two."""
        if self.broken is None:
            try:
                check_invariants(state["store"])
                if self.last is not None:
                    check_purse(self.last["store"], state["store"])
            except Broken as broken:
                self.broken = "while playing: %s" % broken
        self.last = state

    def button(self, state, name):
        for b in state["buttons"]:
            if b["name"] == name and b["enabled"]:
                return b
        return None

    def tap(self, state, name, then="wait 1\n"):
        b = self.button(state, name)
        if not b:
            return state
        return self.ask("tap %d %d\n%s" % (b["x"], b["y"], then))

    def close_dialogs(self, state, rng):
        for _ in range(6):
            if state is None or not state["dialogs"]:
                return state
            top = state["dialogs"][-1]
            if top == "QuitConfirmLayer":
                # The menu asks before quitting: stay (its button is named in the player's language).
                stay = [b for b in state["buttons"] if b["name"].endswith("QuitConfirm_No_1.png")]
                state = self.ask("tap %d %d\nwait 1\n" % (stay[0]["x"], stay[0]["y"])) if stay \
                    else self.ask("back\nwait 1\n")
                continue
            if top == "GiftSpecialOfferLayer" and rng.random() < 0.3:
                state = self.tap(state, "Gift_blankArea.png", "wait 5\n")
                continue
            closers = [b for b in state["buttons"] if b["name"] == "OG_CloseBtn_1.png" and b["enabled"]]
            state = self.ask("tap %d %d\nwait 1\n" % (closers[0]["x"], closers[0]["y"])) if closers \
                else self.ask("back\nwait 1\n")
        return state

    def play(self, rng):
        state = self.ask("service gift-ready 0\nservice video-ready 0\nservice purchase-result 1\nwait 0.5\n")
        while state is not None:
            action = rng.choice(["win", "win", "coins", "booster"])
            unlocked = state["record"]["unlockedLevels"]
            level = unlocked - 1 if unlocked < MAX_LEVELS and rng.random() < 0.8 else rng.randrange(unlocked)
            if action == "win":
                state = self.ask("goto level %d\nwait 4.5\n" % level)
                if state and state["board"] and state["record"]["toolNums"][1] > 0 \
                        and rng.random() < 0.5:
                    # A lollipop on a cell away from the chain.
                    state = self.tap(state, BOOSTER_BUTTONS[1], "wait 0.5\n")
                    cell = state and next((c for c in state["board"]["cells"] if c["cell"] == 60), None)
                    if cell:
                        state = self.ask("tap %d %d\nwait 3\n" % (cell["x"], cell["y"]))
                state = state and self.ask("chain 0 1 2\nwait 8\n")
            elif action == "coins":
                state = self.ask("goto map\nwait 2\n")
                state = self.close_dialogs(state, rng)
                state = state and self.tap(state, "CoinShop_Open_0.png")
                state = state and self.tap(state, rng.choice(COIN_PACKS), "wait 5\n")
                state = self.close_dialogs(state, rng)
            else:
                state = self.ask("goto level %d\nwait 4.5\n" % level)
                if state and state["board"]:
                    empty = [i for i in BOOSTER_PRICES if state["record"]["toolNums"][i] == 0
                             and state["record"]["coins"] >= BOOSTER_PRICES[i]]
                    if empty:
                        i = rng.choice(empty)
                        state = self.tap(state, BOOSTER_BUTTONS[i])
                        # A look while the boosters fly in: they are the player's already.
                        state = state and self.tap(state, "Booster_BuyButton_%d.png" % i, "wait 0.5\n")
                        state = state and self.ask("wait 3\n")

    def end(self):
        try:
            self.proc.kill()
        except OSError:
            pass
        self.proc.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("game")
    parser.add_argument("--kills", type=int, default=30)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--content", help="content folder (default: the game's own)")
    parser.add_argument("--keep", help="data folder to use and keep (default: a temporary one)")
    options = parser.parse_args()

    rng = random.Random(options.seed)
    work = tempfile.mkdtemp(prefix="orchard-killsoak-")
    data = options.keep or os.path.join(work, "data")
    os.makedirs(data, exist_ok=True)
    levels = os.path.join(work, "levels.plist")
    level_file(levels)
    store = os.path.join(data, STORE_FILE)
    acked = {}
    failed = False
    try:
        for kill in range(options.kills):
            seed = rng.randrange(1, 1 << 30)
            # The phone edition: coins are bought through the scripted store, so a kill can
            # land between a purchase and what it pays.
            args = ["--seed", str(seed), "--data", data, "--levels", levels, "--show-ads"]
            if options.content:
                args += ["--content", options.content]
            values = read_store(store)
            session = Session(options.game, args)
            # Launch: the game shows what the file holds.
            first = session.ask("wait 0.1\n")
            if first is None:
                raise Broken("round %d: the game did not start" % kill)
            shown = first["record"]
            for field, key in (("unlockedLevels", "Mode1_Level"), ("totalStars", "Mode1_Stars"),
                               ("coins", "m_iQianBi")):
                if key in values and shown[field] != values[key]:
                    raise Broken("round %d: the game shows %s %d, the file has %d"
                                 % (kill, field, shown[field], values[key]))
            timer = threading.Timer(rng.uniform(0.05, 2.0), session.end)
            timer.start()
            session.play(random.Random(seed))
            timer.cancel()
            session.end()
            if session.broken:
                raise Broken("round %d (game seed %d): %s" % (kill, seed, session.broken))
            if session.last is not None:
                acked = session.last["store"]
            values = read_store(store)
            try:
                check_invariants(values)
                check_nothing_lost(acked, values)
            except Broken as broken:
                raise Broken("round %d (game seed %d): %s" % (kill, seed, broken))
            print("round %d: killed; unlocked %d, stars %d, coins %d, boosters %s: ok"
                  % (kill, values.get("Mode1_Level", 1), values.get("Mode1_Stars", 0),
                     values.get("m_iQianBi", 0),
                     [values.get("TOOLNUM_%d" % i, 0) for i in BOOSTER_PRICES]), flush=True)
            acked = values
        print("kill soak: %d kills (seed %d), store intact and nothing lost" % (options.kills, options.seed))
    except Broken as broken:
        failed = True
        print("kill soak FAILED (seed %d): %s; data kept in %s" % (options.seed, broken, data),
              file=sys.stderr)
    finally:
        if not failed and not options.keep:
            shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
