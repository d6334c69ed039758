"""The first picture: the default solid after the zoom-in animation, and a
headless run that never sleeps in real time."""
import math
import struct
import time
import unittest

from wvtest import WireviewTest

PI = 3.14159


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def zoom_in_scales(zoom):
    """Scales of the zoom-in frames in single precision: s = 0.1, then
    s = s x 1.1 and a frame, while zoom - 0.1 >= s."""
    zoom, s, scales = f32(zoom), f32(0.1), []
    while True:
        s = f32(s * f32(1.1))
        scales.append(s)
        if not f32(zoom - f32(0.1)) >= s:
            return scales


def project(x, y, z, yaw=45, pitch=35):
    t, p = yaw * PI / 180, pitch * PI / 180
    x1, y1, z1 = x * math.cos(t) - z * math.sin(t), y, x * math.sin(t) + z * math.cos(t)
    return x1, y1 * math.cos(p) - z1 * math.sin(p)


class StartupPicture(WireviewTest):
    def test_empty_script_shows_the_default_solid(self):
        r = self.run_wv([])
        self.assertEqual(r.status, 0)
        s = r.state()
        self.assertEqual((s['yaw'], s['pitch'], s['zoom']), (45, 35, 2.875))
        self.assertEqual(s['segment_count'], 15)
        self.assertEqual(s['points'][0], [40, 40, 20])
        # The start-up tune comes first, then one click per zoom-in frame.
        self.assertAlmostEqual(s['tones'][0][0], 164.81, places=1)
        clicks = s['tones'][11:]
        scale, expected = 0.1, []
        while True:
            scale *= 1.1
            expected.append(round(1200 / scale))
            if not 2.875 - 0.1 >= scale:
                break
        self.assertEqual([c[0] for c in clicks], expected)
        self.assertTrue(all(c[1] == 0.2 for c in clicks))
        # Zoom-in frames plus the final frame; the last frame shows page 1
        # when their number is odd.
        self.assertEqual(s['frames'], len(expected) + 1)
        self.assertEqual(s['shown_page'], s['frames'] % 2)

    def test_zoom_in_goes_on_while_the_scale_equals_zoom_minus_a_tenth(self):
        # /O1.2126025 gives a zoom 0.1 above the 35th zoom-in scale exactly,
        # so one more frame follows; a hair less stops at the 35th.
        for switch, count in (('/O1.2126025', 36), ('/O1.2126024', 35)):
            with self.subTest(switch=switch):
                s = self.run_wv([], args=[switch]).state()
                scales = zoom_in_scales(s['zoom'])
                self.assertEqual(len(scales), count)
                self.assertEqual(f32(f32(s['zoom']) - f32(0.1)) == scales[34],
                                 count == 36)
                clicks = [t for t in s['tones'] if t[1] == 0.2]
                self.assertEqual(clicks,
                                 [[float(round(1200 / z)), 0.2] for z in scales])
                self.assertEqual(s['frames'], count + 1)

    def test_segments_are_white_where_the_rotation_puts_them(self):
        r = self.run_wv([])
        page = r.page()
        cx, cy = project(40, 40, 20)
        for a, b in [((0, 80, 40), (40, 80, 40)), ((80, 0, 0), (0, 0, 0)),
                     ((0, 0, 40), (0, 0, 0))]:
            for t in (0.25, 0.5, 0.75):
                p = [a[i] + t * (b[i] - a[i]) for i in range(3)]
                vx, vy = project(*p)
                px = 20 + (vx - (cx - 320 / 2.875)) * 600 / (640 / 2.875)
                py = 20 + ((cy + 200 / 2.875) - vy) * 360 / (400 / 2.875)
                near = [page[y][x] for y in range(round(py) - 1, round(py) + 2)
                        for x in range(round(px) - 1, round(px) + 2)]
                self.assertIn(7, near, (a, b, t))

    def test_waits_in_a_headless_script_take_no_real_time(self):
        start = time.monotonic()
        r = self.run_wv(['wait 5', 'wait 5'])
        self.assertLess(time.monotonic() - start, 5)
        self.assertGreaterEqual(r.state()['clock'], 10)

    def test_bad_host_option_and_bad_step_stop_before_anything_starts(self):
        r = self.run_wv([], extra=['--frobnicate'])
        self.assertEqual(r.status, 2)
        self.assertIn('--frobnicate', r.stderr)
        r = self.run_wv(['F1', 'jump around'])
        self.assertEqual(r.status, 2)
        self.assertIn('line 2', r.stderr)
        self.assertIn('jump around', r.stderr)
        self.assertFalse(list(r.dumpdir.glob('*')))


if __name__ == '__main__':
    unittest.main()
