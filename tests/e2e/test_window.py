"""The real window under Xvfb: wireview is driven with real key events
(xdotool), and what the X server shows is compared with the headless dump of
the same keys: the same picture, scaled by a whole factor and centred.

Xvfb keeps its screen in a file (-fbdir), which is read as the screenshot;
no other tool is needed. The beeper is heard through SDL's disk audio
driver. Skipped when Xvfb or xdotool are not installed.
"""
import array
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

from test_wav import RATE, TICK_S, soundings, tune_schedule
from wvtest import PALETTE, WIREVIEW, read_png, run_wireview
from xserver import XServer, xwd_layout

SCREEN_W, SCREEN_H = 1400, 900
PICTURE_W, PICTURE_H = 640, 400

# The keys of one session, as xdotool presses them in the window and as
# the key script gives them to the headless run. Kana mode (Scroll Lock)
# gives ｻ on X, ﾝ on Y and, with SHIFT, ｯ on Z; CAPS LOCK gives upper case;
# Alt+Return (full screen and back) gives the program nothing. (Without a
# window manager the X window keeps its size in full screen, so only the
# way back is looked at.)
SESSION = [
    (['F3'], 'F3'),
    (['F8'], 'F8'),
    (['x'], 'x'),
    (['Scroll_Lock', 'x'], 'ｻ'),
    (['y'], 'ﾝ'),
    (['shift+z'], 'S-ｯ'),
    (['Scroll_Lock', 'Caps_Lock', 'y'], 'Y'),
    (['Caps_Lock', 'Return'], 'RET'),
    (['shift+x'], 'S-X'),
    (['shift+x'], 'S-X'),
    (['alt+Return'], None),
    (['alt+Return'], None),
    (['Return'], 'RET'),
    (['Left'], 'LEFT'),
    (['Up'], 'UP'),
]

# The window's present counter (loaded in front of SDL2), and the frames of
# a spin it is watched for.
PRESENT_COUNTER = (Path(__file__).resolve().parent.parent.parent / 'bench' /
                   'present_counter.c')
SPIN_FRAMES = 30

# State that depends on real time rather than on the keys.
TIMING_KEYS = {'clock', 'wait_count'}


def tool(name):
    return shutil.which(name)


def read_xwd(path):
    """The screen of an Xvfb frame-buffer file (XWD format) as rows of
    0xRRGGBB values."""
    data = Path(path).read_bytes()
    layout = xwd_layout(data)
    width, height, stride = layout.width, layout.height, layout.stride
    pixels = array.array('I')
    pixels.frombytes(data[layout.start:layout.start + stride * height])
    if (layout.order == '<') != (sys.byteorder == 'little'):
        pixels.byteswap()
    shifts = [(m & -m).bit_length() - 1 for m in layout.masks]

    def rgb(v):
        return tuple((v & m) >> s for m, s in zip(layout.masks, shifts))

    per_row = stride // 4
    cache = {}
    rows = []
    for y in range(height):
        row = pixels[y * per_row:y * per_row + width]
        out = []
        for v in row:
            c = cache.get(v)
            if c is None:
                r, g, b = rgb(v)
                c = cache[v] = (r << 16) | (g << 8) | b
            out.append(c)
        rows.append(out)
    return rows


def png_rgb(path):
    """A dump PNG as rows of 0xRRGGBB values."""
    out = []
    for row in read_png(path):
        line = []
        for c in row:
            r, g, b = PALETTE[c] if isinstance(c, int) else c
            line.append((r << 16) | (g << 8) | b)
        out.append(line)
    return out


def fitted_mismatches(screen, picture, left, top, width, height, limit=5):
    """Pixels of the picture whose middle, on the screen where the picture
    fills (left, top, width, height), does not show their colour (each
    channel within 8 levels; the edges between pixels may be blended)."""
    sx, sy = width / PICTURE_W, height / PICTURE_H
    bad, first = 0, []
    for y, row in enumerate(picture):
        shown = screen[top + int((y + 0.5) * sy)]
        for x, want in enumerate(row):
            got = shown[left + int((x + 0.5) * sx)]
            if any(abs((got >> k & 255) - (want >> k & 255)) > 8
                   for k in (0, 8, 16)):
                bad += 1
                if len(first) < limit:
                    first.append((x, y, hex(want), hex(got)))
    return bad, first


def longest_blend(line):
    """The longest run of pixels that are none of the eight colours: one
    pixel at an edge for a sharp scaling, more for a blurred one."""
    colours = {(r << 16) | (g << 8) | b for r, g, b in PALETTE}
    longest = run = 0
    for v in line:
        run = 0 if v in colours else run + 1
        longest = max(longest, run)
    return longest


