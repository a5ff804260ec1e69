#!/usr/bin/env python3
"""Soaks of the whole game playing by itself (`blockpark sim`'s `autoplay`), on one SQLite store.

Kill soak (the default): runs `autoplay` again and again, each run killed with SIGKILL at a random
moment (inside a roulette or a rewarded video too), and checks the store after every kill:

- lost: nothing the run saw flushed ("flushed {store}" lines) is missing: the level, the shop's
  counts, the cars owned and the parking pictures never fall below the last flushed values;
- torn: what changed since the last look is a whole number of purchases and grants: each purchase
  brings its car (of its page) and its price, coins only come in fives, a car beyond the purchases
  comes with its reward level; coins never go negative.

Endurance (--endurance MINUTES): one run that plays for about that long, its resident memory
sampled every 30 s; it must end on its own with status 0 (under the sanitizers, with leak checks).

    scripts/soak-autoplay.py [--runs N] [--bin build/bin/blockpark] [--seed S] [--max-ms M]
    scripts/soak-autoplay.py --endurance 30 [--bin build-asan/bin/blockpark] [--game-seconds G]

Prints one line per problem and a summary line; exits 1 when any run lost or tore a value."""

import argparse
import json
import os
import random
import subprocess
import sys
import tempfile
import threading
import time

from soak_common import kill_after, read_back

PAGE_COSTS = ([100, 150, 200, 250, 300, 350, 400, 450, 500],
              [1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800])
STARTING_COINS = 100000
# One `autoplay` command advances at most 1,000,000 frames: a long run is several of them.
SECONDS_PER_COMMAND = 16000


def cars(store):
    """The cars owned beyond the starter, by page."""
    ids = set()
    for piece in str(store.get("UnlockedSkin", "")).split("|"):
        if piece.strip().lstrip("-").isdigit():
            ids.add(int(piece))
    return [len([i for i in ids if 2 <= i <= 9]), len([i for i in ids if 10 <= i <= 18])]


def spent(page, before, after):
    costs = PAGE_COSTS[page]
    return sum(costs[min(i, len(costs) - 1)] for i in range(max(before, 0), max(after, 0)))


def monotone(store):
    return {"LevelNum": int(store.get("LevelNum", 1)), "Page1BuyCount": int(store.get("Page1BuyCount", 0)),
            "Page2BuyCount": int(store.get("Page2BuyCount", 0)), "cars": sum(cars(store)),
            "CurrentParking": int(store.get("CurrentParking", 0))}


def sim(binary, store, script, timeout=120):
    run = subprocess.run([binary, "sim", "-", "--store", store], input=script, capture_output=True, text=True,
                         timeout=timeout)
    return run


def torn(before, after):
    """Why the change from one look at the store to the next is not whole purchases and grants."""
    c1 = [int(before.get("Page1BuyCount", 0)), int(after.get("Page1BuyCount", 0))]
    c2 = [int(before.get("Page2BuyCount", 0)), int(after.get("Page2BuyCount", 0))]
    cb, ca = cars(before), cars(after)
    coins = [int(before.get("Coins", 0)), int(after.get("Coins", 0))]
    if coins[1] < 0:
        return f"coins below zero: {coins[1]}"
    for page, (count, have, had) in enumerate(((c1, ca[0], cb[0]), (c2, ca[1], cb[1]))):
        if have - had < count[1] - count[0]:
            return f"page {page + 1}: {count[1] - count[0]} purchases but {have - had} new cars"
    granted = coins[1] - coins[0] + spent(0, *c1) + spent(1, *c2)
    if granted < 0 or granted % 5:
        return f"coins {coins[0]} -> {coins[1]} with purchases {c1} {c2}: {granted} granted"
    extra = sum(ca) - sum(cb) - (c1[1] - c1[0]) - (c2[1] - c2[0])
    if extra > 0 and after.get("LastSkinRewardLevel") == before.get("LastSkinRewardLevel"):
        return f"{extra} car(s) beyond the purchases without a reward level"
    return None


def run_once(binary, store, seed, seconds):
    """Plays until killed; answers the last flushed store, the last event line and the status."""
    seen = {"flushed": None, "event": None}

    def read(line):
        if line.startswith("flushed {"):
            seen["flushed"] = json.loads(line[len("flushed "):])
        elif line.startswith("autoplay: "):
            seen["event"] = line[len("autoplay: "):].strip()

    status = kill_after(binary, store, f"autoplay {SECONDS_PER_COMMAND} {seed}\n", seconds, read)
    return seen["flushed"], seen["event"], status


def new_epoch(binary, store):
    """Every car back in the shop and coins to buy them: the next runs have purchases to make."""
    script = (f"store-int Coins {STARTING_COINS}\nstore-str UnlockedSkin 1\nstore-int CurrentSkinId 1\n"
              "store-int Page1BuyCount 0\nstore-int Page2BuyCount 0\nflush\n")
    run = sim(binary, store, script)
    if run.returncode != 0:
        raise SystemExit(f"cannot reset the store: {run.stderr.strip()[:300]}")


