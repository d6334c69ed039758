"""The long-soak command runs as README writes it: from the top of the
tree, with the program named by a path relative to there, although every
seed runs in a scratch directory of its own."""
import os
import subprocess
import sys
import unittest

from wvtest import ROOT, WIREVIEW

RUN_SOAK = ROOT / 'tests' / 'soak' / 'run_soak.py'


def run_soak(wireview, *more):
    return subprocess.run(
        [sys.executable, str(RUN_SOAK), '--wireview', wireview, *more],
        cwd=ROOT, capture_output=True, text=True, timeout=600)


class SoakCommand(unittest.TestCase):
    def test_relative_program_path_is_found_from_the_scratch_directories(self):
        relative = os.path.relpath(WIREVIEW, ROOT)
        self.assertFalse(os.path.isabs(relative))
        r = run_soak(relative, '--keys', '40', '--seeds', '2',
                     '--keys-per-run', '20', '--jobs', '2')
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        driven = [line for line in r.stdout.splitlines()
                  if line.startswith('keys driven:')]
        self.assertEqual(len(driven), 1, r.stdout)
        self.assertGreaterEqual(int(driven[0].split()[-1]), 40)
        self.assertIn('invariant failures: 0', r.stdout)

    def test_missing_program_is_reported_not_soaked(self):
        r = run_soak('no-such-dir/wireview', '--keys', '10', '--seeds', '1')
        self.assertEqual(r.returncode, 2)
        self.assertIn('no-such-dir/wireview', r.stderr)
        self.assertNotIn('keys driven', r.stdout)


if __name__ == '__main__':
    unittest.main()
