"""tools/compare-dumps on one test file of the suite: a build against
itself gives no difference, and one byte changed in one dump is named with
its run, its file and the place of the byte (exit 1)."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from wvtest import ROOT, WIREVIEW

TOOL = ROOT / 'tools' / 'compare-dumps'
# A test file with one run of wireview that writes dumps and a PDF.
ONE_RUN = '^test_drawing_key_message$'

# A program that runs the real one, then changes one byte of the dump
# 'final.state.json' of the run: a deliberate one-byte change of the output.
CHANGED_BYTE_PROGRAM = '''#!{python}
import os, subprocess, sys
status = subprocess.call([{real!r}] + sys.argv[1:])
for arg in sys.argv[1:]:
    if arg.startswith('--dump='):
        path = os.path.join(arg[len('--dump='):], 'final.state.json')
        if os.path.exists(path):
            data = bytearray(open(path, 'rb').read())
            data[{offset}] ^= 1
            open(path, 'wb').write(data)
sys.exit(status)
'''
CHANGED_OFFSET = 10


@unittest.skipUnless(Path(WIREVIEW).exists(), 'wireview is not built')
class CompareDumps(unittest.TestCase):
    def setUp(self):
        self.tmp = Path(tempfile.mkdtemp(prefix='wv-compare-'))
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)

    def compare(self, a, b):
        return subprocess.run([sys.executable, str(TOOL), '-j2', '-k', ONE_RUN,
                               str(a), str(b)],
                              capture_output=True, text=True, timeout=600)

    def test_a_build_against_itself_differs_nowhere(self):
        r = self.compare(WIREVIEW, WIREVIEW)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertIn('compared 1 runs (1 wireview)', r.stdout)
        self.assertIn('0 runs differ', r.stdout)

    def test_one_changed_byte_is_named(self):
        changed = self.tmp / 'wireview'
        changed.write_text(CHANGED_BYTE_PROGRAM.format(
            python=sys.executable, real=os.path.abspath(WIREVIEW),
            offset=CHANGED_OFFSET))
        changed.chmod(0o755)
        r = self.compare(WIREVIEW, changed)
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        self.assertIn('1 runs differ', r.stdout)
        self.assertIn('- test_drawing_key_message: wireview --headless',
                      r.stdout)
        self.assertRegex(r.stdout, r'wv-dump-[^/]+/final\.state\.json: '
                                   r'(\d+) / \1 bytes, first difference at '
                                   rf'byte {CHANGED_OFFSET}\n')
        # The other dumps of the run are the same.
        self.assertNotIn('said.state.json', r.stdout)


if __name__ == '__main__':
    unittest.main()
