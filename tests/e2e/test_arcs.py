"""Arcs end to end: R and the two equal legs, the refusal of a leg without
room, the locked axis, giving the arc up, the quarter circle that RETURN
adds, the keys ignored meanwhile, cutting an arc and the full model."""
import struct
import unittest

from wvtest import WireviewTest, model_file, text_at

EMPTY = {'EMPTY': model_file((0, 0, 0), [])}


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def new_tones(r, a, b):
    return r.state(b)['tones'][len(r.state(a)['tones']):]


def arc_state(s):
    return {k: s[k] for k in ('arc_mode', 'arc_stage', 'first_axis',
                              'second_axis', 'locked_axis', 'first_leg',
                              'second_leg', 'cursor_phase')}


def idle(cursor_phase=0):
    return dict(arc_mode=0, arc_stage=0, first_axis=0, second_axis=0,
                locked_axis=0, first_leg=0, second_leg=0,
                cursor_phase=cursor_phase)


def to(x, y, z):
    """Keys that take the cursor from the origin to (x, y, z) in steps of 20."""
    return ['X'] * (x // 20) + ['Y'] * (y // 20) + ['Z'] * (z // 20)


class ArcInput(WireviewTest):
    def run_arc(self, keys, **kw):
        kw.setdefault('args', ['EMPTY'])
        kw.setdefault('files', EMPTY)
        return self.run_wv(['F8'] + keys, **kw)

    def test_legs_x_then_y_and_return_adds_the_arc(self):
        r = self.run_arc(to(20, 20, 0) + ['dump start', 'R', 'dump r', 'X',
                                          'X', 'dump one', 'Y', 'dump two',
                                          'Z', 'dump locked', 'RET',
                                          'dump arc'])
        self.assertEqual(new_tones(r, 'start', 'r')[:6],
                         [[4000, 2], [3500, 2], [3000, 2], [2500, 2],
                          [2000, 2], [2000, 1]])
        screen = r.screen('r')
        self.assertEqual(text_at(screen, 18, 69, 9), '円を 描く')
        self.assertEqual(r.attr('r')[17][68:77], 'e' * 9)
        self.assertEqual(text_at(screen, 22, 69, 12), ' 終点を指定 ')
        self.assertEqual(text_at(screen, 23, 69, 12), ' ' * 12)
        self.assertEqual(text_at(screen, 20, 69, 12), '(ＢＳ)ｶｯﾄﾗｽﾄ')

        one = r.state('one')
        self.assertEqual(one['markers'][5], [60, 20, 0])
        self.assertEqual(arc_state(one)['first_leg'], 40)
        self.assertEqual(text_at(r.screen('one'), 7, 15, 13), 'R = 40 mm    ')
        self.assertEqual(r.attr('one')[6][14:23], '1' * 9)

        two = r.state('two')
        self.assertEqual(two['markers'][5], [60, 60, 0])
        self.assertEqual(arc_state(two),
                         dict(arc_mode=1, arc_stage=2, first_axis=1,
                              second_axis=2, locked_axis=3, first_leg=40,
                              second_leg=40, cursor_phase=1))
        locked = r.state('locked')
        self.assertEqual(locked['markers'][5], [60, 60, 0])
        self.assertEqual(locked['frames'], two['frames'] + 1)

        arc = r.state('arc')
        self.assertEqual(arc['segment_count'], 5)
        self.assertEqual(arc_state(arc), idle())
        self.assertEqual(arc['markers'][4], [60, 60, 0])
        pts = arc['points']
        self.assertEqual(pts[1], [20, 20, 0])
        self.assertEqual(pts[10], [60, 60, 0])
        want = [(32.36, 21.96), (43.51, 27.64), (52.36, 36.49), (58.04, 47.64)]
        for i, (x, y) in enumerate(want):
            # Each inner point ends one segment and starts the next.
            self.assertEqual(pts[2 * i + 2], pts[2 * i + 3])
            self.assertAlmostEqual(pts[2 * i + 2][0], x, places=1)
            self.assertAlmostEqual(pts[2 * i + 2][1], y, places=1)
            self.assertEqual(pts[2 * i + 2][2], 0)
        self.assertEqual(text_at(r.screen('arc'), 22, 69, 12), ' 始点を指定 ')
        self.assertEqual(text_at(r.screen('arc'), 18, 69, 9), ' ' * 9)

    def test_an_arc_in_the_zx_plane_runs_from_the_end_point(self):
        r = self.run_arc(to(40, 0, 0) + ['R', 'Z', 'Z', 'S-X', 'dump two',
                                         'RET', 'dump arc'])
        self.assertEqual(r.state('two')['markers'][5], [0, 0, 40])
        arc = r.state('arc')
        pts = arc['points']
        self.assertEqual(arc['segment_count'], 5)
        self.assertEqual(pts[1], [0, 0, 40])
        self.assertEqual(pts[10], [40, 0, 0])
        self.assertAlmostEqual(pts[2][0], 12.36, places=1)
        self.assertAlmostEqual(pts[2][2], 38.04, places=1)
        self.assertTrue(all(p[1] == 0 for p in pts[1:]))
        self.assertEqual(arc['markers'][4], [0, 0, 40])

    def test_no_room_for_the_equal_leg_beeps_and_takes_the_step_back(self):
        r = self.run_arc(to(20, 80, 0) + ['R', 'X', 'X', 'dump one', 'Y',
                                          'dump refused', 'S-Y', 'dump down'])
        refused = r.state('refused')
        self.assertIn([500, 3], new_tones(r, 'one', 'refused'))
        self.assertEqual(refused['markers'][5], [60, 80, 0])
        self.assertEqual(arc_state(refused),
                         dict(arc_mode=1, arc_stage=1, first_axis=1,
                              second_axis=0, locked_axis=0, first_leg=40,
                              second_leg=0, cursor_phase=1))
        down = r.state('down')
        self.assertEqual(down['markers'][5], [60, 40, 0])
        self.assertEqual((down['arc_stage'], down['second_leg']), (2, -40))

    def test_the_first_leg_follows_the_second(self):
        r = self.run_arc(to(20, 20, 0) + ['R', 'X', 'Y', 'dump a', 'Y',
                                          'dump b'])
        self.assertEqual(r.state('a')['markers'][5], [40, 40, 0])
        b = r.state('b')
        self.assertEqual(b['markers'][5], [60, 60, 0])
        self.assertEqual((b['first_leg'], b['second_leg']), (40, 40))

    def test_first_leg_back_to_zero_in_stage_two_gives_the_arc_up(self):
        r = self.run_arc(to(20, 20, 0) + ['R', 'X', 'Y', 'S-X', 'dump a'])
        a = r.state('a')
        self.assertEqual(arc_state(a), idle())
        self.assertEqual(a['markers'][4], [20, 20, 0])
        self.assertEqual(a['segment_count'], 0)
        self.assertEqual(text_at(r.screen('a'), 22, 69, 12), ' 始点を指定 ')

    def test_first_leg_back_to_zero_in_stage_one_keeps_arc_mode(self):
        r = self.run_arc(to(20, 20, 0) + ['R', 'X', 'S-X', 'dump a', 'Y',
                                          'dump b'])
        a = r.state('a')
        self.assertEqual((a['arc_mode'], a['arc_stage'], a['first_axis']),
                         (1, 1, 0))
        self.assertEqual(a['markers'][5], [20, 20, 0])
        b = r.state('b')
        self.assertEqual((b['first_axis'], b['first_leg']), (2, 20))

    def test_r_again_ends_the_input_at_the_start_point(self):
        r = self.run_arc(to(20, 20, 0) + ['R', 'X', 'Y', 'dump a', 'R',
                                          'dump b'])
        b = r.state('b')
        self.assertEqual(arc_state(b), idle())
        self.assertEqual(b['markers'][4], [20, 20, 0])
        self.assertIn([3000, 5], new_tones(r, 'a', 'b'))
        self.assertEqual(text_at(r.screen('b'), 7, 15, 13), ' ' * 13)

    def test_r_is_ignored_with_a_pending_segment_or_without_arcs(self):
        r = self.run_arc(['RET', 'X', 'R', 'dump a'])
        self.assertEqual(arc_state(r.state('a')), idle(cursor_phase=1))
        r = self.run_arc(['R', 'dump a'], args=['EMPTY', '/R'])
        self.assertEqual(arc_state(r.state('a')), idle())
        self.assertEqual(text_at(r.screen('a'), 24, 1, 18), ' ' * 18)

    def test_bs_and_o_are_ignored_in_arc_mode(self):
        files = {'ONE': model_file((10, 0, 0), [(0, 0, 0, 20, 0, 0)])}
        r = self.run_arc(['X', 'R', 'Y', 'dump a', 'BS', 'O', 'dump b'],
                         args=['ONE'], files=files)
        a, b = r.state('a'), r.state('b')
        self.assertEqual(arc_state(b), arc_state(a))
        self.assertEqual(b['markers'][4:6], a['markers'][4:6])
        self.assertEqual(b['segment_count'], 1)
        self.assertNotIn([100, 1], new_tones(r, 'a', 'b'))
        self.assertNotIn([1000, 5], new_tones(r, 'a', 'b'))

    def test_f8_off_ends_the_arc_input(self):
        r = self.run_arc(to(20, 20, 0) + ['R', 'X', 'Y', 'F8', 'dump a'])
        a = r.state('a')
        self.assertEqual(arc_state(a), idle())
        self.assertEqual(a['drawing_mode'], 0)

    def test_bs_after_an_arc_removes_its_segments_one_by_one(self):
        r = self.run_arc(to(20, 20, 0) + ['R', 'X', 'X', 'Y', 'RET',
                                          'dump arc', 'BS', 'dump one',
                                          'X', 'dump step'] +
                         ['BS'] * 4 + ['dump all'])
        arc, one = r.state('arc'), r.state('one')
        self.assertEqual(one['segment_count'], 4)
        # The cursor is on the inner point that now ends the last segment.
        self.assertEqual(one['markers'][4], arc['points'][8])
        step = r.state('step')
        self.assertEqual(f32(step['markers'][4][0]),
                         f32(f32(arc['points'][8][0]) + 20))
        self.assertEqual(r.state('all')['segment_count'], 0)
        self.assertEqual(r.state('all')['markers'][4], [0, 0, 0])

    def test_an_arc_that_does_not_fit_is_refused_as_a_whole(self):
        big = [(0, 0, i % 100, 100, 100, i % 100) for i in range(996)]
        files = {'BIG': model_file((50, 50, 50), big)}
        r = self.run_arc(to(20, 20, 0) + ['R', 'X', 'X', 'Y', 'dump a',
                                          'RET', 'dump b'],
                         args=['BIG'], files=files)
        b = r.state('b')
        self.assertEqual(b['segment_count'], 996)
        self.assertIn([500, 3], new_tones(r, 'a', 'b'))
        self.assertEqual(arc_state(b), idle())
        self.assertEqual(b['markers'][4], [60, 60, 0])
        self.assertEqual(text_at(r.screen('b'), 22, 69, 12), ' 始点を指定 ')
        # With one place less filled, the arc fits exactly.
        files = {'BIG': model_file((50, 50, 50), big[:995])}
        r = self.run_arc(to(20, 20, 0) + ['R', 'X', 'X', 'Y', 'RET',
                                          'dump c'],
                         args=['BIG'], files=files)
        self.assertEqual(r.state('c')['segment_count'], 1000)


if __name__ == '__main__':
    unittest.main()
