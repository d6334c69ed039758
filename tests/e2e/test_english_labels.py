"""With --lang=en the view label under the picture stays English on every
path that prints it: after a check on K, in the drawing mode, after the
views' turns."""
import unittest

from wvtest import ROOT, WireviewTest, text_at

TASK = 'ｶﾀﾞｲ1'
FILES = {TASK: (ROOT / 'samples' / TASK).read_bytes()}
# (name, steps before the dump, the label at row 23, column 59)
CASES = [
    ('check then ESC', ['F6', 'wait 3', 'K', 'wait 2', 'ESC', 'wait 1'],
     '  Iso   '),
    ('check in the front view', ['F3', 'wait 3', 'K', 'wait 2', 'ESC',
                                 'wait 1'], ' Front  '),
    ('drawing mode, iso', ['F8', 'wait 1', 'F6', 'wait 3'], '  Iso   '),
    ('drawing mode, front', ['F8', 'wait 1', 'F3', 'wait 3'], ' Front  '),
    ('drawing mode, check', ['F8', 'wait 1', 'F3', 'wait 3', 'K', 'wait 2',
                             'ESC', 'wait 1'], ' Front  '),
]


class EnglishViewLabel(WireviewTest):
    def test_every_path_prints_the_english_label(self):
        for name, steps, label in CASES:
            with self.subTest(case=name):
                r = self.run_wv(steps + ['dump a'],
                                args=['--lang=en', '/Q', TASK], files=FILES)
                self.assertEqual(text_at(r.screen('a'), 23, 59, 8), label)
                # Japanese only in the task's name and the keys' "f･".
                for row in r.screen('a'):
                    rest = row.replace(TASK, '').replace('f･', 'f.')
                    self.assertTrue(rest.isascii(), row)


if __name__ == '__main__':
    unittest.main()
