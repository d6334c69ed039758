"""A model whose host file name is not UTF-8 (A\\xFFB): every drawing of it
is made, and shows the stray byte as the dumps do (\\xHH)."""
import os
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

from wvtest import WIREVIEW, WireviewTest, model_file

NAME = b'A\xffB'
SHOWN = 'A\\xFFB'
BOX = model_file((40, 40, 20), [(0, 0, 0, 80, 0, 0), (80, 0, 0, 80, 80, 0),
                                (80, 80, 0, 0, 80, 40)])


class StrayByteName(WireviewTest):
    def setUp(self):
        self.work = Path(tempfile.mkdtemp(prefix='wv-stray-'))
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)
        (Path(os.fsdecode(bytes(self.work))) / os.fsdecode(NAME)).write_bytes(
            BOX)

    def test_every_export_is_written(self):
        for ext in ('pdf', 'png', 'svg', 'dxf'):
            with self.subTest(ext=ext):
                out = self.work / f'out.{ext}'
                proc = subprocess.run(
                    [WIREVIEW.encode(), f'--export={out}'.encode(), NAME],
                    cwd=self.work, capture_output=True, timeout=120)
                self.assertEqual(proc.returncode, 0, proc.stderr)
                data = out.read_bytes()
                if ext == 'svg':
                    title = ET.fromstring(data).find(
                        '{http://www.w3.org/2000/svg}title')
                    self.assertEqual(title.text, SHOWN)
                if ext == 'dxf':
                    self.assertIn(SHOWN.encode(), data)
                if ext == 'pdf' and shutil.which('pdftotext'):
                    text = subprocess.run(['pdftotext', str(out), '-'],
                                          capture_output=True).stdout
                    self.assertIn(SHOWN.encode(), text)

    def test_p_writes_the_drawing(self):
        r = self.run_wv(['F7', 'wait 1', 'wait 1', 'wait 1', 'P', 'dump one',
                         'ESC'], args=[os.fsdecode(NAME)], workdir=self.work)
        self.assertNotIn('作れません', r.screen('one')[23])
        pdf = self.work / os.fsdecode(NAME + b'.pdf')
        self.assertTrue(pdf.read_bytes().startswith(b'%PDF-'))


if __name__ == '__main__':
    unittest.main()
