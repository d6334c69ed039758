#!/usr/bin/env python3
"""Processor time of the real window while nothing happens, and during a
spin: wireview starts under Xvfb, the view is turned off the standard
angles (one cursor-key step), and the share of one core it takes is
measured over a stretch of idle time in each screen.

    bench/window_idle.py [--seconds S] [--screen WxH] [--option=--scale=fit]
                         PATH/TO/wireview

Reports, for S seconds each (20 by default): idle at the isometric start
view, idle after one Left (a view no label belongs to), a spin (SPACE,
stopped with ESC afterwards), idle after the spin, idle in the load screen
(f9) and in the save screen (f10). Build without sanitizers for the figures
(cmake -B build -DCMAKE_BUILD_TYPE=Release). Debian packages xvfb, xdotool.
"""
import argparse
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from xvfb_session import Xvfb, cpu_seconds, need_tools  # noqa: E402


def measure(proc, seconds):
    start_cpu, start = cpu_seconds(proc.pid), time.monotonic()
    time.sleep(seconds)
    return 100 * (cpu_seconds(proc.pid) - start_cpu) / (time.monotonic() - start)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('wireview')
    parser.add_argument('--seconds', type=float, default=20)
    parser.add_argument('--screen', default='1400x900')
    parser.add_argument('--option', action='append', default=[],
                        help='a host option for wireview (repeatable)')
    args = parser.parse_args()
    need_tools()
    x = Xvfb(*(int(v) for v in args.screen.split('x')))
    workdir = Path(tempfile.mkdtemp(prefix='wv-bench-idle-'))
    # A model for the load screen to list.
    (workdir / 'cube').write_bytes(b'')
    proc = subprocess.Popen([str(Path(args.wireview).resolve()), '--mute',
                             *args.option],
                            cwd=workdir, env=x.env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    results = []
    try:
        window = x.find_window()
        x.xdotool('windowfocus', '--sync', window)
        x.settle()

        def phase(name, *keys, settle=True):
            x.key(*keys)
            if settle:
                x.settle()
            share = measure(proc, args.seconds)
            results.append((name, share))
            print(f'{name:<44} {share:6.2f} % of a core', flush=True)

        phase('idle, isometric start view')
        phase('idle, view turned off the standard ones', 'Left')
        phase('spin (SPACE)', 'space', settle=False)
        phase('idle after the spin (ESC)', 'Escape')
        phase('idle in the load screen (f9)', 'F9')
        x.key('Escape')
        x.settle()
        phase('idle in the save screen (f10)', 'F10')
    finally:
        proc.kill()
        proc.wait()
        x.close()
    worst = max(share for name, share in results if not name.startswith('spin'))
    print(f'worst idle: {worst:.2f} % of a core')


if __name__ == '__main__':
    main()
