"""An Xvfb server of its own for the window tests and benchmarks: its screen
kept in a file (-fbdir), keys and look-ups through xdotool. Standard
library only (Debian packages xvfb, xdotool)."""
import os
import shutil
import struct
import subprocess
import tempfile
import time
from pathlib import Path


class XServer:
    """Starts Xvfb with one screen of width x height x 24; RuntimeError when
    it does not start."""

    def __init__(self, width, height, prefix='wv-xvfb-'):
        self.fbdir = Path(tempfile.mkdtemp(prefix=prefix))
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(
            ['Xvfb', '-displayfd', str(write_end), '-screen', '0',
             f'{width}x{height}x24', '-fbdir', str(self.fbdir),
             '-nolisten', 'tcp', '-noreset'],
            pass_fds=[write_end], stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        if not number:
            self.proc.kill()
            shutil.rmtree(self.fbdir, ignore_errors=True)
            raise RuntimeError('Xvfb did not start')
        self.display = ':' + number
        self.env = dict(os.environ, DISPLAY=self.display)
        for name in ('WAYLAND_DISPLAY', 'SDL_VIDEODRIVER', 'SDL_AUDIODRIVER'):
            self.env.pop(name, None)

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        shutil.rmtree(self.fbdir, ignore_errors=True)

    def screen_bytes(self):
        return (self.fbdir / 'Xvfb_screen0').read_bytes()

    def xdotool(self, *args):
        return subprocess.run(['xdotool', *args], env=self.env,
                              capture_output=True, text=True, timeout=30)

    def find_window(self, name, timeout=30):
        """The id of the first window whose name matches, or None."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            r = self.xdotool('search', '--name', name)
            if r.returncode == 0 and r.stdout.split():
                return r.stdout.split()[0]
            time.sleep(0.05)
        return None

    def settle(self, quiet_s, timeout, pid=None):
        """Wait until the screen has not changed for quiet_s seconds. Given
        the pid of the program, it and the X server must also have been
        waiting for input (blocked in poll or select, as the window's idle
        wait is) at every look in that time: a program that is still
        working, is waiting for the processor under load, or waits out a
        timed delay (a sleep) has not come to rest, however long its
        picture stays the same, and neither has a picture the server has
        yet to draw. False after timeout seconds."""
        deadline = time.monotonic() + timeout
        last, since = self.screen_bytes(), time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(SETTLE_LOOK_S if pid else 0.1)
            now = self.screen_bytes()
            if now != last or (pid and not (waits_for_input(pid) and
                                            waits_for_input(self.proc.pid))):
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet_s:
                return True
        return False

    def wait_for(self, condition, timeout=30):
        """Look at condition() until it holds: False after timeout
        seconds. A condition on what the program shows, not a fixed wait,
        so that a slow (loaded) machine only takes longer."""
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() >= deadline:
                return False
            time.sleep(SETTLE_LOOK_S)
        return True

    def encode(self, rows):
        """Rows of 0xRRGGBB values as the frame-buffer file stores them, for
        shows()."""
        encode = xwd_layout(self.screen_bytes()).encoder()
        return [encode(row) for row in rows]

    def shows(self, encoded, left, top):
        """Whether the screen holds the encoded rows with their first pixel
        at (left, top): compared byte for byte in the frame-buffer file,
        fast enough to look at many times a second."""
        data = self.screen_bytes()
        layout = xwd_layout(data)
        for y, want in enumerate(encoded):
            start = layout.offset(left, top + y)
            if data[start:start + len(want)] != want:
                return False
        return True


# How often settle looks at the program while it waits for a rest.
SETTLE_LOOK_S = 0.02


def waits_for_input(pid):
    """Whether the main thread of process pid sleeps in poll or select (the
    kernel function it waits in, /proc/PID/wchan); a timed sleep shows the
    nanosleep one. Where the kernel does not tell, sleeping at all counts."""
    proc = Path(f'/proc/{pid}')
    try:
        before = (proc / 'wchan').read_text().strip()
        state = (proc / 'stat').read_text().rsplit(')', 1)[1].split()[0]
        after = (proc / 'wchan').read_text().strip()
    except OSError:
        return False
    if state != 'S' or before != after:
        return False
    return after in ('', '0') or 'poll' in after or 'select' in after


class XwdLayout:
    """Where the pixels of an XWD file (the frame buffer of Xvfb -fbdir)
    are, and how a 0xRRGGBB value is stored there."""

    def __init__(self, header_size, ncolors, stride, bits_per_pixel, masks,
                 little_endian, width, height):
        if bits_per_pixel != 32:
            raise AssertionError(f'{bits_per_pixel} bits a pixel: run Xvfb '
                                 'with depth 24')
        self.start = header_size + 12 * ncolors
        self.stride = stride
        self.masks = masks
        self.order = '<' if little_endian else '>'
        self.width, self.height = width, height

    def offset(self, x, y):
        return self.start + y * self.stride + 4 * x

    def encoder(self):
        """A function of a row of 0xRRGGBB values to its bytes in the
        file."""
        shifts = [(m & -m).bit_length() - 1 for m in self.masks]
        cache = {}

        def value(c):
            v = cache.get(c)
            if v is None:
                channels = (c >> 16 & 255, c >> 8 & 255, c & 255)
                v = cache[c] = sum(ch << s for ch, s in zip(channels, shifts))
            return v

        def encode(row):
            return struct.pack(f'{self.order}{len(row)}I',
                               *(value(c) for c in row))
        return encode


def xwd_layout(data):
    """The XwdLayout of the XWD file in data."""
    for order in '>', '<':
        fields = struct.unpack(order + '25I', data[:100])
        if fields[1] == 7:  # file version
            break
    else:
        raise AssertionError('not an XWD file')
    return XwdLayout(header_size=fields[0], ncolors=fields[19],
                     stride=fields[12], bits_per_pixel=fields[11],
                     masks=fields[14:17], little_endian=fields[7] == 0,
                     width=fields[4], height=fields[5])
