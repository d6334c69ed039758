"""The drawing editor end to end: f･8 with its legend, read-out, status
sizes and axes; the cursor inside the work cube; storing, refusing,
erasing and cutting segments; the cursor overlay of the frame; and the
full model."""
import math
import struct
import unittest

from wvtest import WireviewTest, model_file, text_at

EMPTY = {'EMPTY': model_file((0, 0, 0), [])}
# /O with this value starts at zoom 1.
ZOOM_ONE = '/O0.41666667'

LEGEND_LEFT = [
    (17, '(Ｘ軸＋) X        ', 'e'), (18, '(Ｘ軸－) SHIFT+ X ', 'e'),
    (19, '(Ｙ軸＋) Y        ', 'e'), (20, '(Ｙ軸－) SHIFT+ Y ', 'e'),
    (21, '(Ｚ軸＋) Z        ', 'e'), (22, '(Ｚ軸－) SHIFT+ Z ', 'e'),
    (23, '( 原点 ) O        ', 'b'), (24, '( 円弧 ) R        ', 'b'),
]


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def cells(text):
    return len(text.encode('cp932'))


def place(r, dump, row, column, text):
    """The text and the colours of the cells where `text` should be."""
    n = cells(text)
    return (text_at(r.screen(dump), row, column, n),
            r.attr(dump)[row - 1][column - 1:column - 1 + n])


def new_tones(r, a, b):
    return r.state(b)['tones'][len(r.state(a)['tones']):]


def contains(seq, sub):
    return any(seq[i:i + len(sub)] == sub for i in range(len(seq)))


def chain(points):
    return [tuple(points[i]) + tuple(points[i + 1])
            for i in range(len(points) - 1)]


def segments(state):
    pts = state['points']
    return [tuple(pts[2 * k - 1]) + tuple(pts[2 * k])
            for k in range(1, int(state['segment_count']) + 1)]


def to_pixel(state, x, y, z):
    """Where a model point lands on the page (the frame's projection)."""
    pi = 3.14159
    t, p = state['yaw'] * pi / 180, state['pitch'] * pi / 180

    def rotate(x, y, z):
        x1, z1 = x * math.cos(t) - z * math.sin(t), x * math.sin(t) + z * math.cos(t)
        return x1, y * math.cos(p) - z1 * math.sin(p)

    cx, cy = rotate(*state['points'][0])
    vx, vy = rotate(x, y, z)
    s = state['zoom']
    return (round(320 + (vx - cx) * 0.9375 * s), round(200 + (cy - vy) * 0.9 * s))


def colours_near(page, xy, reach=1):
    x, y = xy
    return {page[y + dy][x + dx] for dx in range(-reach, reach + 1)
            for dy in range(-reach, reach + 1)}


