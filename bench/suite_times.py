#!/usr/bin/env python3
"""Where the time of the README test command (tools/test.sh) goes, from
what a run leaves in its build tree:

    bench/suite_times.py [BUILD] [N]

- the build by target, from Ninja's log (BUILD/.ninja_log: each step's
  start and end, in milliseconds); the steps' wall times, which on a
  machine busy with other work are longer than their processor time;
- the tests by time, from ctest's log of its last run
  (BUILD/Testing/Temporary/LastTest.log: "N/M Testing: NAME", later
  "Test time = S sec"), with the sum per kind (e2e., web., class., unit
  tests).

BUILD defaults to build-test, N (the longest shown) to 15. Standard
library only."""
import collections
import sys
from pathlib import Path


def ninja_steps(log):
    """The last run of each output of a .ninja_log: {output: seconds}."""
    steps = {}
    for line in log.read_text().splitlines():
        if line.startswith('#'):
            continue
        fields = line.split('\t')
        if len(fields) < 4:
            continue
        start, end, output = int(fields[0]), int(fields[1]), fields[3]
        steps[output] = (end - start) / 1000
    return steps


def target_of(output):
    """The target an output of a CMake-made Ninja build belongs to."""
    parts = output.split('/')
    for part in parts:
        if part.endswith('.dir'):
            return part[:-len('.dir')]
    return parts[-1]


def test_times(last_test_log):
    """{test: seconds} of the run in ctest's LastTest.log."""
    times, name = {}, None
    for line in last_test_log.read_text(errors='replace').splitlines():
        if ' Testing: ' in line and line.split(' ', 1)[0].count('/') == 1:
            name = line.split(' Testing: ', 1)[1].strip()
        elif line.startswith('Test time =') and name is not None:
            times[name] = float(line.split('=', 1)[1].split()[0])
            name = None
    return times


def kind_of(test):
    prefix = test.split('.', 1)[0]
    return prefix if prefix in ('e2e', 'web', 'class', 'layers') else 'unit'


def show(title, totals, longest):
    print(title)
    for name, seconds in sorted(totals.items(), key=lambda x: -x[1])[:longest]:
        print(f'  {seconds:8.1f} s  {name}')


def main():
    build = Path(sys.argv[1] if len(sys.argv) > 1 else 'build-test')
    longest = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    log = build / '.ninja_log'
    if log.exists():
        steps = ninja_steps(log)
        by_target = collections.Counter()
        for output, seconds in steps.items():
            by_target[target_of(output)] += seconds
        print(f'build: {len(steps)} steps, {sum(steps.values()):.0f} s '
              'of wall time in all')
        show('build steps by target:', by_target, longest)
        show('longest build steps:', steps, longest)
    else:
        print(f'{log}: none (a tree made with another generator)')
    last = build / 'Testing' / 'Temporary' / 'LastTest.log'
    if last.exists():
        times = test_times(last)
        by_kind = collections.Counter()
        for test, seconds in times.items():
            by_kind[kind_of(test)] += seconds
        print(f'tests: {len(times)}, {sum(times.values()):.0f} s in all')
        show('tests by kind:', by_kind, longest)
        show('longest tests:', times, longest)
    else:
        print(f'{last}: none (no ctest run yet)')


if __name__ == '__main__':
    main()
