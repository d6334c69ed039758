#!/usr/bin/env python3
"""Memory per unique edge of the set that keeps each edge of an
--all-entities conversion once: the peak resident memory of dxf2wire
--all-entities on N LINEs of different edges, less that on N LINEs that
repeat the same 1000 edges (everything else the conversion holds is the
same in both), divided by the number of edges the set then holds (the
model takes at most 500,000: the report's segment count).

    bench/dxf2wire_dedup_memory.py [--lines N] [--keep DIR] PATH/TO/dxf2wire

Build it without sanitizers (cmake -B build -DCMAKE_BUILD_TYPE=Release).
Standard library only; the drawings come from bench/dxf2wire_bench.py's
generator.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from dxf2wire_bench import run_once, write_drawing  # noqa: E402

REPEATED = 1000


def write_repeated(path, count):
    """count LINEs that are REPEATED different edges over and over."""
    unique = path.with_suffix('.unique')
    write_drawing(unique, REPEATED)
    with open(unique, newline='') as f:
        text = f.read()
    unique.unlink()
    start = text.index('  0\r\nLINE')
    end = text.rindex('  0\r\nENDSEC')
    body = text[start:end]
    with open(path, 'w', newline='') as out:
        out.write(text[:start])
        for _ in range(count // REPEATED):
            out.write(body)
        out.write(text[end:])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('dxf2wire')
    parser.add_argument('--lines', type=int, default=5_000_000)
    parser.add_argument('--keep', help='directory for the drawings (reused)')
    args = parser.parse_args()
    work = Path(args.keep or tempfile.mkdtemp(prefix='dxf2wire-dedup-'))
    work.mkdir(parents=True, exist_ok=True)
    different = work / f'different{args.lines}.dxf'
    repeated = work / f'repeated{args.lines}.dxf'
    try:
        if not different.exists():
            write_drawing(different, args.lines)
        if not repeated.exists():
            write_repeated(repeated, args.lines)
        peaks = {}
        for name, source in (('different', different),
                             ('repeated', repeated)):
            command = [args.dxf2wire, '--all-entities', '--quiet',
                       str(source), str(work / 'MODEL')]
            _, peaks[name] = run_once(command, work)
        report = subprocess.run(command[:-2] + [str(different),
                                                str(work / 'MODEL')],
                                capture_output=True, text=True).stdout
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    written = re.search(r'Segments in the model: (\d+)', report)
    edges = int(written.group(1)) if written else min(args.lines, 500000)
    extra = (peaks['different'] - peaks['repeated']) * 1024
    print(f'LINE entities          {args.lines}')
    print(f'edges in the set       {edges}')
    print(f'peak, different edges  {peaks["different"] / 1024:.1f} MiB')
    print(f'peak, repeated edges   {peaks["repeated"] / 1024:.1f} MiB')
    print(f'bytes per unique edge  {extra / edges:.1f}')


if __name__ == '__main__':
    main()
