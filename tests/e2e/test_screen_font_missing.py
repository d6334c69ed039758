"""The screen's glyphs are carried in the program, taken from the
Shinonome bitmap fonts when it is built: wireview shows its text also on a
machine without xfonts-shinonome (only recommended by the package). The
font folder is hidden in a mount namespace of its own (root and unshare
needed) and the screen is compared with one made with the fonts there."""
import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from wvtest import WIREVIEW, read_png

FONT_DIR = '/usr/share/fonts/X11/misc'


def screen_picture(hide_fonts):
    """The start screen's dump picture and the run, with or without the
    font folder."""
    work = Path(tempfile.mkdtemp(prefix='wv-nofont-'))
    try:
        (work / 'script').write_text('dump a\n')
        command = [WIREVIEW, '--headless', '--script=script', '--dump=out']
        if hide_fonts:
            empty = work / 'empty'
            empty.mkdir()
            command = ['unshare', '-m', 'sh', '-c',
                       f'mount --bind "$1" {FONT_DIR} && shift && exec "$@"',
                       'sh', str(empty)] + command
        r = subprocess.run(command, capture_output=True, text=True,
                           timeout=60, cwd=work)
        picture = read_png(work / 'out' / 'a.png') if r.returncode == 0 else None
        return picture, r
    finally:
        shutil.rmtree(work, ignore_errors=True)


@unittest.skipUnless(os.geteuid() == 0 and shutil.which('unshare'),
                     'needs root and unshare to hide the font')
class ScreenFontMissing(unittest.TestCase):
    def test_the_text_shows_without_the_font_files(self):
        expected, _ = screen_picture(hide_fonts=False)
        picture, r = screen_picture(hide_fonts=True)
        if 'mount' in r.stderr and r.returncode != 0:
            self.skipTest('no private mount: ' + r.stderr.strip())
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stderr, '')
        self.assertIsNotNone(expected)
        self.assertEqual(picture, expected)


if __name__ == '__main__':
    unittest.main()
