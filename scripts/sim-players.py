#!/usr/bin/env python3
"""Makes a folder of simulated players for `blockpark report`: each player is one run of
`blockpark sim --store DIR/player-NNNN/settings.db` on a script drawn at random, so their
`events.db` holds what the real game reports of that play.

A player plays on from level 1 and stops at some level, more likely at a level whose shortest win
takes more taps. On each level they may tap buttons at random first (and lose, then restart from
the fail screen), ask for a hint, reset, skip the level behind a video, and then play a shortest
win (from `blockpark solve`) and go on past the success screen and its interstitial.

    scripts/sim-players.py --out DIR [--players N] [--seed S] [--jobs J] [--bin build/bin/blockpark]

Prints one line per player that could not be made and a summary line."""

import argparse
import json
import os
import random
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

LAYOUTS = 115
MAX_LEVEL = 40


def solutions(binary, assets):
    """The button cells of a shortest win of each of the first MAX_LEVEL layouts."""
    out = []
    for layout in range(min(MAX_LEVEL, LAYOUTS)):
        path = os.path.join(assets, 'StageData2', f'Standard_{layout}.json')
        r = subprocess.run([binary, 'solve', path], capture_output=True, text=True)
        cells = json.loads(r.stdout)['solution'] if r.returncode == 0 else []
        buttons = [b['Position'] for b in json.load(open(path))['ButtonData']]
        out.append((cells, [(p[0], p[2]) for p in buttons]))
    return out


def script(rng, levels):
    """One player's script: play on until they stop."""
    lines = ['frames 5']
    for level, (win, buttons) in enumerate(levels, start=1):
        # Harder levels (more taps to win) lose more players.
        if rng.random() < 0.02 + 0.012 * len(win):
            lines.append('wait %.1f' % rng.uniform(2, 20))  # plays a little, then quits
            break
        if rng.random() < 0.5:
            for _ in range(rng.randint(1, 4)):
                x, z = rng.choice(buttons)
                lines += [f'tap {x} {z}', 'idle']
            lines += ['wait 3', 'click RestartButton', 'wait 1', 'ad close', 'frames 2']
        if level >= 4 and rng.random() < 0.15:
            lines += ['click HintButton', 'wait 6', 'ad close', 'frames 30']
        if level >= 4 and rng.random() < 0.05:
            lines += ['click SkipButton', 'wait 6', 'frames 5']
        if rng.random() < 0.3:
            lines += ['click ResetButton', 'wait 2.1', 'ad close', 'frames 30']
        lines.append('wait %.1f' % rng.uniform(0.5, 8))  # thinking
        for x, z in win:
            lines += [f'tap {x} {z}', 'idle']
        lines += ['wait 3', 'click NextButton', 'wait 2.2', 'ad close', 'frames 5',
                  # a reward offer between the levels: the car's cancel, the others' way on
                  'click BtnCancel', 'click ContinueButton', 'wait 2.2', 'ad close', 'frames 5']
    return '\n'.join(lines) + '\n'


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    p.add_argument('--out', required=True)
    p.add_argument('--players', type=int, default=1000)
    p.add_argument('--seed', type=int, default=1)
    p.add_argument('--jobs', type=int, default=4)
    p.add_argument('--bin', default=os.path.join(here, '..', 'build', 'bin', 'blockpark'))
    p.add_argument('--assets', default=os.path.join(here, '..', 'assets'))
    a = p.parse_args()
    levels = solutions(a.bin, a.assets)

    def make(i):
        folder = os.path.join(a.out, f'player-{i:05d}')
        os.makedirs(folder, exist_ok=True)
        text = script(random.Random(a.seed * 1_000_003 + i), levels)
        r = subprocess.run([a.bin, 'sim', '--store', os.path.join(folder, 'settings.db')], input=text,
                           capture_output=True, text=True)
        return None if r.returncode == 0 else f'{folder}: sim stopped with {r.returncode}: {r.stderr.strip()}'

    with ThreadPoolExecutor(a.jobs) as pool:
        problems = [m for m in pool.map(make, range(a.players)) if m]
    for m in problems:
        print(m)
    print(f'{a.players - len(problems)} of {a.players} players made in {a.out}')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
