"""The window on a 1366 x 768 laptop screen: the default scale 2 does not
fit and is said on standard error; --scale=fit under a window manager
(openbox) keeps the window's whole frame, title bar included, on the
screen."""
import os
import shutil
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

from wvtest import WIREVIEW
from xserver import XServer

SCREEN_W, SCREEN_H = 1366, 768


class LaptopScreen(unittest.TestCase):
    def setUp(self):
        try:
            self.x = XServer(SCREEN_W, SCREEN_H, prefix='wv-laptop-')
        except RuntimeError as e:
            self.skipTest(str(e))
        self.addCleanup(self.x.close)

    def start(self, *args):
        work = tempfile.mkdtemp(prefix='wv-laptop-run-')
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        proc = subprocess.Popen([WIREVIEW, '--mute', *args], cwd=work,
                                env=self.x.env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)
        self.addCleanup(lambda: proc.poll() is None and proc.kill())
        window = self.x.find_window('^wireview')
        self.assertIsNotNone(window, 'no window appeared')
        return proc, window

    def geometry(self, window):
        r = self.x.xdotool('getwindowgeometry', '--shell', window)
        v = dict(line.split('=', 1) for line in r.stdout.split() if '=' in line)
        return int(v['X']), int(v['Y']), int(v['WIDTH']), int(v['HEIGHT'])

    def stop(self, proc, window):
        self.x.xdotool('windowclose', window)
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
        return proc.stderr.read().decode('utf-8', 'replace')

    def test_the_default_scale_that_does_not_fit_is_said(self):
        proc, window = self.start()
        self.assertEqual(self.geometry(window)[2:], (640, 400))
        stderr = self.stop(proc, window)
        self.assertIn('wireview: the default --scale=2 does not fit the '
                      'screen (1366 x 768 usable); using --scale=1', stderr)

    @unittest.skipUnless(shutil.which('openbox') and shutil.which('xprop'),
                         'no openbox or xprop')
    def test_fit_keeps_the_frame_on_the_screen(self):
        wm = subprocess.Popen(['openbox', '--sm-disable'], env=self.x.env,
                              stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: (wm.terminate(), wm.wait(10)))
        # openbox owns the screen once it has set its supporting window.
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            r = subprocess.run(['xprop', '-root', '_NET_SUPPORTING_WM_CHECK'],
                               env=self.x.env, capture_output=True, text=True)
            if 'window id' in r.stdout:
                break
            time.sleep(0.1)
        else:
            self.skipTest('openbox did not start')
        proc, window = self.start('--scale=fit')

        def frame_extents():
            r = subprocess.run(['xprop', '-id', window, '_NET_FRAME_EXTENTS'],
                               env=self.x.env, capture_output=True, text=True)
            return r.stdout.split('=')[1] if '=' in r.stdout else None
        # Framed by openbox, and the program done with the size it got.
        self.assertTrue(self.x.wait_for(lambda: frame_extents() is not None),
                        'openbox gave the window no frame')
        self.assertTrue(self.x.settle(0.3, 30, proc.pid),
                        'the program never came to rest in its frame')
        left, right, top, bottom = (int(v) for v in
                                    frame_extents().split(','))
        self.assertGreater(top, 0, 'openbox gave the window no title bar')
        x, y, w, h = self.geometry(window)
        # The whole frame on the screen, the picture's shape kept.
        self.assertGreaterEqual(y - top, 0)
        self.assertLessEqual(y + h + bottom, SCREEN_H)
        self.assertGreaterEqual(x - left, 0)
        self.assertLessEqual(x + w + right, SCREEN_W)
        self.assertEqual(h, SCREEN_H - top - bottom)
        # xdotool's close destroys the window under a window manager: the
        # run is simply ended here.
        proc.kill()
        proc.wait(10)


if __name__ == '__main__':
    unittest.main()
