#!/usr/bin/env python3
"""Kills `blockpark sim --store FILE` with SIGKILL at random moments while it plays and writes the
settings store, and checks the file after every kill:

- it opens as the game opens it, without being set aside or refused;
- no value is lost: the store holds at least the last step the run saw flushed ("flushed" printed);
- no value is torn: each step writes a number and then its text, so the file holds the step's text
  or the one before it, never another;
- neither the step nor the level number ever goes back.

    scripts/soak-store.py [--runs N] [--bin build/bin/blockpark] [--seed S] [--max-ms M]

Prints one line per problem and a summary line; exits 1 when any run lost or tore a value."""

import argparse
import os
import random
import signal
import sys
import tempfile
import time

from soak_common import kill_after, read_back

STEPS_PER_RUN = 400


def play(first_step, level):
    """A script that plays on, writing a numbered step (its number, then its text), the level
    rising every ten steps, a flush every fifth step, with frames of play between. Answers the
    script and, for each "flushed" line it will print, the step that line vouches for."""
    out, vouched = [], []
    for step in range(first_step, first_step + STEPS_PER_RUN):
        out.append(f"store-int SoakStep {step}")
        out.append(f"store-str SoakText {step}")
        if step % 10 == 0:
            level += 1
            out.append(f"level {level}")
        if step % 5 == 0:
            out.append("flush")
            vouched.append(step)
        out.append("frames 2")
    return "\n".join(out) + "\n", vouched, level


def run_once(binary, store, script, seconds):
    """Runs the script and kills it after `seconds`; answers how many "flushed" lines it printed
    before it died, and its status."""
    flushed = [0]

    def count(line):
        if line.strip() == "flushed":
            flushed[0] += 1

    status = kill_after(binary, store, script, seconds, count)
    return flushed[0], status


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=1000)
    parser.add_argument("--bin", default=os.path.join(os.path.dirname(__file__), "..", "build", "bin", "blockpark"))
    parser.add_argument("--seed", type=int, default=int(time.time()))
    parser.add_argument("--max-ms", type=int, default=300, help="latest moment of a kill after the start")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    problems = 0
    killed_mid_run = 0
    with tempfile.TemporaryDirectory(prefix="blockpark-soak-") as folder:
        store = os.path.join(folder, "settings.db")
        step, level = 1, 1
        seen_step, seen_level = 0, 0
        for run in range(1, args.runs + 1):
            script, vouched, level_after = play(step, level)
            flushed, status = run_once(args.bin, store, script, rng.uniform(0, args.max_ms) / 1000)
            killed_mid_run += status == -signal.SIGKILL and flushed < len(vouched)
            least = vouched[flushed - 1] if flushed else seen_step
            values, problem = read_back(args.bin, store)
            if problem is None:
                got_step = int(values.get("SoakStep", 0))
                got_text = values.get("SoakText", "0")
                got_level = int(values.get("LevelNum", 1))
                if got_step < least:
                    problem = f"lost: step {least} was flushed, the store holds step {got_step}"
                elif got_text not in (str(got_step), str(got_step - 1)):
                    problem = f"torn: step {got_step} with text {got_text!r}"
                elif got_step < seen_step:
                    problem = f"step went back from {seen_step} to {got_step}"
                elif got_level < seen_level:
                    problem = f"level went back from {seen_level} to {got_level}"
                seen_step, seen_level = max(seen_step, got_step), max(seen_level, got_level)
            if problem:
                problems += 1
                print(f"run {run}: {problem}", flush=True)
            # The next run goes on from what the file holds, with steps never used before.
            step = step + STEPS_PER_RUN
            level = max(level_after, seen_level)
        print(f"soak: {args.runs} runs, {killed_mid_run} killed while writing, {problems} with a lost, torn "
              f"or backward value; last step {seen_step}, level {seen_level} (seed {args.seed})")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
