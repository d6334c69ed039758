"""The third-angle display (f･7) end to end: the three captured views, the
composed drawing made of them, the wait for ESC and the state put back
afterwards, SHIFT+f･7, pre-scaled models and the cases that do nothing.

A script step is released at once inside a timed wait, so each `wait 1`
ends one of the three one-second capture pauses; a `dump` released in a
pause shows the view just captured with its red frame."""
import math
import struct
import unittest

from wvtest import WireviewTest, model_file, text_at

# Dumps in each capture pause, then one in the wait for ESC.
CAPTURES = ['F7', 'dump front', 'wait 1', 'dump plan', 'wait 1',
            'dump right', 'wait 1', 'dump composed', 'ESC', 'dump after']
VIEWS = {'front': ((0, 0), ' 正面図 '), 'plan': ((0, 90), ' 平面図 '),
         'right': ((90, 0), '右側面図')}
# Lower-left corners of the blocks in the composed drawing of the built-in
# solid, in window units.
CORNERS = {'front': (-98, -65), 'plan': (-98, 60), 'right': (27, -65)}
RED = 4
# The segments of the built-in solid.
SOLID = [(0, 80, 40, 40, 80, 40), (40, 80, 40, 80, 40, 40),
         (80, 40, 40, 80, 0, 40), (80, 0, 40, 0, 0, 40),
         (0, 0, 40, 0, 80, 40), (0, 80, 0, 40, 80, 0),
         (40, 80, 0, 80, 40, 0), (80, 40, 0, 80, 0, 0),
         (80, 0, 0, 0, 0, 0), (0, 0, 0, 0, 80, 0),
         (0, 80, 40, 0, 80, 0), (40, 80, 40, 40, 80, 0),
         (80, 40, 40, 80, 40, 0), (80, 0, 40, 80, 0, 0),
         (0, 0, 40, 0, 0, 0)]


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def window_pixel(x, y, centre, zoom):
    """The pixel of a window point in a frame centred on `centre` (the
    rotated reference point) at `zoom`."""
    cx, cy = centre
    left, top = cx - 320 / zoom, cy + 200 / zoom
    px = math.floor(20 + (x - left) * 600 / (640 / zoom) + 0.5)
    py = math.floor(20 + (top - y) * 360 / (400 / zoom) + 0.5)
    return px, py


def right_view_centre(x, y, z):
    """The reference centre turned to the right-side view (yaw 90)."""
    theta = f32(f32(90 * f32(3.14159)) / 180)
    return (f32(x * f32(math.cos(theta)) - z * f32(math.sin(theta))), y)


def red_frame(page):
    """Pixel rectangle (left, top, right, bottom) of the red outline."""
    xs, ys = [], []
    for y, row in enumerate(page):
        for x, c in enumerate(row):
            if c == RED:
                xs.append(x)
                ys.append(y)
    return min(xs), min(ys), max(xs), max(ys)


def captured_block(page):
    """What the capture took: the pixels inside the red frame; the frame
    itself lies in the margin, which was black when the capture was made."""
    left, top, right, bottom = red_frame(page)
    block = []
    for y in range(top, bottom + 1):
        row = []
        for x in range(left, right + 1):
            edge = x in (left, right) or y in (top, bottom)
            row.append(0 if edge else page[y][x])
        block.append(row)
    return block


def lit(block):
    return sum(1 for row in block for c in row if c)


