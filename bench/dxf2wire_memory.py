#!/usr/bin/env python3
"""Peak memory of dxf2wire on files made to make it grow: an ENTITIES
header followed by 2 GB of zero bytes, one LWPOLYLINE of 120 MB, and
600,000 different LINEs (more than an --all-entities model holds), each
converted in the default mode and with --all-entities.

    bench/dxf2wire_memory.py [--zeros-mb N] [--polyline-mb N] [--lines N]
                             [--keep DIR] PATH/TO/dxf2wire

Prints per file and mode the exit status, the wall time and the peak
resident memory of the converter (getrusage of the child). The target is
well under 100 MB whatever the file. Build it without sanitizers for the
figures (cmake -B build -DCMAKE_BUILD_TYPE=Release). Standard library only.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

MB = 1 << 20
HEADER = b'  0\nSECTION\n  2\nENTITIES\n'


def write_zeros(path, size_mb):
    chunk = bytes(MB)
    with open(path, 'wb') as out:
        out.write(HEADER)
        for _ in range(size_mb):
            out.write(chunk)


def write_polyline(path, size_mb):
    """One LWPOLYLINE whose vertices climb a staircase (every edge a new
    one), then ENDSEC."""
    with open(path, 'wb') as out:
        out.write(HEADER + b'  0\nLWPOLYLINE\n  8\n0\n 70\n0\n')
        written, i = 0, 0
        target = size_mb * MB
        while written < target:
            text = ''.join(f' 10\n{(i + k) * 0.5:.3f}\n 20\n{(i + k) % 97}.25\n'
                           for k in range(1000)).encode()
            out.write(text)
            written += len(text)
            i += 1000
        out.write(b'  0\nENDSEC\n  0\nEOF\n')


def write_lines(path, count):
    """count LINEs, every one a new edge: more than a model holds."""
    with open(path, 'w') as out:
        out.write(HEADER.decode())
        for i in range(count):
            out.write(f'  0\nLINE\n  8\n0\n 10\n{i}\n 20\n{i % 1000}\n 30\n0\n'
                      f' 11\n{i + 1}\n 21\n{i % 999}\n 31\n1\n')
        out.write('  0\nENDSEC\n  0\nEOF\n')


def measure(tool, path, options, cwd):
    """Runs the converter in a child interpreter of its own, so that the
    peak of one run is not hidden by an earlier, larger one."""
    code = ('import resource, subprocess, sys, time\n'
            'start = time.monotonic()\n'
            'p = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, '
            'stderr=subprocess.PIPE)\n'
            'print(p.returncode, time.monotonic() - start, '
            'resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n'
            'sys.stderr.write(p.stderr.decode("utf-8", "replace"))\n')
    proc = subprocess.run([sys.executable, '-c', code, tool, *options,
                           str(path), 'OUT'], cwd=cwd, capture_output=True)
    status, seconds, kb = proc.stdout.decode().split()
    return int(status), float(seconds), int(kb) / 1024, \
        proc.stderr.decode().strip()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('dxf2wire')
    parser.add_argument('--zeros-mb', type=int, default=2048)
    parser.add_argument('--polyline-mb', type=int, default=120)
    parser.add_argument('--lines', type=int, default=600000)
    parser.add_argument('--keep', help='keep the generated files here')
    args = parser.parse_args()
    tool = os.path.abspath(args.dxf2wire)
    work = Path(args.keep or tempfile.mkdtemp(prefix='wv-dxf-memory-'))
    work.mkdir(parents=True, exist_ok=True)
    try:
        files = [(f'{args.zeros_mb} MB of zeros', work / 'zeros.dxf',
                  lambda p: write_zeros(p, args.zeros_mb)),
                 (f'LWPOLYLINE of {args.polyline_mb} MB', work / 'poly.dxf',
                  lambda p: write_polyline(p, args.polyline_mb)),
                 (f'{args.lines} LINEs', work / 'lines.dxf',
                  lambda p: write_lines(p, args.lines))]
        print(f'{"input":<24} {"mode":<15} {"status":>6} {"seconds":>8} '
              f'{"peak MB":>8}')
        for label, path, make in files:
            if not path.exists():
                make(path)
            for options in ([], ['--all-entities']):
                status, seconds, peak, err = measure(
                    tool, path, ['--quiet', *options], work)
                mode = options[0] if options else 'default'
                print(f'{label:<24} {mode:<15} {status:>6} {seconds:>8.1f} '
                      f'{peak:>8.1f}   {err[:70]}')
                out = work / 'OUT'
                if out.exists():
                    out.unlink()
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
