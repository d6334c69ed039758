#!/usr/bin/env python3
"""The long soak of random key presses: drives the real `wireview
--headless` with at least KEYS random keys, split over SEEDS fixed seeds
(seed, seed + 1, ...) in runs of about KEYS_PER_RUN keys each, a dump after
every key, and checks the rules of tests/e2e/soak.py on every dump. Each
seed has its own scratch directory; dumps are deleted as the runs go.

    tests/soak/run_soak.py --wireview build/wireview --keys 100000

Prints the figures (keys driven, runs, rule failures, what the keys
reached) and the failures; exits 1 when there is any. Standard library
only.
"""
import argparse
import os
import sys
import time
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / 'e2e'))

import soak  # noqa: E402


def one_seed(job):
    seed, keys, keys_per_run, binary = job
    return seed, soak.soak(seed, keys, keys_per_run=keys_per_run,
                           binary=binary)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--wireview', default=os.environ.get(
        'WIREVIEW', str(soak.ROOT / 'build' / 'wireview')))
    parser.add_argument('--seed', type=int, default=1000,
                        help='first seed (default 1000)')
    parser.add_argument('--seeds', type=int, default=20,
                        help='number of seeds (default 20)')
    parser.add_argument('--keys', type=int, default=100000,
                        help='keys in total (default 100000)')
    parser.add_argument('--keys-per-run', type=int, default=500,
                        help='keys of one run of wireview (default 500)')
    parser.add_argument('--jobs', type=int, default=4,
                        help='seeds driven at once (default 4)')
    args = parser.parse_args()

    # The seeds run in scratch directories: the program is named from here.
    binary = soak.absolute_program(args.wireview)
    if not os.access(binary, os.X_OK):
        parser.error(f'no program to run at {args.wireview}')
    per_seed = -(-args.keys // args.seeds)
    jobs = [(args.seed + i, per_seed, args.keys_per_run, binary)
            for i in range(args.seeds)]
    total = soak.Figures()
    started = time.monotonic()
    with ProcessPoolExecutor(max_workers=args.jobs) as pool:
        for seed, figures in pool.map(one_seed, jobs):
            total.add(figures)
            print(f'seed {seed}: {figures.keys} keys, {figures.runs} runs, '
                  f'{len(figures.failures)} failures', flush=True)
    print()
    print(f'keys driven:        {total.keys}')
    print(f'runs:               {total.runs}')
    print(f'invariant failures: {len(total.failures)}')
    print(f'time:               {time.monotonic() - started:.0f} s')
    print('reached:            ' + ', '.join(
        f'{k} {v}' for k, v in sorted(total.seen.items())))
    for failure in total.failures[:200]:
        print('FAIL', failure)
    return 1 if total.failures else 0


if __name__ == '__main__':
    sys.exit(main())