class Composition(WireviewTest):
    def test_composed_drawing_is_made_of_the_captured_views(self):
        r = self.run_wv(CAPTURES)
        blocks = {}
        for name, (angles, label) in VIEWS.items():
            state = r.state(name)
            self.assertEqual((state['yaw'], state['pitch']), angles, name)
            self.assertEqual(state['zoom'], 1, name)
            self.assertEqual(state['axes_shown'], 0, name)
            self.assertEqual(text_at(r.screen(name), 23, 59, 8), label, name)
            self.assertEqual(r.attr(name)[22][58:66], 'e' * 8, name)
            page = r.page(name)
            blocks[name] = captured_block(page)
            self.assertGreater(lit(blocks[name]), 100, name)
            # The frame is drawn on the page on the monitor, over the view.
            left, top, right, _ = red_frame(page)
            self.assertEqual(r.image(name)[top][(left + right) // 2], RED)

        # The plan block is as wide as the front one, the right-side block
        # as high.
        self.assertEqual(len(blocks['plan'][0]), len(blocks['front'][0]))
        self.assertEqual(len(blocks['right']), len(blocks['front']))

        # Nothing on the composed page but the three blocks at their corners
        # in the window of the last frame (the right side).
        centre = right_view_centre(40, 40, 20)
        expected = [[0] * 640 for _ in range(400)]
        for name, block in blocks.items():
            px, py = window_pixel(*CORNERS[name], centre, 1)
            top = py - (len(block) - 1)
            for i, row in enumerate(block):
                expected[top + i][px:px + len(row)] = row
        self.assertEqual(r.page('composed'), expected)

        screen = r.screen('composed')
        self.assertEqual(text_at(screen, 23, 59, 8), '第三角法')
        self.assertEqual(r.attr('composed')[22][58:66], 'e' * 8)
        self.assertEqual(text_at(screen, 25, 1, 5), ' ESC ')
        self.assertEqual(r.attr('composed')[24][:5], 'c' * 5)
        self.assertEqual(r.attr('composed')[24][5:], 'f' * 75)
        # The composition is a frame of its own.
        self.assertEqual(r.state('composed')['frames'],
                         r.state('right')['frames'] + 1)
        tones = r.state('composed')['tones']
        self.assertEqual(tones[-2:], [[3000.0, 1.0], [4000.0, 1.0]])

    def test_prescaled_model_is_composed_and_put_back(self):
        # A box of extent 250 (with a corner off the whole millimetre):
        # above the limit of 200, so the display works on a copy scaled by
        # 90 / 250 in whole window units.
        a, b, c = 250, 100, 50.5
        corners = [(0, 0, 0), (a, 0, 0), (a, b, 0), (0, b, 0),
                   (0, 0, c), (a, 0, c), (a, b, c), (0, b, c)]
        edges = [(0, 1), (1, 2), (2, 3), (3, 0), (4, 5), (5, 6), (6, 7),
                 (7, 4), (0, 4), (1, 5), (2, 6), (3, 7)]
        segments = [corners[i] + corners[j] for i, j in edges]
        files = {'BIG': model_file((125, 50, 25.25), segments)}
        r = self.run_wv(['dump before'] + CAPTURES,
                        args=['BIG'], files=files)
        before = r.state('before')
        self.assertEqual(before['model_extent'], 250)

        # The captures show the scaled copy at zoom 1.
        front = r.state('front')
        self.assertEqual(front['zoom'], 1)
        self.assertEqual(max(p[0] for p in front['points']), 90)
        self.assertEqual(max(p[2] for p in front['points']), 18)
        width = len(captured_block(r.page('front'))[0])
        self.assertAlmostEqual(width, (90 + 2 * 10) * 0.9375, delta=2)

        # The model is back before the wait for ESC, the view after it.
        self.assertEqual(r.state('composed')['points'], before['points'])
        after = r.state('after')
        for key in ('points', 'zoom', 'yaw', 'pitch', 'axes_shown',
                    'model_extent', 'extent_x', 'extent_y', 'extent_z',
                    'segment_count'):
            self.assertEqual(after[key], before[key], key)
        self.assertEqual(r.page('after'), r.page('before'))


class WaitForEsc(WireviewTest):
    def test_other_keys_are_swallowed_and_everything_is_put_back(self):
        # A view of its own (one step left, enlarged once) with f･3 and f･6
        # taken away by switches.
        r = self.run_wv(
            ['LEFT', 'F1', 'dump before', 'F7', 'wait 1', 'wait 1', 'wait 1',
             'dump composed', 'X', 'SPACE', 'F5', 'UP', 'RET', 'A',
             'dump waiting', 'ESC',
             'dump after'],
            args=['/F3', '/F6'])
        before, composed, waiting, after = (
            r.state(n) for n in ('before', 'composed', 'waiting', 'after'))
        # Still the composed drawing: no key reached a handler.
        self.assertEqual(r.page('waiting'), r.page('composed'))
        self.assertEqual(r.screen('waiting'), r.screen('composed'))
        self.assertEqual(waiting['frames'], composed['frames'])
        self.assertEqual(waiting['tones'], composed['tones'])
        self.assertEqual(waiting['spin_direction'], 0)
        self.assertEqual(waiting['drawing_mode'], 0)
        # The switches are off again after ESC, on during the display.
        self.assertEqual(waiting['enable_front'], 1)
        for key in ('yaw', 'pitch', 'zoom', 'axes_shown', 'points',
                    'enable_front', 'enable_plan', 'enable_right',
                    'enable_iso', 'enable_third_angle', 'spin_direction',
                    'drawing_mode', 'segment_count'):
            self.assertEqual(after[key], before[key], key)
        self.assertEqual(after['enable_front'], 0)
        self.assertEqual(after['enable_iso'], 0)
        self.assertEqual(after['instant_turn'], 0)
        # The restored view is redrawn as it was, with the menus.
        self.assertEqual(r.page('after'), r.page('before'))
        self.assertEqual(r.screen('after'), r.screen('before'))
        self.assertEqual(r.image('after'), r.image('before'))
        self.assertEqual(after['frames'], waiting['frames'] + 1)
        self.assertEqual(after['tones'][-4:],
                         [[3000.0, 1.0], [4000.0, 1.0]] * 2)

    def test_keys_work_again_after_esc(self):
        r = self.run_wv(['F7', 'wait 1', 'wait 1', 'wait 1', 'ESC', 'F3',
                         'dump a'])
        a = r.state('a')
        self.assertEqual((a['yaw'], a['pitch']), (0, 0))
        self.assertEqual(text_at(r.screen('a'), 23, 59, 8), ' 正面図 ')


def frames(r, a, b):
    return r.state(b)['frames'] - r.state(a)['frames']


class Turns(WireviewTest):
    def test_shift_f7_draws_one_frame_per_view(self):
        cases = [
            # key, frames to the front capture (↑ step, jump to the
            # isometric view, turn), to the plan, to the right side
            ('S-F7', (3, 2, 2)),
            ('F7', (1 + 1 + 9, 1 + 11, 1 + 9)),
        ]
        for key, counts in cases:
            with self.subTest(key=key):
                r = self.run_wv(['dump before', key] + CAPTURES[1:])
                self.assertEqual(
                    (frames(r, 'before', 'front'), frames(r, 'front', 'plan'),
                     frames(r, 'plan', 'right')), counts)
                self.assertEqual(frames(r, 'right', 'composed'), 1)
                # Turns after the display are animated again.
                self.assertEqual(r.state('after')['instant_turn'], 0)

    def test_turns_after_shift_f7_are_animated(self):
        r = self.run_wv(['S-F7', 'wait 1', 'wait 1', 'wait 1', 'ESC',
                         'dump a', 'F3', 'dump b'])
        self.assertEqual(frames(r, 'a', 'b'), 9)


class NothingHappens(WireviewTest):
    def test_f7_does_nothing_switched_off_in_drawing_mode_or_empty(self):
        empty = model_file((0, 0, 0), [])
        cases = [
            ('/T', [], ['/T'], {}),
            ('/F7', [], ['/F7'], {}),
            ('drawing mode', ['F8'], [], {}),
            ('empty model', [], ['EMPTY'], {'EMPTY': empty}),
        ]
        for name, prefix, args, files in cases:
            with self.subTest(name):
                r = self.run_wv(prefix + ['dump a', 'F7', 'dump b'],
                                args=args, files=files)
                a, b = r.state('a'), r.state('b')
                self.assertEqual(b['frames'], a['frames'])
                self.assertEqual(b['tones'], a['tones'])
                self.assertEqual(r.screen('b'), r.screen('a'))
                self.assertEqual(r.page('b'), r.page('a'))


class Failure(WireviewTest):
    def test_model_with_nothing_above_zero_restarts_with_the_view_kept(self):
        # Every coordinate at or below 0: nothing to scale the layout by.
        files = {'NEG': model_file((-20, -20, -20),
                                   [(-40, -40, -40, 0, 0, 0)])}
        r = self.run_wv(['dump before', 'F7', 'dump after'],
                        args=['/F4', 'NEG'], files=files)
        before, after = r.state('before'), r.state('after')
        self.assertEqual(after['error_code'], 11)
        for key in ('zoom', 'yaw', 'pitch', 'axes_shown', 'points',
                    'enable_front', 'enable_plan', 'enable_right',
                    'enable_iso', 'instant_turn'):
            self.assertEqual(after[key], before[key], key)
        self.assertEqual(after['enable_plan'], 0)
        # The restart rebuilt the main screen: the menu is back.
        self.assertEqual(text_at(r.screen('after'), 5, 71, 10), 'f･7 三角法')

    def test_views_reaching_outside_the_viewport_are_cut_off(self):
        # The built-in solid with its reference centre far to the right: the
        # captures reach past the left edge of the viewport and are clipped.
        r = self.run_wv(['dump before'] + CAPTURES, args=['FAR'],
                        files={'FAR': model_file((400, 40, 20), SOLID)})
        composed = r.page('composed')
        outside = [c for y, row in enumerate(composed)
                   for x, c in enumerate(row)
                   if c and not (20 <= x <= 620 and 20 <= y <= 380)]
        self.assertEqual(outside, [])
        after, before = r.state('after'), r.state('before')
        for key in ('points', 'zoom', 'yaw', 'pitch'):
            self.assertEqual(after[key], before[key], key)


if __name__ == '__main__':
    unittest.main()
