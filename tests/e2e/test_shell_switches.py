"""Command-line switches end to end: values, limits, the first-match rule,
switches written with "-" or in lower case, and the 21-word limit."""
import struct
import unittest

from wvtest import WireviewTest


def f32(x):
    """The single-precision value the program holds for x."""
    return struct.unpack('f', struct.pack('f', x))[0]

CASES = [
    (['/U0'], 'grid_unit', 1),
    (['/U'], 'grid_unit', 1),
    (['/U500'], 'grid_unit', 200),
    (['/U2.5'], 'grid_unit', 2.5),
    (['/S5000'], 'work_size', 1000),
    (['/O1'], 'zoom', 2.4),
    (['/O5'], 'zoom', 10),
    (['/O-1'], 'zoom', 0.1),
    (['/O0'], 'zoom', 2.875),
    (['/W100', '/W5'], 'wait_count', 100),
    (['-T'], 'enable_third_angle', 0),
    (['/t'], 'enable_third_angle', 0),
    (['/DEMO.DAT'], 'enable_delete', 0),
    (['/V'], 'enable_guides', 0),
    (['-r'], 'arcs_enabled', 0),
    (['/F'], 'enable_delete', 0),
    (['/F10'], 'enable_save', 0),
]


class Switches(WireviewTest):
    def state_with(self, args):
        return self.run_wv(['dump s'], args=args).state('s')

    def test_switch_table(self):
        for args, name, expected in CASES:
            with self.subTest(args=args):
                self.assertEqual(f32(self.state_with(args)[name]),
                                 f32(expected))

    def test_wait_zero_or_unreadable_is_calibrated(self):
        calibrated = self.state_with([])['wait_count']
        self.assertGreater(calibrated, 0)
        for args in (['/W0'], ['/WAIT']):
            with self.subTest(args=args):
                self.assertEqual(self.state_with(args)['wait_count'],
                                 calibrated)

    def test_every_f_word_counts_and_bad_numbers_do_nothing(self):
        st = self.state_with(['/F1', '/F2'])
        self.assertEqual((st['enable_zoom_in'], st['enable_zoom_out']), (0, 0))
        st = self.state_with(['/F11', '/F-1', '/F1.5'])
        flags = [k for k in st if k.startswith('enable_') or k == 'arcs_enabled']
        self.assertEqual({k: st[k] for k in flags}, {k: 1 for k in flags})

    def test_a_switch_word_is_never_a_file_name(self):
        # A missing file name costs a five-second pause; /DEMO.DAT does not.
        def clock(args):
            return self.run_wv(['dump s'], args=args).state('final')['clock']
        base = clock([])
        self.assertEqual(clock(['/DEMO.DAT']), base)
        self.assertGreaterEqual(clock(['DEMO.DAT']), base + 5)

    def test_words_after_the_twenty_first_are_dropped(self):
        twenty = ['/X'] * 20
        self.assertEqual(self.state_with(twenty + ['/T'])['enable_third_angle'], 0)
        self.assertEqual(
            self.state_with(twenty + ['/X', '/T'])['enable_third_angle'], 1)


if __name__ == '__main__':
    unittest.main()