class DrawingModeScreen(WireviewTest):
    def test_f8_on_shows_legend_read_out_sizes_and_axes_and_off_clears(self):
        r = self.run_wv(['dump before', 'F8', 'dump on', 'F8', 'dump off'])
        on, off = r.state('on'), r.state('off')
        self.assertEqual((on['drawing_mode'], on['axes_shown'],
                          on['cursor_phase']), (1, 1, 0))
        for row, text, colour in LEGEND_LEFT:
            self.assertEqual(place(r, 'on', row, 1, text),
                             (text, colour * cells(text)))
        self.assertEqual(place(r, 'on', 20, 69, '(ＢＳ)ｶｯﾄﾗｽﾄ'),
                         ('(ＢＳ)ｶｯﾄﾗｽﾄ', 'b' * 12))
        self.assertEqual(place(r, 'on', 21, 69, ' (リターン) '),
                         (' (リターン) ', 'c' * 12))
        self.assertEqual(place(r, 'on', 22, 69, ' 始点を指定 '),
                         (' 始点を指定 ', 'c' * 12))
        for row, letter, colour in [(3, 'X', '3'), (4, 'Y', '4'), (5, 'Z', '5')]:
            self.assertEqual(place(r, 'on', row, 15, f'{letter}= 0 mm     '),
                             (f'{letter}= 0 mm     ', colour * 12))
        self.assertEqual(place(r, 'on', 25, 52, 'size= 100 mm  unit= 20 mm'),
                         ('size= 100 mm  unit= 20 mm', 'f' * 25))
        self.assertTrue(contains(new_tones(r, 'before', 'on'),
                                 [[1000, 2], [4000, 2], [2000, 2], [5000, 5]]))
        # The axes: green from the origin along +x and +y, beyond the solid.
        page = r.page('on')
        self.assertIn(2, colours_near(page, to_pixel(on, 120, 0, 0)))
        self.assertIn(2, colours_near(page, to_pixel(on, 0, 90, 0)))

        self.assertEqual((off['drawing_mode'], off['axes_shown'],
                          off['cursor_phase']), (0, 0, 0))
        screen = r.screen('off')
        for row in range(17, 25):
            self.assertEqual(text_at(screen, row, 1, 19), ' ' * 19)
        for row in range(18, 24):
            self.assertEqual(text_at(screen, row, 69, 12), ' ' * 12)
        for row in (3, 4, 5, 7):
            self.assertEqual(text_at(screen, row, 15, 13), ' ' * 13)
        self.assertNotIn('size=', screen[24])
        self.assertNotIn(2, {c for row in r.page('off') for c in row})
        # All as before but the view label, which the menu redraw erases.
        before = r.screen('before')
        self.assertEqual(screen[:22] + screen[23:], before[:22] + before[23:])

    def test_legend_without_arcs_and_f8_taken_away(self):
        r = self.run_wv(['F8', 'dump a'], args=['/R'])
        self.assertEqual(place(r, 'a', 24, 1, ' ' * 18), (' ' * 18, '0' * 18))
        r = self.run_wv(['F8', 'dump a'], args=['/F8'])
        self.assertEqual(r.state('a')['drawing_mode'], 0)
        self.assertEqual(r.state('a')['axes_shown'], 0)

    def test_shift_f8_turns_the_guides_on_and_off_unless_taken_away(self):
        r = self.run_wv(['F8', 'S-F8', 'dump a', 'S-F8', 'dump b'])
        self.assertEqual(r.state('a')['guides_shown'], 1)
        self.assertEqual(r.state('b')['guides_shown'], 0)
        self.assertEqual(r.state('b')['drawing_mode'], 1)
        r = self.run_wv(['F8', 'S-F8', 'dump a'], args=['/V'])
        self.assertEqual(r.state('a')['guides_shown'], 0)


class CursorSteps(WireviewTest):
    def cursor(self, r, dump):
        s = r.state(dump)
        return s['markers'][4] if s['cursor_phase'] == 0 else s['markers'][5]

    def test_six_steps_from_the_origin_end_at_100(self):
        for key in 'XYZ':
            with self.subTest(key=key):
                r = self.run_wv(['F8', f'S-{key}', 'dump zero'] + [key] * 6 +
                                ['dump a'])
                axis = 'XYZ'.index(key)
                self.assertEqual(self.cursor(r, 'zero'), [0, 0, 0])
                self.assertEqual(self.cursor(r, 'a')[axis], 100)
                self.assertEqual(
                    text_at(r.screen('a'), 3 + axis, 15, 14),
                    f'{key}= 100 mm     ')

    def test_size_110_x_stops_at_100_and_y_z_reach_110(self):
        r = self.run_wv(['F8'] + ['X'] * 6 + ['Y'] * 6 + ['Z'] * 6 +
                        ['dump a'], args=['/S110'])
        self.assertEqual(self.cursor(r, 'a'), [100, 110, 110])
        self.assertIn('size= 110 mm  unit= 20 mm', r.screen('a')[24])

    def test_with_a_start_point_a_step_past_a_bound_is_refused(self):
        r = self.run_wv(['F8'] + ['X', 'Y', 'Z'] * 5 + ['RET', 'X', 'Y', 'Z',
                                                         'dump a'])
        a = r.state('a')
        self.assertEqual(a['markers'][4], [100, 100, 100])
        self.assertEqual(a['markers'][5], [100, 100, 100])
        self.assertEqual(a['cursor_phase'], 1)

    def test_the_sign_comes_from_shift_not_from_the_letter(self):
        r = self.run_wv(['F8', 'X', 'x', 'ｻ', 'dump a', 'S-x', 'dump b'])
        self.assertEqual(self.cursor(r, 'a'), [60, 0, 0])
        self.assertEqual(self.cursor(r, 'b'), [40, 0, 0])

    def test_o_drops_a_pending_start_point(self):
        r = self.run_wv(['F8', 'X', 'RET', 'Y', 'O', 'dump a'], args=['EMPTY'],
                        files=EMPTY)
        a = r.state('a')
        self.assertEqual((a['cursor_phase'], a['segment_count']), (0, 0))
        self.assertEqual(a['markers'][4:6], [[0, 0, 0], [0, 0, 0]])
        self.assertEqual(text_at(r.screen('a'), 22, 69, 12), ' 始点を指定 ')
        self.assertIn([1000, 5], a['tones'])


