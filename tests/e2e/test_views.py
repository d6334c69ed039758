"""View turns, cursor-key steps and zoom end to end: frames per turn, the
labels under the picture, wrap-around of the angles and the zoom limits."""
import struct
import unittest

from wvtest import WireviewTest, text_at

# /O with this value starts at zoom 1 (0.41666667 x 2.4 in single precision).
ZOOM_ONE = '/O0.41666667'


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def label(r, name):
    return text_at(r.screen(name), 23, 59, 8), r.attr(name)[22][58:66]


def frames(r, a, b):
    return r.state(b)['frames'] - r.state(a)['frames']


class ViewTurns(WireviewTest):
    def test_front_view_from_the_start_view(self):
        r = self.run_wv(['dump a', 'F3', 'dump b'])
        b = r.state('b')
        self.assertEqual(frames(r, 'a', 'b'), 9)
        self.assertEqual((b['yaw'], b['pitch']), (0, 0))
        self.assertEqual(label(r, 'b'), (' 正面図 ', 'e' * 8))
        # One click a frame, pitched by the zoom: 1200 / 2.875.
        self.assertEqual(b['tones'][len(r.state('a')['tones']):],
                         [[417.0, 0.2]] * 9)

    def test_turning_label_is_shown_during_the_turn(self):
        r = self.run_wv(['F3', '@2 dump mid'])
        mid = r.state('mid')
        self.assertEqual((mid['yaw'], mid['pitch']), (35, 25))
        self.assertEqual(label(r, 'mid'), (' 回転中 ', 'd' * 8))

    def test_turns_take_the_short_way_round(self):
        cases = [
            # (steps to the starting view, key, frames, end view, label)
            (['F3', 'LEFT'], 'F3', 1, (0, 0), ' 正面図 '),
            (['F5'] + ['RIGHT'] * 22, 'F5', 50, (90, 0), '右側面図'),
            (['F5'] + ['RIGHT'] * 18, 'F5', 18, (90, 0), '右側面図'),
            (['F3'], 'F4', 18, (0, 90), ' 平面図 '),
            (['F3'], 'F6', 9, (45, 35), ' 等角図 '),
            (['F3'], 'F3', 1, (0, 0), ' 正面図 '),
        ]
        for prefix, key, count, view, text in cases:
            with self.subTest(start=prefix, key=key):
                r = self.run_wv(prefix + ['dump a', key, 'dump b'])
                b = r.state('b')
                self.assertEqual(frames(r, 'a', 'b'), count)
                self.assertEqual((b['yaw'], b['pitch']), view)
                self.assertEqual(label(r, 'b')[0], text)

    def test_start_angles_of_the_long_turns(self):
        r = self.run_wv(['F5'] + ['RIGHT'] * 22 + ['dump a'])
        self.assertEqual(r.state('a')['yaw'], 200)

    def test_shift_jumps_in_one_frame(self):
        r = self.run_wv(['dump a', 'S-F3', 'dump b'])
        b = r.state('b')
        self.assertEqual(frames(r, 'a', 'b'), 1)
        self.assertEqual((b['yaw'], b['pitch']), (0, 0))
        self.assertEqual(label(r, 'b'), (' 正面図 ', 'e' * 8))


class CursorKeys(WireviewTest):
    def test_steps_wrap_around(self):
        r = self.run_wv(['F3', 'LEFT', 'dump left', 'RIGHT', 'dump right',
                         'DOWN', 'dump down', 'UP', 'dump up'])
        self.assertEqual(r.state('left')['yaw'], 355)
        self.assertEqual(r.state('right')['yaw'], 0)
        self.assertEqual(r.state('down')['pitch'], 355)
        self.assertEqual(r.state('up')['pitch'], 0)
        self.assertEqual(frames(r, 'left', 'right'), 1)
        # Back at the front view the label is printed again.
        self.assertEqual(label(r, 'up')[0], ' 正面図 ')

    def test_label_during_the_step_then_blank_off_the_standard_views(self):
        r = self.run_wv(['RIGHT', '@1 dump mid', 'dump after'])
        self.assertEqual(label(r, 'mid'), ('   →   ', 'e' * 8))
        self.assertEqual(r.state('after')['yaw'], 50)
        self.assertEqual(label(r, 'after'), (' ' * 8, '0' * 8))


class Zoom(WireviewTest):
    def zoom_run(self, key, presses, factor):
        steps = [key] * (presses - 1) + ['dump last_but_one', key,
                                         'dump last', key, 'dump after']
        r = self.run_wv(steps, args=[ZOOM_ONE])
        zoom, expected = 1.0, []
        for _ in range(presses + 1):
            limit_reached = zoom > 10 if factor > 1 else zoom <= f32(0.1)
            if not limit_reached:
                zoom = f32(zoom * f32(factor))
            expected.append(zoom)
        tones = r.state('after')['tones'][-(presses + 1):]
        self.assertEqual(tones, [[float(round(1200 / z)), 0.2] for z in expected])
        self.assertEqual(frames(r, 'last', 'after'), 1)
        return r

    def test_zoom_in_stops_growing_after_25_presses(self):
        r = self.zoom_run('F1', 25, 1.1)
        self.assertLessEqual(r.state('last_but_one')['zoom'], 10)
        self.assertAlmostEqual(r.state('last')['zoom'], 10.83, places=2)
        self.assertEqual(r.state('after')['zoom'], r.state('last')['zoom'])

    def test_zoom_out_stops_shrinking_after_22_presses(self):
        r = self.zoom_run('F2', 22, 0.9)
        self.assertGreater(r.state('last_but_one')['zoom'], 0.1)
        self.assertAlmostEqual(r.state('last')['zoom'], 0.0985, places=4)
        self.assertEqual(r.state('after')['zoom'], r.state('last')['zoom'])

    def test_zoom_label_during_the_frame_and_no_delay(self):
        r = self.run_wv(['dump a', 'F1', '@1 dump mid', 'dump b'])
        self.assertEqual(label(r, 'mid'), (' 拡大中 ', 'd' * 8))
        self.assertEqual(label(r, 'b'), (' ' * 8, '0' * 8))
        self.assertEqual(r.state('b')['yaw'], 45)


if __name__ == '__main__':
    unittest.main()
