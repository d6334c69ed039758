"""A short soak of random key presses (fixed seeds): every dump keeps the
rules of the program's state, no run-time error but the disk faults the
script sets, no file left half-written or behind. The long soak is
tests/soak/run_soak.py."""
import copy
import unittest

from soak import Key, RunChecker, soak
from wvtest import WireviewTest


class ShortSoak(unittest.TestCase):
    def test_random_keys_keep_every_rule(self):
        seen = set()
        # Seeds whose keys between them reach every part checked below.
        for seed in (4, 6, 8):
            with self.subTest(seed=seed):
                figures = soak(seed, 300, keys_per_run=150)
                self.assertEqual(figures.failures, [])
                self.assertGreaterEqual(figures.keys, 300)
                seen |= {k for k, v in figures.seen.items() if v}
        # The keys reached the editor, arcs, the file screens and the disk.
        for what in ('main screen', 'editor on', 'arc with two legs',
                     'save screen', 'file list', 'files saved',
                     'files deleted', 'restarts', 'spinning',
                     'third-angle display', 'model of 990 segments or more'):
            self.assertIn(what, seen)


class RulesCatchBrokenStates(WireviewTest):
    """The soak's rules are not vacuous: a real state passes them, and the
    same state with one thing broken fails them."""

    def test_each_broken_state_is_caught(self):
        r = self.run_wv(['F8', 'dump before', 'X', 'R', 'X', 'X', 'dump arc'])
        before, arc = r.state('before'), r.state('arc')
        screen = r.screen('arc')

        def broken(**changes):
            s = copy.deepcopy(arc)
            for name, value in changes.items():
                if name == 'end':
                    s['markers'][5] = value
                else:
                    s[name] = value
            return s

        tune = arc['tones'][:11]
        # name: (state, key, faults set, what the rules must report)
        cases = {
            'nothing broken': (arc, 'X', set(), None),
            'zoom past the limit': (broken(zoom=11.5), 'F1', set(), 'zoom'),
            'angle off the steps': (broken(yaw=47), 'LEFT', set(), 'yaw'),
            'end point off the legs': (broken(end=[60, 20, 0]), 'X', set(),
                                       'not start'),
            'cursor outside the cube': (
                broken(end=[120, 0, 0], first_leg=120), 'X', set(),
                'outside the work cube'),
            'leg without an axis': (broken(first_axis=0), 'X', set(),
                                    'first axis'),
            'model changed by an axis key': (
                broken(segment_count=0, points=[[0, 0, 0]]), 'X', set(),
                'model changed'),
            'restart without a fault': (
                broken(tones=arc['tones'] + tune, error_code=53), 'X', set(),
                'run-time error 53'),
            'restart with the disk out': (
                broken(tones=arc['tones'] + tune, error_code=71), 'X',
                {'out'}, None),
        }
        for name, (state, key, faults, report) in cases.items():
            checker = RunChecker(before['tones'][:11])
            checker.check(0, Key('F8'), set(), before, r.screen('before'))
            checker.tones_seen = len(arc['tones'])
            checker.check(1, Key(key), faults, state, screen)
            if report is None:
                self.assertEqual(checker.failures, [], name)
            else:
                self.assertTrue(any(report in f for f in checker.failures),
                                (name, checker.failures))


if __name__ == '__main__':
    unittest.main()