class LineEntry(WireviewTest):
    def test_return_x_x_return_in_an_empty_model(self):
        r = self.run_wv(['F8', 'RET', 'dump fixed', 'X', 'X', 'RET',
                         'dump a', 'RET', 'S-X', 'S-X', 'RET', 'dump reverse',
                         'RET', 'RET', 'dump still'],
                        args=['EMPTY'], files=EMPTY)
        self.assertEqual(text_at(r.screen('fixed'), 22, 69, 12), ' 終点を指定 ')
        self.assertEqual(place(r, 'fixed', 23, 69, '+SHIFTで消去'),
                         ('+SHIFTで消去', 'a' * 12))
        a = r.state('a')
        self.assertEqual(segments(a), [(0, 0, 0, 40, 0, 0)])
        self.assertEqual(a['points'][0], [20, 0, 0])
        self.assertEqual(a['markers'][4], [40, 0, 0])
        self.assertEqual(text_at(r.screen('a'), 22, 69, 12), ' 始点を指定 ')
        # The same segment backwards is not stored again, nor one of no
        # length.
        self.assertEqual(segments(r.state('reverse')), [(0, 0, 0, 40, 0, 0)])
        self.assertEqual(segments(r.state('still')), [(0, 0, 0, 40, 0, 0)])
        self.assertEqual(r.state('still')['markers'][4], [0, 0, 0])

    def test_the_default_solid_cut_away_with_bs(self):
        r = self.run_wv(['F8'] + ['BS'] * 15 + ['dump empty', 'RET', 'X', 'X',
                                                  'RET', 'dump a'])
        e = r.state('empty')
        self.assertEqual(e['segment_count'], 0)
        self.assertEqual(e['markers'][4], [0, 0, 0])
        self.assertEqual(e['points'], [[0, 0, 0]])
        a = r.state('a')
        self.assertEqual(segments(a), [(0, 0, 0, 40, 0, 0)])
        self.assertEqual(a['points'][0], [20, 0, 0])

    def test_shift_return_over_segment_3_of_5(self):
        pts = [(0, 0, 0), (20, 0, 0), (40, 0, 0), (40, 20, 0), (40, 20, 20),
               (0, 20, 20)]
        segs = chain(pts)
        files = {'FIVE': model_file((20, 10, 10), segs)}
        r = self.run_wv(['F8', 'X', 'X', 'Y', 'RET', 'S-Y', 'S-RET', 'dump a'],
                        args=['FIVE'], files=files)
        a = r.state('a')
        self.assertEqual(segments(a), segs[:2] + segs[3:])
        self.assertEqual(a['markers'][4], [40, 0, 0])
        self.assertEqual(a['cursor_phase'], 0)

    def test_shift_return_on_the_spot_removes_a_zero_length_segment(self):
        segs = [(0, 0, 0, 20, 0, 0), (20, 0, 0, 20, 0, 0), (20, 0, 0, 40, 0, 0)]
        files = {'DOT': model_file((20, 0, 0), segs)}
        r = self.run_wv(['F8', 'X', 'RET', 'S-RET', 'dump a'], args=['DOT'],
                        files=files)
        a = r.state('a')
        self.assertEqual(segments(a), [segs[0], segs[2]])
        self.assertEqual(len(a['points']), 5)

    def test_bs_cases(self):
        # Every key of the main loop's dispatch draws its frames with a
        # click, so the tones are looked for among the new ones.
        two = {'TWO': model_file((20, 0, 0), chain([(0, 0, 0), (20, 0, 0),
                                                     (40, 20, 0)]))}
        one = {'ONE': model_file((10, 0, 0), [(0, 0, 0, 20, 0, 0)])}
        cases = [
            # (file, keys, segments left, cursor)
            (two, ['BS'], 1, [20, 0, 0]),
            (one, ['BS'], 0, [0, 0, 0]),
            (one, ['X', 'X', 'RET', 'BS'], 0, [0, 0, 0]),
            (two, ['X', 'RET', 'Y', 'BS'], 2, [20, 0, 0]),
        ]
        for files, keys, left, cursor in cases:
            with self.subTest(keys=keys, file=list(files)):
                r = self.run_wv(['F8'] + keys[:-1] + ['dump b', keys[-1],
                                                       'dump a'],
                                args=list(files), files=files)
                a = r.state('a')
                self.assertEqual(a['segment_count'], left)
                self.assertEqual(a['cursor_phase'], 0)
                self.assertEqual(a['markers'][4], cursor)
                self.assertEqual(new_tones(r, 'b', 'a')[0], [100, 1])
                self.assertEqual(text_at(r.screen('a'), 22, 69, 12),
                                 ' 始点を指定 ')

    def test_a_full_model_refuses_the_segment(self):
        big = [(0, 0, i % 100, 100, 100, i % 100) for i in range(1000)]
        files = {'BIG': model_file((50, 50, 50), big)}
        r = self.run_wv(['F8', 'dump before', 'RET', 'X', 'RET', 'dump a'],
                        args=['BIG'], files=files)
        a = r.state('a')
        self.assertEqual(a['segment_count'], 1000)
        self.assertIn([500, 3], new_tones(r, 'before', 'a'))
        self.assertEqual(a['markers'][4], [20, 0, 0])
        self.assertEqual(a['cursor_phase'], 0)


