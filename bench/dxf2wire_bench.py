#!/usr/bin/env python3
"""Speed and memory of dxf2wire on a generated drawing of 1,000,000 LINE
entities (the per-segment echo goes to /dev/null).

    bench/dxf2wire_bench.py [--lines N] [--keep DIR] [--long-digits F]
                            [--reader PATH] [--cpus LIST] PATH/TO/dxf2wire

Prints the input size, the wall time of the whole conversion, the
throughput in MB/s of DXF read (1 MB = 10^6 bytes) and the peak resident
memory of the converter. With --reader (bench/from_chars_reader of a
-DWIREVIEW_BENCH=ON build), the runs of --any-version and --all-entities
and of that bare std::from_chars reader of the same file are taken in
turn; the wall time of each against the reader's is shown, and the CPU
time (user and system, best of the runs) against the reader's, which a
loaded machine disturbs less. --long-digits F writes the fraction F of
the coordinates with 17 digits, as CAD programs write doubles (real
drawings: about 0.35; 1 gives the full-precision file). --cpus LIST runs
every program, the reader included, under taskset -c LIST (one core:
--cpus 5). Build it without sanitizers for the figures (cmake -B build
-DCMAKE_BUILD_TYPE=Release). Standard library only.
"""
import argparse
import os
import random
import shutil
import sys
import tempfile
import time
from pathlib import Path


def write_drawing(path, count, seed=1, long_digits=0.0):
    """An R12-style DXF: a header with 2D points, `count` LINEs with
    coordinates of up to six decimals (the fraction long_digits with 17
    significant digits), CR LF line ends."""
    rnd = random.Random(seed)

    def coordinate():
        v = rnd.uniform(-500, 500)
        if long_digits and rnd.random() < long_digits:
            return f'{v:.17g}'
        return f'{v:.6f}'
    with open(path, 'w', newline='\r\n') as out:
        out.write('  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n'
                  '  9\n$LIMMIN\n 10\n0.0\n 20\n0.0\n'
                  '  9\n$LIMMAX\n 10\n420.0\n 20\n297.0\n'
                  '  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n')
        chunk = []
        for i in range(count):
            v = [coordinate() for _ in range(6)]
            chunk.append(f'  0\nLINE\n  8\nLAYER{i % 8}\n'
                         f' 10\n{v[0]}\n 20\n{v[1]}\n 30\n{v[2]}\n'
                         f' 11\n{v[3]}\n 21\n{v[4]}\n 31\n{v[5]}\n')
            if len(chunk) == 10000:
                out.write(''.join(chunk))
                chunk = []
        out.write(''.join(chunk))
        out.write('  0\nENDSEC\n  0\nEOF\n')


def run_once(command, work):
    """Wall time and peak resident memory (KiB) of one run of command,
    its output to /dev/null."""
    elapsed, peak, _ = run_measured(command, work)
    return elapsed, peak


def run_measured(command, work):
    """Wall time, peak resident memory (KiB) and CPU time (user + system,
    of the process and its threads) of one run of command."""
    # GNU time reports the converter's own peak memory; without it the
    # figure from wait4 also counts this Python process (the child shares
    # its pages until exec), so it is only an upper bound.
    gnu_time = Path('/usr/bin/time')
    if gnu_time.exists():
        command = [str(gnu_time), '-f', 'peak %M'] + command
    null = os.open(os.devnull, os.O_WRONLY)
    errors = os.open(work / 'stderr.txt',
                     os.O_WRONLY | os.O_CREAT | os.O_TRUNC)
    start = time.perf_counter()
    pid = os.posix_spawn(command[0], command, os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, null, 1),
                                       (os.POSIX_SPAWN_DUP2, errors, 2)])
    _, status, usage = os.wait4(pid, 0)
    elapsed = time.perf_counter() - start
    os.close(null)
    os.close(errors)
    report = (work / 'stderr.txt').read_text()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f'{command} failed: ' + report)
    peaks = [int(l.split()[1]) for l in report.splitlines()
             if l.startswith('peak ')]
    cpu = usage.ru_utime + usage.ru_stime
    return elapsed, peaks[-1] if peaks else usage.ru_maxrss, cpu


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('dxf2wire')
    parser.add_argument('--lines', type=int, default=1_000_000)
    parser.add_argument('--keep', help='directory for the drawing (reused)')
    parser.add_argument('--runs', type=int, default=5)
    parser.add_argument('--long-digits', type=float, default=0.0)
    parser.add_argument('--reader', help='bench/from_chars_reader')
    parser.add_argument('--cpus', help='taskset -c LIST for every run')
    args = parser.parse_args()

    work = Path(args.keep or tempfile.mkdtemp(prefix='dxf2wire-bench-'))
    work.mkdir(parents=True, exist_ok=True)
    suffix = f'-long{args.long_digits:g}' if args.long_digits else ''
    source = work / f'lines{args.lines}{suffix}.dxf'
    if not source.exists():
        print(f'writing {source} ...', file=sys.stderr)
        write_drawing(source, args.lines, long_digits=args.long_digits)
    size = source.stat().st_size
    model = str(work / 'MODEL')
    commands = {'': [args.dxf2wire, str(source), model]}
    if args.reader:
        commands = {
            '': commands[''],
            '--any-version': [args.dxf2wire, '--any-version', str(source),
                              model],
            '--all-entities': [args.dxf2wire, '--all-entities', '--quiet',
                               str(source), model],
            'from_chars reader': [args.reader, str(source)],
        }
    if args.cpus:
        taskset = shutil.which('taskset') or sys.exit('taskset is missing')
        commands = {name: [taskset, '-c', args.cpus] + command
                    for name, command in commands.items()}
    best = {}
    peak = {}
    cpu = {}
    try:
        # The programs in turn, so that a change of the machine's load
        # falls on all of them.
        for _ in range(args.runs):
            for name, command in commands.items():
                elapsed, peak_kib, cpu_s = run_measured(command, work)
                best[name] = min(best.get(name, elapsed), elapsed)
                cpu[name] = min(cpu.get(name, cpu_s), cpu_s)
                peak[name] = max(peak.get(name, 0), peak_kib)
            if _ == 0:
                model_size = (work / 'MODEL').stat().st_size
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    print(f'LINE entities      {args.lines}')
    print(f'DXF size           {size / 1e6:.1f} MB')
    print(f'model file size    {model_size / 1e6:.1f} MB')
    print(f'best of {args.runs} runs      {best[""]:.3f} s')
    print(f'throughput         {size / 1e6 / best[""]:.0f} MB/s')
    print(f'peak memory        {peak[""] / 1024:.1f} MiB')
    if args.reader:
        reader = best['from_chars reader']
        print(f'machine load       {os.getloadavg()[0]:.2f} '
              f'(1-minute average, {os.cpu_count()} processors)')
        print(f'CPUs of the runs   {args.cpus or "all"}')
        for name in commands:
            print(f'{name or "(classic)":18} {best[name]:.3f} s  '
                  f'{size / 1e6 / best[name]:5.0f} MB/s  '
                  f'{best[name] / reader:.2f} x reader  '
                  f'CPU {cpu[name]:.3f} s '
                  f'{cpu[name] / cpu["from_chars reader"]:.2f} x  '
                  f'peak {peak[name] / 1024:.1f} MiB')


if __name__ == '__main__':
    main()
