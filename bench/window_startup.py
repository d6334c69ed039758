#!/usr/bin/env python3
"""Start-up of the real window: the time from exec to the first frame
(the first present that carries the picture), against the same for a
minimal SDL2 program (bench/minimal_sdl_window.c: a window of the same
size, the software renderer, one texture, one present), both under one
Xvfb server, in turn, several runs each. The times come from
bench/present_counter.c loaded in front of SDL2.

    bench/window_startup.py [--runs N] PATH/TO/wireview

Prints the median and the best of each and the ratio of the medians.
Build wireview without sanitizers for the figures. Debian packages xvfb,
xdotool, gcc, libsdl2-dev.
"""
import argparse
import os
import statistics
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from window_idle import build_counter  # noqa: E402
from xvfb_session import Xvfb, need_tools  # noqa: E402

HERE = Path(__file__).resolve().parent


def build_minimal(workdir):
    program = workdir / 'minimal_sdl_window'
    flags = subprocess.run(['pkg-config', '--cflags', '--libs', 'sdl2'],
                           check=True, capture_output=True, text=True).stdout
    subprocess.run(['cc', '-O2', '-o', str(program),
                    str(HERE / 'minimal_sdl_window.c'), *flags.split()],
                   check=True)
    return program


def first_frame_ms(x, command, library, workdir, new_frame):
    """Milliseconds from exec to the first frame of one run."""
    counts = workdir / 'counts'
    counts.write_bytes(b'\0' * 32)
    env = dict(x.env, LD_PRELOAD=str(library), WV_PRESENT_COUNTS=str(counts))
    start = time.monotonic_ns()
    proc = subprocess.Popen(command, cwd=workdir, env=env,
                            stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            values = struct.unpack('<QQQQ', counts.read_bytes()[:32])
            shown = values[3] if new_frame else values[2]
            if shown:
                return (shown - start) / 1e6
            time.sleep(0.005)
        raise SystemExit(f'{command[0]}: no frame within 30 s')
    finally:
        proc.kill()
        proc.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('wireview')
    parser.add_argument('--runs', type=int, default=20)
    args = parser.parse_args()
    need_tools()
    workdir = Path(tempfile.mkdtemp(prefix='wv-bench-startup-'))
    library = build_counter(workdir)
    minimal = build_minimal(workdir)
    x = Xvfb(1400, 900)
    times = {'wireview': [], 'minimal SDL2 window': []}
    try:
        for _ in range(args.runs):
            times['wireview'].append(first_frame_ms(
                x, [str(Path(args.wireview).resolve()), '--mute'], library,
                workdir, new_frame=True))
            times['minimal SDL2 window'].append(first_frame_ms(
                x, [str(minimal)], library, workdir, new_frame=False))
    finally:
        x.close()
    print(f'load {os.getloadavg()[0]:.2f} (1-minute average, '
          f'{os.cpu_count()} processors), {args.runs} runs each')
    for name, values in times.items():
        print(f'{name:<22} median {statistics.median(values):6.1f} ms, '
              f'best {min(values):6.1f} ms')
    ratio = (statistics.median(times['wireview']) /
             statistics.median(times['minimal SDL2 window']))
    print(f'exec to first frame: {ratio:.2f} x the minimal window')


if __name__ == '__main__':
    main()