class Overlay(WireviewTest):
    """The cursor overlay of the frame, at zoom 1 on a model with nothing
    but its centre (no white lines)."""

    FILES = {'NONE': model_file((50, 50, 50), [])}

    def run_overlay(self, keys):
        return self.run_wv(['F8'] + keys + ['dump a'],
                           args=['NONE', ZOOM_ONE], files=self.FILES)

    def test_cursor_dot_red_inside_a_yellow_circle(self):
        r = self.run_overlay(['X', 'X', 'Y', 'Y'])
        a, page = r.state('a'), r.page('a')
        x, y = to_pixel(a, 40, 40, 0)
        self.assertEqual(page[y][x], 4)
        ring = {page[y][x + d] for d in range(3, 8)}
        self.assertIn(6, ring)

    def test_start_point_dot_magenta_and_rubber_band_yellow(self):
        r = self.run_overlay(['X', 'X', 'RET'] + ['Y'] * 4)
        a, page = r.state('a'), r.page('a')
        # The band is drawn last, across the middle of both dots.
        start = colours_near(page, to_pixel(a, 40, 0, 0), 2)
        end = colours_near(page, to_pixel(a, 40, 80, 0), 2)
        self.assertTrue({5, 6} <= start and 4 not in start, start)
        self.assertTrue({4, 6} <= end and 5 not in end, end)
        self.assertEqual(colours_near(page, to_pixel(a, 40, 40, 0), 2) - {0},
                         {6})

    def test_guides_in_cyan_red_and_magenta(self):
        r = self.run_overlay(['S-F8'] + ['X', 'Y', 'Z'] * 4)
        a, page = r.state('a'), r.page('a')
        self.assertEqual(a['markers'][4], [80, 80, 80])
        self.assertIn(3, colours_near(page, to_pixel(a, 40, 0, 0)))
        self.assertIn(4, colours_near(page, to_pixel(a, 80, 40, 0)))
        self.assertIn(5, colours_near(page, to_pixel(a, 80, 80, 40)))


if __name__ == '__main__':
    unittest.main()
