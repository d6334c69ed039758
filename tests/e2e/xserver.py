"""An Xvfb server of its own for the window tests and benchmarks: its screen
kept in a file (-fbdir), keys and look-ups through xdotool. Standard
library only (Debian packages xvfb, xdotool)."""
import os
import shutil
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
        the pid of the program, it must also have been waiting for input
        (blocked in poll or select, as the window's idle wait is) at every
        look in that time: a program that is still working, is waiting for
        the processor under load, or waits out a timed delay (a sleep) has
        not come to rest, however long its picture stays the same. False
        after timeout seconds."""
        deadline = time.monotonic() + timeout
        last, since = self.screen_bytes(), time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(SETTLE_LOOK_S if pid else 0.1)
            now = self.screen_bytes()
            if now != last or (pid and not waits_for_input(pid)):
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet_s:
                return True
        return False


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
