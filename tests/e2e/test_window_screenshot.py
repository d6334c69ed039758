"""F12 in the window says on the bottom row, for a few seconds, which file
it wrote, or on a full disk why it could not (and leaves no file); the
program's own screen is not changed by it."""
import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from test_window import XDisplay
from wvtest import WIREVIEW

YELLOW = 0xFFFF00  # as the screen reader gives a pixel
NOTICE_ROWS = range(384, 400)  # row 25 at scale 1
NOTICE_WIDTH = 320             # 40 cells
# Yellow pixels of a notice: its cells are filled yellow, the text black.
NOTICE_SHOWN = 1000


def program_pid(pid):
    """The process of wireview: pid itself, or the first of its descendants
    that runs wireview."""
    children = {}
    for stat in Path('/proc').glob('[0-9]*/stat'):
        try:
            fields = stat.read_text().rsplit(')', 1)
        except OSError:
            continue
        name = fields[0].split('(', 1)[1]
        children.setdefault(int(fields[1].split()[1]), []).append(
            (int(stat.parent.name), name))
    found, todo = [], [pid]
    while todo:
        for child, name in children.get(todo.pop(0), []):
            if name == 'wireview':
                found.append(child)
            todo.append(child)
    return found[0] if found else pid


class ScreenshotNotice(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = XDisplay()

    @classmethod
    def tearDownClass(cls):
        cls.x.close()

    def launch(self, cmd, cwd):
        proc = subprocess.Popen(cmd, cwd=cwd, env=self.x.env,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.addCleanup(lambda: (proc.poll() is None and proc.kill(),
                                 proc.communicate()))
        window = self.x.find_window('^wireview')
        self.assertIsNotNone(window, 'no window appeared')
        # The program may be a child of the command (unshare, sh).
        self.x.pid = program_pid(proc.pid)
        self.assertTrue(self.x.settle(), 'the start-up never came to rest')
        return proc, window

    def notice(self, window):
        """The bottom row's first 40 cells as they show: a tuple of pixels,
        and how many are yellow (the notice's colour)."""
        wx, wy, _, _ = self.x.geometry(window)
        screen = self.x.screen()
        cells = tuple(tuple(screen[wy + y][wx:wx + NOTICE_WIDTH])
                      for y in NOTICE_ROWS)
        return cells, sum(row.count(YELLOW) for row in cells)

    def press_f12(self, window):
        """F12, and the bottom row once the notice shows there (or as it is
        after a while without one)."""
        self.x.xdotool('key', 'F12')
        self.x.wait_for(lambda: self.notice(window)[1] > NOTICE_SHOWN)
        return self.notice(window)

    def test_a_written_file_is_said_then_gone(self):
        work = Path(tempfile.mkdtemp(prefix='wv-shot-'))
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        proc, window = self.launch([WIREVIEW, '--mute', '--scale=1'], work)
        before, yellow = self.notice(window)
        self.assertEqual(yellow, 0)
        said, yellow = self.press_f12(window)
        self.assertGreater(yellow, NOTICE_SHOWN)
        shot = work / 'wireview-0001.png'
        self.assertGreater(shot.stat().st_size, 1000)
        # It goes by itself, and the row is as before.
        self.x.wait_for(lambda: self.notice(window)[1] == 0)
        after, yellow = self.notice(window)
        self.assertEqual(yellow, 0)
        self.assertEqual(after, before)
        self.x.close_window(window)
        _, stderr = proc.communicate(timeout=20)
        self.assertEqual(proc.returncode, 0, stderr.decode('utf-8', 'replace'))
        self.__class__.written_notice = said

    @unittest.skipUnless(os.geteuid() == 0 and shutil.which('unshare'),
                         'needs root and unshare for a small full disk')
    def test_b_full_disk_is_said_and_leaves_no_file(self):
        work = Path(tempfile.mkdtemp(prefix='wv-shot-full-'))
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        (work / 'disk').mkdir()
        listing = work / 'listing.txt'
        # A 64 KiB disk, filled up, in a mount namespace of its own.
        script = ('mount -t tmpfs -o size=64k tmpfs "$1" && cd "$1" && '
                  '{ cat /dev/zero > fill 2>/dev/null; true; } && '
                  '"$2" --mute --scale=1; status=$?; ls "$1" > "$3"; '
                  'exit $status')
        proc, window = self.launch(
            ['unshare', '-m', 'sh', '-c', script, 'sh', str(work / 'disk'),
             WIREVIEW, str(listing)], work)
        said, yellow = self.press_f12(window)
        self.assertGreater(yellow, NOTICE_SHOWN)
        written = getattr(self.__class__, 'written_notice', None)
        if written is not None:
            self.assertNotEqual(said, written)
        self.x.close_window(window)
        _, stderr = proc.communicate(timeout=20)
        self.assertEqual(proc.returncode, 0, stderr.decode('utf-8', 'replace'))
        self.assertIn('No space left on device',
                      stderr.decode('utf-8', 'replace'))
        self.assertEqual(listing.read_text().split(), ['fill'])


if __name__ == '__main__':
    unittest.main()
