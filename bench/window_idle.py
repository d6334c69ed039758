#!/usr/bin/env python3
"""Processor time and presents of the real window while nothing happens,
and during a spin: wireview starts under Xvfb, the view is turned off the
standard angles (one cursor-key step), and the share of one core it takes
is measured over a stretch of time in each screen, with the presents per
second and the new frames among them (presents that carry a texture
update; counted by bench/present_counter.c, loaded in front of SDL2).

    bench/window_idle.py [--seconds S] [--screen WxH] [--option=--scale=fit]
                         [--anchor PATH/TO/other-wireview] [--rounds N]
                         PATH/TO/wireview

Reports, for S seconds each (20 by default): idle at the isometric start
view, idle after one Left (a view no label belongs to), a spin (SPACE,
stopped with ESC afterwards), idle after the spin, idle in the load screen
(f9) and in the save screen (f10). With --anchor, the other build runs the
same phases in turn with this one (N rounds each, interleaved), and the
spin's processor share is given as a ratio to the anchor's. Build without
sanitizers for the figures (cmake -B build -DCMAKE_BUILD_TYPE=Release).
Debian packages xvfb, xdotool, gcc.
"""
import argparse
import os
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from xvfb_session import Xvfb, cpu_seconds, need_tools  # noqa: E402

COUNTER_SOURCE = Path(__file__).resolve().parent / 'present_counter.c'


def build_counter(workdir):
    library = workdir / 'present_counter.so'
    subprocess.run(['cc', '-shared', '-fPIC', '-O2', '-o', str(library),
                    str(COUNTER_SOURCE), '-ldl'], check=True)
    return library


class Counts:
    """The counters the preloaded library keeps in a shared file."""

    def __init__(self, path):
        self.path = path
        path.write_bytes(b'\0' * 32)

    def read(self):
        return struct.unpack('<QQ', self.path.read_bytes()[:16])


def measure(proc, counts, seconds):
    start_cpu, start = cpu_seconds(proc.pid), time.monotonic()
    presents0, frames0 = counts.read()
    time.sleep(seconds)
    presents1, frames1 = counts.read()
    elapsed = time.monotonic() - start
    return (100 * (cpu_seconds(proc.pid) - start_cpu) / elapsed,
            (presents1 - presents0) / elapsed, (frames1 - frames0) / elapsed)


def run_phases(x, wireview, options, library, workdir, seconds):
    """{phase: (cpu %, presents/s, new frames/s)} of one run."""
    counts = Counts(workdir / 'counts')
    env = dict(x.env, LD_PRELOAD=str(library),
               WV_PRESENT_COUNTS=str(counts.path))
    proc = subprocess.Popen([str(Path(wireview).resolve()), '--mute',
                             *options],
                            cwd=workdir, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    results = {}
    try:
        window = x.find_window()
        x.xdotool('windowfocus', '--sync', window)
        x.settle(pid=proc.pid)

        def phase(name, *keys, settle=True):
            x.key(*keys)
            if settle:
                x.settle(pid=proc.pid)
            results[name] = measure(proc, counts, seconds)

        phase('idle, isometric start view')
        phase('idle, view turned off the standard ones', 'Left')
        phase('spin (SPACE)', 'space', settle=False)
        phase('idle after the spin (ESC)', 'Escape')
        phase('idle in the load screen (f9)', 'F9')
        x.key('Escape')
        x.settle(pid=proc.pid)
        phase('idle in the save screen (f10)', 'F10')
    finally:
        proc.kill()
        proc.wait()
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('wireview')
    parser.add_argument('--anchor', help='another wireview to compare with')
    parser.add_argument('--rounds', type=int, default=1)
    parser.add_argument('--seconds', type=float, default=20)
    parser.add_argument('--screen', default='1400x900')
    parser.add_argument('--option', action='append', default=[],
                        help='a host option for wireview (repeatable)')
    args = parser.parse_args()
    need_tools()
    workdir = Path(tempfile.mkdtemp(prefix='wv-bench-idle-'))
    # A model for the load screen to list.
    (workdir / 'cube').write_bytes(b'')
    library = build_counter(workdir)
    x = Xvfb(*(int(v) for v in args.screen.split('x')))
    builds = [('this', args.wireview)]
    if args.anchor:
        builds.append(('anchor', args.anchor))
    runs = {label: [] for label, _ in builds}
    try:
        for round_ in range(args.rounds):
            for label, path in builds:
                results = run_phases(x, path, args.option, library, workdir,
                                     args.seconds)
                runs[label].append(results)
                print(f'-- {label} ({path}), round {round_ + 1}, load '
                      f'{os.getloadavg()[0]:.2f}', flush=True)
                for name, (share, presents, frames) in results.items():
                    print(f'{name:<44} {share:6.2f} % of a core, '
                          f'{presents:6.2f} presents/s, {frames:6.2f} new '
                          'frames/s', flush=True)
    finally:
        x.close()
    for label, _ in builds:
        worst = max(share for results in runs[label]
                    for name, (share, _, _) in results.items()
                    if not name.startswith('spin'))
        print(f'{label}: worst idle: {worst:.2f} % of a core')
    if args.anchor:
        def spin(label):
            shares = [r['spin (SPACE)'][0] for r in runs[label]]
            return sum(shares) / len(shares)
        print(f'spin: {spin("this"):.2f} % against the anchor\'s '
              f'{spin("anchor"):.2f} % ({spin("this") / spin("anchor"):.3f}x)')


if __name__ == '__main__':
    main()
