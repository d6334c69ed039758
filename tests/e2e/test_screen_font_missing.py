"""wireview without the screen's bitmap font (xfonts-shinonome, only
recommended by the package) says so on standard error and ends with status
1 instead of opening a window without any text. The font is hidden in a
mount namespace of its own (root and unshare needed)."""
import os
import shutil
import subprocess
import tempfile
import unittest

from wvtest import WIREVIEW

FONT_DIR = '/usr/share/fonts/X11/misc'


@unittest.skipUnless(os.geteuid() == 0 and shutil.which('unshare'),
                     'needs root and unshare to hide the font')
class ScreenFontMissing(unittest.TestCase):
    def test_window_start_without_the_font_is_refused(self):
        empty = tempfile.mkdtemp(prefix='wv-nofont-')
        self.addCleanup(shutil.rmtree, empty, ignore_errors=True)
        r = subprocess.run(
            ['unshare', '-m', 'sh', '-c',
             f'mount --bind "$1" {FONT_DIR} && exec "$2" --mute', 'sh', empty,
             WIREVIEW], capture_output=True, text=True, timeout=60, cwd=empty)
        if 'mount' in r.stderr and 'wireview' not in r.stderr:
            self.skipTest('no private mount: ' + r.stderr.strip())
        self.assertEqual(r.returncode, 1)
        self.assertIn('wireview: cannot read the screen font '
                      f'{FONT_DIR}/shnm8x16r.pcf.gz (Debian: xfonts-shinonome)',
                      r.stderr)


if __name__ == '__main__':
    unittest.main()