def kill_soak(args):
    rng = random.Random(args.seed)
    problems = lost = torn_runs = 0
    killed = {"purchase": 0, "video": 0, "other": 0}
    levels = purchases = epochs = 0
    with tempfile.TemporaryDirectory(prefix="blockpark-autoplay-soak-") as folder:
        store = os.path.join(folder, "settings.db")
        new_epoch(args.bin, store)
        epochs = 1
        before, problem = read_back(args.bin, store)
        if problem:
            raise SystemExit(problem)
        highest = monotone(before)
        for run in range(1, args.runs + 1):
            flushed, event, status = run_once(args.bin, store, rng.randrange(1 << 31),
                                              rng.uniform(0, args.max_ms) / 1000)
            if event == "purchase":
                killed["purchase"] += 1
            elif event in ("video", "video watched"):
                killed["video"] += 1
            else:
                killed["other"] += 1
            after, problem = read_back(args.bin, store)
            if problem is None and flushed is not None:
                now, vouched = monotone(after), monotone(flushed)
                behind = [k for k in vouched if now[k] < vouched[k]]
                if behind:
                    lost += 1
                    problem = "lost: " + ", ".join(f"{k} {now[k]} < flushed {vouched[k]}" for k in behind)
            if problem is None:
                why = torn(before, after)
                if why:
                    torn_runs += 1
                    problem = "torn: " + why
            if problem:
                problems += 1
                print(f"run {run}: {problem}", flush=True)
                if after is None:
                    continue
            now = monotone(after)
            levels += max(0, now["LevelNum"] - highest["LevelNum"])
            purchases += (now["Page1BuyCount"] - int(before.get("Page1BuyCount", 0)) +
                          now["Page2BuyCount"] - int(before.get("Page2BuyCount", 0)))
            highest["LevelNum"] = max(highest["LevelNum"], now["LevelNum"])
            before = after
            if sum(cars(after)) >= 17 or int(after.get("Coins", 0)) < 2000:
                new_epoch(args.bin, store)
                epochs += 1
                before, _ = read_back(args.bin, store)
    print(f"autoplay soak: {args.runs} runs, {args.runs} kills ({killed['purchase']} in a roulette, "
          f"{killed['video']} in a rewarded video or its grant, {killed['other']} elsewhere), "
          f"{levels} levels passed, {purchases} purchases, {epochs} shop refills; "
          f"{lost} with a lost value, {torn_runs} torn, {problems} problems in all (seed {args.seed})")
    return 1 if problems else 0


def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def endurance(args):
    commands = max(1, round(args.game_seconds / SECONDS_PER_COMMAND))
    script = "".join(f"autoplay {SECONDS_PER_COMMAND} {args.seed + i}\n" for i in range(commands))
    with tempfile.TemporaryDirectory(prefix="blockpark-endurance-") as folder:
        store = os.path.join(folder, "settings.db")
        new_epoch(args.bin, store)
        log = open(os.path.join(folder, "err.txt"), "w+")
        child = subprocess.Popen([args.bin, "sim", "-", "--store", store], stdin=subprocess.PIPE,
                                 stdout=subprocess.PIPE, stderr=log, text=True)
        child.stdin.write(script)
        child.stdin.close()
        summaries = []
        reader = threading.Thread(
            target=lambda: summaries.extend(l.strip() for l in child.stdout if " levels, " in l))
        reader.start()
        start, samples = time.time(), []
        deadline = start + args.endurance * 60
        while child.poll() is None:
            samples.append((time.time() - start, rss_kb(child.pid)))
            print(f"endurance: {samples[-1][0] / 60:5.1f} min, rss {samples[-1][1]} KB", flush=True)
            if time.time() > deadline + 600:
                child.kill()
                print("endurance: still running 10 minutes past its time; killed", flush=True)
            time.sleep(30)
        reader.join()
        log.seek(0)
        errors = log.read()
        warm = [kb for t, kb in samples if kb and t >= 120]
        growth = (warm[-1] - warm[0]) if len(warm) >= 2 else None
        print(f"endurance: status {child.returncode} after {(time.time() - start) / 60:.1f} min; "
              f"{len(summaries)} autoplay commands: {'; '.join(summaries)}")
        print(f"endurance: resident memory after warm-up (2 min) {warm[0] if warm else '?'} KB -> "
              f"{warm[-1] if warm else '?'} KB (growth {growth} KB), peak {max(warm) if warm else '?'} KB")
        if "ERROR: " in errors or "runtime error" in errors:
            print(errors[-4000:])
        return 0 if child.returncode == 0 else 1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=1000)
    parser.add_argument("--bin", default=os.path.join(os.path.dirname(__file__), "..", "build", "bin", "blockpark"))
    parser.add_argument("--seed", type=int, default=int(time.time()))
    parser.add_argument("--max-ms", type=int, default=2000, help="latest moment of a kill after the start")
    parser.add_argument("--endurance", type=float, help="minutes of one run instead of the kill soak")
    parser.add_argument("--game-seconds", type=float, default=100000,
                        help="seconds of play of the endurance run (its length in minutes depends on the build)")
    args = parser.parse_args()
    return endurance(args) if args.endurance else kill_soak(args)


if __name__ == "__main__":
    sys.exit(main())