def picture_mismatches(screen, picture, left, top, scale, limit=5):
    """Pixels of the picture that the screen, from (left, top), does not
    show as a scale x scale block of their colour: (count, first few)."""
    bad, first = set(), []
    for y, row in enumerate(picture):
        want = [c for c in row for _ in range(scale)]
        for dy in range(scale):
            shown = screen[top + y * scale + dy][left:left + len(want)]
            if shown == want:
                continue
            for x in range(len(row)):
                block = shown[x * scale:(x + 1) * scale]
                if block != want[x * scale:(x + 1) * scale] and (x, y) not in bad:
                    bad.add((x, y))
                    if len(first) < limit:
                        first.append((x, y, hex(row[x]),
                                      [hex(c) for c in block]))
    return len(bad), first


def wait_for_png(path, timeout=10):
    """The picture of a PNG file another process writes, once it is there
    whole."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            return png_rgb(path)
        except Exception:
            if time.monotonic() >= deadline:
                raise
        time.sleep(0.02)


class XDisplay(XServer):
    """An Xvfb server of its own, with its screen in a file."""

    def __init__(self):
        try:
            super().__init__(SCREEN_W, SCREEN_H)
        except RuntimeError as e:
            raise unittest.SkipTest(str(e))

    def screen(self):
        return read_xwd(self.fbdir / 'Xvfb_screen0')

    def geometry(self, window):
        r = self.xdotool('getwindowgeometry', '--shell', window)
        values = dict(line.split('=', 1) for line in r.stdout.split() if '=' in line)
        return (int(values['X']), int(values['Y']), int(values['WIDTH']),
                int(values['HEIGHT']))

    # The program on the display, whose rest settle waits for.
    pid = None

    def settle(self, quiet_s=0.3, timeout=30):
        return super().settle(quiet_s, timeout, self.pid)

    def close_window(self, window):
        """Ask the window to close as a window manager does: a
        WM_DELETE_WINDOW client message (raw X protocol, no library)."""
        sock = socket.socket(socket.AF_UNIX)
        sock.connect(f'/tmp/.X11-unix/X{self.display[1:]}')
        sock.sendall(struct.pack('<BxHHHHxx', ord('l'), 11, 0, 0, 0))
        head = self._recv(sock, 8)
        if head[0] != 1:
            raise AssertionError('X connection refused')
        self._recv(sock, struct.unpack('<H', head[6:8])[0] * 4)

        def atom(name):
            body = name.encode() + b'\0' * (-len(name) % 4)
            sock.sendall(struct.pack('<BBHHxx', 16, 0, 2 + len(body) // 4,
                                     len(name)) + body)
            while True:
                reply = self._recv(sock, 32)
                if reply[0] == 1:
                    return struct.unpack('<I', reply[8:12])[0]
                if reply[0] == 0:
                    raise AssertionError('InternAtom failed')

        protocols, delete = atom('WM_PROTOCOLS'), atom('WM_DELETE_WINDOW')
        wid = int(window)
        event = struct.pack('<BBHII5I', 33, 32, 0, wid, protocols, delete, 0,
                            0, 0, 0)
        sock.sendall(struct.pack('<BBHII', 25, 0, 11, wid, 0) + event)
        # A round trip so the event has left before the socket closes.
        atom('WM_NAME')
        sock.close()

    @staticmethod
    def _recv(sock, n):
        data = b''
        while len(data) < n:
            chunk = sock.recv(n - len(data))
            if not chunk:
                raise AssertionError('X connection closed')
            data += chunk
        return data


@unittest.skipUnless(tool('Xvfb') and tool('xdotool'),
                     'Xvfb and xdotool are needed (Debian packages xvfb, xdotool)')
class WindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = XDisplay()

    @classmethod
    def tearDownClass(cls):
        cls.x.close()

    def start(self, *args, env=None):
        workdir = Path(tempfile.mkdtemp(prefix='wv-window-'))
        dumpdir = Path(tempfile.mkdtemp(prefix='wv-window-dump-'))
        self.addCleanup(shutil.rmtree, workdir, ignore_errors=True)
        self.addCleanup(shutil.rmtree, dumpdir, ignore_errors=True)
        proc = subprocess.Popen([WIREVIEW, '--mute', f'--dump={dumpdir}', *args],
                                cwd=workdir, env=env or self.x.env,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)

        def stop():
            if proc.poll() is None:
                proc.kill()
            proc.communicate()
        self.addCleanup(stop)
        self.x.pid = proc.pid
        window = self.x.find_window('^wireview')
        self.assertIsNotNone(window, 'no window appeared')
        self.x.xdotool('windowfocus', '--sync', window)
        self.assertTrue(self.x.settle(), 'the start-up never came to rest')
        return proc, window, workdir, dumpdir

    def assert_picture(self, expected, window, scale):
        wx, wy, ww, wh = self.x.geometry(window)
        left = wx + (ww - PICTURE_W * scale) // 2
        top = wy + (wh - PICTURE_H * scale) // 2
        screen = self.x.screen()
        count, first = picture_mismatches(screen, expected, left, top, scale)
        self.assertEqual(count, 0, f'{count} pixels differ, e.g. (x, y, '
                         f'expected, shown) {first}')
        # Around the picture the window is black.
        for x, y in ((wx, wy), (wx + ww - 1, wy + wh - 1)):
            if x < left or y < top:
                self.assertEqual(screen[y][x], 0)

    def wait_for_picture(self, picture, window, scale, timeout=30):
        """Wait until the window shows picture (rows of 0xRRGGBB values) at
        a whole scale, centred, as assert_picture looks at it: the program
        has taken the keys and drawn what they give, however slowly a
        loaded machine lets it. False after timeout seconds."""
        rows = [[c for c in row for _ in range(scale)]
                for row in picture for _ in range(scale)]
        encoded = self.x.encode(rows)

        def shown():
            wx, wy, ww, wh = self.x.geometry(window)
            return self.x.shows(encoded,
                                wx + (ww - PICTURE_W * scale) // 2,
                                wy + (wh - PICTURE_H * scale) // 2)
        return self.x.wait_for(shown, timeout)

    def test_keys_give_the_same_picture_and_state_as_headless(self):
        # The headless run dumps the picture after each step: the window
        # must show it before the next key is pressed. (Full screen shows
        # it fitted to the screen, so the keys for the host are not looked
        # at; the next step's picture is at scale 2 again.)
        steps, after = [], []
        for keys, step in SESSION:
            if step:
                after.append(f'step{len(steps) // 2}')
                steps += [step, f'dump {after[-1]}']
            else:
                after.append(None)
        headless = run_wireview(steps)
        self.addCleanup(shutil.rmtree, headless.dumpdir, ignore_errors=True)
        self.assertEqual(headless.status, 0, headless.stderr)
        expected = png_rgb(headless.dumpdir / 'final.png')
        pictures = {name: png_rgb(headless.dumpdir / f'{name}.png')
                    for name in set(after) if name}

        proc, window, workdir, dumpdir = self.start()
        self.assertEqual(self.x.geometry(window)[2:], (1280, 800))
        for (keys, _), name in zip(SESSION, after):
            for key in keys:
                self.x.xdotool('key', key)
            if name and not self.wait_for_picture(pictures[name], window, 2):
                with self.subTest(keys=keys, headless=name):
                    self.assert_picture(pictures[name], window, 2)
            self.assertTrue(self.x.settle(), f'no rest after {keys}')
        # The window at its default scale of 2, as the headless picture.
        self.assert_picture(expected, window, 2)

        # F12 saves the composed screen in the current directory.
        self.assertEqual(self.take_screenshot(workdir), expected)

        # A resized window keeps the picture at a whole scale, centred.
        self.x.xdotool('windowsize', '--sync', window, '1390', '870')
        self.wait_for_picture(expected, window, 2)
        self.assertTrue(self.x.settle())
        self.assertEqual(self.x.geometry(window)[2:], (1390, 870))
        self.assert_picture(expected, window, 2)
        self.x.xdotool('windowsize', '--sync', window, '1000', '700')
        self.wait_for_picture(expected, window, 1)
        self.assertTrue(self.x.settle())
        self.assert_picture(expected, window, 1)

        # Closing the window ends the run at once with status 0; the final
        # dump holds the same state as the headless run's.
        self.x.close_window(window)
        try:
            status = proc.wait(10)
        except subprocess.TimeoutExpired:
            self.fail('the program did not end when its window was closed')
        self.assertEqual(status, 0, proc.stderr.read().decode('utf-8', 'replace'))
        state = json.loads((dumpdir / 'final.state.json').read_text('utf-8'))
        want = headless.state()
        for key in sorted(set(want) - TIMING_KEYS):
            with self.subTest(key=key):
                self.assertEqual(state.get(key), want[key])
        self.assertEqual((dumpdir / 'final.screen.txt').read_text('utf-8'),
                         (headless.dumpdir / 'final.screen.txt').read_text('utf-8'))

    @unittest.skipUnless(tool('cc'), 'a C compiler is needed')
    def test_a_spin_presents_every_frame_once(self):
        # Each present during a spin carries a new picture: the arrow that
        # is printed and blanked again between two frames leaves the cells
        # as they were, and is no reason to present once more. The
        # presents and the new frames among them (presents after a texture
        # update) are counted in front of SDL by bench/present_counter.c.
        tmp = Path(tempfile.mkdtemp(prefix='wv-window-presents-'))
        self.addCleanup(shutil.rmtree, tmp, ignore_errors=True)
        library = tmp / 'present_counter.so'
        subprocess.run(['cc', '-shared', '-fPIC', '-o', str(library),
                        str(PRESENT_COUNTER), '-ldl'], check=True)
        counts = tmp / 'counts'
        counts.write_bytes(b'\0' * 32)
        env = dict(self.x.env, LD_PRELOAD=str(library),
                   WV_PRESENT_COUNTS=str(counts),
                   # The sanitizer runtime need not come first here.
                   ASAN_OPTIONS=':'.join(filter(None, (
                       os.environ.get('ASAN_OPTIONS'),
                       'verify_asan_link_order=0'))))

        def read():
            return struct.unpack('<QQ', counts.read_bytes()[:16])
        proc, window, _, _ = self.start(env=env)
        presents, frames = read()
        self.assertGreater(frames, 0, 'no frame counted')
        self.x.xdotool('key', 'space')
        deadline = time.monotonic() + 30
        while read()[1] < frames + SPIN_FRAMES and time.monotonic() < deadline:
            time.sleep(0.05)
        now_presents, now_frames = read()
        self.x.xdotool('key', 'Escape')
        self.assertGreaterEqual(now_frames - frames, SPIN_FRAMES)
        self.assertEqual(now_presents - presents, now_frames - frames)
        self.x.close_window(window)
        self.assertEqual(proc.wait(10), 0)

    def test_beeper_plays_the_startup_tune_on_the_audio_device(self):
        # SDL's disk audio driver stands in for the sound card: it writes
        # what the device callback plays to a file, in real time.
        raw = Path(tempfile.mkdtemp(prefix='wv-audio-')) / 'device.raw'
        self.addCleanup(shutil.rmtree, raw.parent, ignore_errors=True)
        env = dict(self.x.env, SDL_AUDIODRIVER='disk',
                   SDL_DISKAUDIOFILE=str(raw))
        proc = subprocess.Popen([WIREVIEW], env=env, cwd=raw.parent,
                                stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: proc.poll() is None and proc.kill())
        window = self.x.find_window('^wireview')
        self.assertIsNotNone(window, 'no window appeared')
        schedule = tune_schedule()
        tune_s = sum(length for _, length in schedule)
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            time.sleep(0.2)
            if raw.exists() and raw.stat().st_size > (tune_s + 0.5) * RATE * 2:
                break
        self.x.close_window(window)
        self.assertEqual(proc.wait(10), 0)
        samples = array.array('h', raw.read_bytes())
        if sys.byteorder != 'little':
            samples.byteswap()
        found = [s for s in soundings(list(samples)) if s[1] > 0.1]
        self.assertGreaterEqual(len(found), len(schedule), found)
        for k, ((f, length), (start, duration, measured)) in enumerate(
                zip(schedule, found)):
            with self.subTest(note=k + 1):
                self.assertAlmostEqual(measured, f, delta=0.02 * f)
                self.assertAlmostEqual(duration, length, delta=TICK_S)

    def take_screenshot(self, workdir):
        """F12 in the window: the composed picture, unscaled. F12 says for
        three seconds over the bottom row which file it wrote
        (tests/e2e/test_window_screenshot.py); this returns once the window
        shows the program's picture again, as it did before F12."""
        before = self.x.screen_bytes()
        taken = set(workdir.glob('wireview-*.png'))
        self.x.xdotool('key', 'F12')
        self.assertTrue(self.x.wait_for(
            lambda: set(workdir.glob('wireview-*.png')) - taken),
            'F12 wrote no file')
        new, = set(workdir.glob('wireview-*.png')) - taken
        picture = wait_for_png(new)
        self.assertTrue(self.x.wait_for(lambda: self.x.screen_bytes() != before),
                        'F12 said nothing')
        self.assertTrue(self.x.wait_for(lambda: self.x.screen_bytes() == before),
                        'the notice of F12 stayed')
        self.assertTrue(self.x.settle())
        return picture

    def assert_fitted(self, window, workdir, layout):
        """The window at layout (x, y, w, h) inside it: the picture fills
        it, sharp, black around it."""
        expected = self.take_screenshot(workdir)
        wx, wy, ww, wh = self.x.geometry(window)
        left, top, width, height = layout
        screen = self.x.screen()
        count, first = fitted_mismatches(screen, expected, wx + left, wy + top,
                                         width, height)
        self.assertEqual(count, 0, f'{count} pixels differ, e.g. (x, y, '
                         f'expected, shown) {first}')
        # Sharp: an edge between two pixels is blended over one screen pixel
        # at most, across (along the middles of the picture's rows) and down
        # (along the middles of its columns).
        sx, sy = width / PICTURE_W, height / PICTURE_H
        rows = screen[wy + top:wy + top + height]
        blended = 0
        for y in range(0, PICTURE_H, 3):
            row = rows[int((y + 0.5) * sy)][wx + left:wx + left + width]
            self.assertLessEqual(longest_blend(row), 1, f'row {y}')
            blended += longest_blend(row)
        # And not nearest neighbour, which would make some pixels a screen
        # pixel wider than others: the edges are filtered.
        self.assertGreater(blended, 0)
        for x in range(0, PICTURE_W, 5):
            column = [r[wx + left + int((x + 0.5) * sx)] for r in rows]
            self.assertLessEqual(longest_blend(column), 1, f'column {x}')
        # Black around the picture.
        for y in range(wy, wy + top):
            self.assertEqual(set(screen[y][wx:wx + ww]), {0})
        for y in range(wy, wy + wh, 50):
            self.assertEqual(set(screen[y][wx:wx + left]), {0} if left else set())

    def test_scale_fit_fills_the_window_at_any_scale(self):
        # On the 1400 x 900 screen the widest picture is 1400 x 875: the
        # window opens at that size, the picture 2.1875 times.
        proc, window, workdir, _ = self.start('--scale=fit')
        self.assertEqual(self.x.geometry(window)[2:], (1400, 875))
        self.assert_fitted(window, workdir, (0, 0, 1400, 875))
        # Resized, the picture fills the new window's limiting side, centred
        # with black borders: here its height, 1.75 times.
        self.x.xdotool('windowsize', '--sync', window, '1300', '700')
        self.assertTrue(self.x.settle())
        self.assert_fitted(window, workdir, (90, 0, 1120, 700))
        self.x.close_window(window)
        self.assertEqual(proc.wait(10), 0)
        self.assertEqual(proc.stderr.read(), b'')

    def test_fullscreen_fits_the_picture_to_the_screen(self):
        proc, window, workdir, _ = self.start('--fullscreen')
        self.assertEqual(self.x.geometry(window)[2:], (SCREEN_W, SCREEN_H))
        # 1400 x 875, 12 lines of black above it and 13 below.
        self.assert_fitted(window, workdir, (0, 12, 1400, 875))
        self.x.close_window(window)
        self.assertEqual(proc.wait(10), 0)

    def test_a_scale_too_large_for_the_screen_is_said(self):
        proc, window, _, _ = self.start('--scale=3')
        # 3 x 640 x 400 does not fit 1400 x 900: the window takes 2, and
        # says so.
        self.assertEqual(self.x.geometry(window)[2:], (1280, 800))
        self.x.close_window(window)
        self.assertEqual(proc.wait(10), 0)
        stderr = proc.stderr.read().decode('utf-8', 'replace')
        self.assertIn('--scale=3 does not fit the screen (1400 x 900', stderr)
        self.assertIn('using --scale=2', stderr)

    def test_scale_option_sets_the_window_size(self):
        proc, window, _, _ = self.start('--scale=1')
        self.assertEqual(self.x.geometry(window)[2:], (640, 400))
        self.x.close_window(window)
        self.assertEqual(proc.wait(10), 0)


class NoDisplayTest(unittest.TestCase):
    def test_without_a_display_says_to_use_headless(self):
        env = {k: v for k, v in os.environ.items()
               if k not in ('DISPLAY', 'WAYLAND_DISPLAY', 'SDL_VIDEODRIVER')}
        tmp = tempfile.mkdtemp(prefix='wv-nodisplay-')
        self.addCleanup(shutil.rmtree, tmp, ignore_errors=True)
        r = subprocess.run([WIREVIEW, '--mute'], env=env, cwd=tmp,
                           capture_output=True, text=True, timeout=60)
        self.assertEqual(r.returncode, 1)
        lines = r.stderr.strip().splitlines()
        self.assertEqual(len(lines), 1, r.stderr)
        self.assertIn('--headless', lines[0])


if __name__ == '__main__':
    unittest.main()
