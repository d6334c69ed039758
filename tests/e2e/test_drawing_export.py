"""Printable drawings end to end: wireview --export (PDF, PNG, SVG, DXF) and
--export-model, read back with poppler-utils (pdfinfo, pdftoppm, pdftotext,
pdffonts) and dxf2wire; the P and SHIFT+P keys of the third-angle display,
with a full and a write-protected disk."""
import os
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

from wvtest import (DXF2WIRE, WIREVIEW, WireviewTest, model_file, read_png,
                    text_at)

HAVE_POPPLER = all(shutil.which(t) for t in ('pdfinfo', 'pdftoppm',
                                            'pdftotext', 'pdffonts'))
# A 60 x 30 x 20 box: at 1:1 its front view is 60 mm wide.
BOX = [(0, 0, 0, 60, 0, 0), (0, 30, 0, 60, 30, 0), (0, 0, 20, 60, 0, 20),
       (0, 30, 20, 60, 30, 20), (0, 0, 0, 0, 30, 0), (60, 0, 0, 60, 30, 0),
       (0, 0, 20, 0, 30, 20), (60, 0, 20, 60, 30, 20), (0, 0, 0, 0, 0, 20),
       (60, 0, 0, 60, 0, 20), (0, 30, 0, 0, 30, 20), (60, 30, 0, 60, 30, 20)]
BOX_FILE = model_file((30, 15, 10), BOX)
# Lines of the box's sheet: views 4 + 4 + 4 + 12, border 4 and four
# centring marks, title block 4 + 1 + 2 + 3 and the symbol's 4.
BOX_SHEET_LINES = 24 + 8 + 14
THIRD_ANGLE_WAITS = ['F7', 'wait 1', 'wait 1', 'wait 1']
PX_PER_MM = 10  # pdftoppm at 254 dpi


def export(args, files=None):
    work = Path(tempfile.mkdtemp(prefix='wv-export-'))
    for name, data in (files or {}).items():
        (work / name).write_bytes(data)
    env = dict(os.environ)
    proc = subprocess.run([WIREVIEW, *args], cwd=work, capture_output=True,
                          timeout=120, env=env)
    return proc, work


def dxf_entities(path):
    """(type, layer, {code: value}) of the ENTITIES section of a DXF."""
    lines = Path(path).read_bytes().decode('cp932').split('\r\n')
    pairs = [(int(lines[i]), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]
    out, inside, current = [], False, None
    for code, value in pairs:
        if code == 2 and value == 'ENTITIES':
            inside = True
            continue
        if not inside:
            continue
        if code == 0:
            if current:
                out.append(current)
            if value in ('ENDSEC', 'EOF'):
                break
            current = (value, None, {})
        elif current:
            if code == 8:
                current = (current[0], value, current[2])
            current[2][code] = value
    return out


def read_pgm(path):
    data = Path(path).read_bytes()
    parts, pos = [], 0
    while len(parts) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        parts.append(data[start:pos])
    w, h = int(parts[1]), int(parts[2])
    pixels = data[pos + 1:]
    return w, h, [pixels[y * w:(y + 1) * w] for y in range(h)]


def read_model(path):
    numbers = Path(path).read_bytes().decode('cp932').split('\r\n')
    header = [float(v) for v in numbers[0].split()]
    segments = [tuple(float(v) for v in numbers[1 + k].split())
                for k in range(int(header[3]))]
    return segments


class ExportTest(unittest.TestCase):
    def setUp(self):
        self.dirs = []

    def tearDown(self):
        for d in self.dirs:
            shutil.rmtree(d, ignore_errors=True)

    def run_export(self, args, files=None, ok=True):
        proc, work = export(args, files)
        self.dirs.append(work)
        if ok:
            self.assertEqual(proc.returncode, 0, proc.stderr.decode())
        return proc, work

    @unittest.skipUnless(HAVE_POPPLER, 'poppler-utils not installed')
    def test_pdf_is_a4_landscape_at_true_scale_with_the_name_as_text(self):
        _, work = self.run_export(['--export=box.pdf',
                                   '--scale-drawing=1:1', 'KASTEN'],
                                  {'KASTEN': BOX_FILE})
        info = subprocess.run(['pdfinfo', 'box.pdf'], cwd=work,
                              capture_output=True, text=True).stdout
        self.assertIn('Page size:       841.89 x 595.276 pts (A4)', info)
        self.assertRegex(info, r'Pages: +1\n')
        text = subprocess.run(['pdftotext', 'box.pdf', '-'], cwd=work,
                              capture_output=True, text=True).stdout
        for word in ('KASTEN', '1:1', '第三角法', '正面図', '氏名'):
            self.assertIn(word, text)
        fonts = subprocess.run(['pdffonts', 'box.pdf'], cwd=work,
                               capture_output=True, text=True).stdout
        rows = fonts.splitlines()[2:]
        self.assertTrue(rows)
        for row in rows:  # every font embedded
            self.assertIn(' yes ', row)

        # The sheet model's front view, from the DXF of the same sheet.
        self.run_export(['--export=box.dxf', '--scale-drawing=1:1', 'KASTEN'],
                        {'KASTEN': BOX_FILE})
        work2 = self.dirs[-1]
        front = [e[2] for e in dxf_entities(work2 / 'box.dxf')
                 if e[0] == 'LINE' and e[1] == 'FRONT']
        self.assertEqual(len(front), 4)
        xs = sorted({float(e[10]) for e in front} | {float(e[11]) for e in front})
        ys = sorted({float(e[20]) for e in front} | {float(e[21]) for e in front})
        self.assertAlmostEqual(xs[-1] - xs[0], 60, places=6)

        # Rendered by poppler: the two vertical edges of the front view are
        # dark where the sheet model put them, 60 mm apart.
        subprocess.run(['pdftoppm', '-r', str(25.4 * PX_PER_MM), '-gray',
                        'box.pdf', 'page'], cwd=work, check=True)
        w, h, rows = read_pgm(next(work.glob('page*.pgm')))
        self.assertLessEqual(abs(w - 2970), 1)  # poppler rounds the size up
        self.assertLessEqual(abs(h - 2100), 1)
        mid_y = (ys[0] + ys[-1]) / 2
        row = rows[round((210 - mid_y) * PX_PER_MM)]
        dark = [x for x in range(w) if row[x] < 128]
        runs = []
        for x in dark:
            if runs and x == runs[-1][-1] + 1:
                runs[-1].append(x)
            else:
                runs.append([x])
        centres = [(r[0] + r[-1]) / 2 / PX_PER_MM for r in runs]
        left = min(centres, key=lambda c: abs(c - xs[0]))
        right = min(centres, key=lambda c: abs(c - xs[-1]))
        self.assertAlmostEqual(left, xs[0], delta=0.2)
        self.assertAlmostEqual(right, xs[-1], delta=0.2)
        self.assertAlmostEqual(right - left, 60, delta=0.2)
        # The outline is 0.5 mm wide.
        run = next(r for r in runs if abs((r[0] + r[-1]) / 2 / PX_PER_MM - left) < 0.3)
        self.assertAlmostEqual(len(run) / PX_PER_MM, 0.5, delta=0.2)

    @unittest.skipUnless(HAVE_POPPLER, 'poppler-utils not installed')
    def test_png_export_matches_the_pdf_rendering(self):
        # The same sheet through cairo's PNG and through poppler's reading
        # of the PDF: the dark pixels agree within a pixel or two.
        _, work = self.run_export(['--export=a.pdf',
                                   '--dimensions'])
        _, work2 = self.run_export(['--export=a.png', '--dimensions'])
        subprocess.run(['pdftoppm', '-r', '150', '-gray', 'a.pdf', 'page'],
                       cwd=work, check=True)
        w, h, pdf_rows = read_pgm(next(work.glob('page*.pgm')))
        png = read_png(work2 / 'a.png')
        self.assertEqual(len(png[0]), w)
        self.assertLessEqual(abs(len(png) - h), 1)  # rounding of 210 mm

        def dark_png(v):
            return v == 0 or (isinstance(v, tuple) and sum(v) < 3 * 128)

        cell = 3  # compare on a 3-pixel grid
        a = {(x // cell, y // cell) for y, r in enumerate(pdf_rows[:len(png)])
             for x in range(w) if r[x] < 128}
        b = {(x // cell, y // cell) for y, r in enumerate(png)
             for x, v in enumerate(r) if dark_png(v)}
        self.assertGreater(len(a), 1000)
        near = lambda p, s: any((p[0] + dx, p[1] + dy) in s
                                for dx in (-1, 0, 1) for dy in (-1, 0, 1))
        self.assertGreater(sum(near(p, b) for p in a) / len(a), 0.97)
        self.assertGreater(sum(near(p, a) for p in b) / len(b), 0.97)

    def test_svg_is_xml_with_the_lines_of_the_dxf(self):
        _, work = self.run_export(['--export=s.svg', '--scale-drawing=1:1',
                                   'KASTEN'], {'KASTEN': BOX_FILE})
        root = ET.parse(work / 's.svg').getroot()
        ns = '{http://www.w3.org/2000/svg}'
        self.assertEqual(root.tag, ns + 'svg')
        self.assertEqual(root.get('width'), '297mm')
        lines = root.findall(f'.//{ns}line')
        self.assertEqual(len(lines), BOX_SHEET_LINES)
        texts = [t.text for t in root.findall(f'.//{ns}text')]
        self.assertIn('KASTEN', texts)

    @unittest.skipUnless(Path(DXF2WIRE).exists(), 'no dxf2wire')
    def test_sheet_dxf_reads_back_in_dxf2wire(self):
        _, work = self.run_export(['--export=s.dxf', '--scale-drawing=1:1',
                                   'KASTEN'], {'KASTEN': BOX_FILE})
        proc = subprocess.run([DXF2WIRE, '--any-version', 's.dxf', 'BACK'],
                              cwd=work, capture_output=True)
        self.assertEqual(proc.returncode, 0, proc.stdout[-500:])
        self.assertEqual(len(read_model(work / 'BACK')), BOX_SHEET_LINES)
        layers = {e[1] for e in dxf_entities(work / 's.dxf')}
        self.assertTrue({'FRONT', 'PLAN', 'RIGHT', 'ISO', 'BORDER',
                         'TITLE'} <= layers)

    @unittest.skipUnless(Path(DXF2WIRE).exists(), 'no dxf2wire')
    def test_model_dxf_round_trip_gives_the_same_segments(self):
        _, work = self.run_export(['--export-model=m.dxf', 'KASTEN'],
                                  {'KASTEN': BOX_FILE})
        proc = subprocess.run([DXF2WIRE, 'm.dxf', 'BACK'], cwd=work,
                              capture_output=True)
        self.assertEqual(proc.returncode, 0, proc.stdout[-500:])
        self.assertEqual(read_model(work / 'BACK'),
                         [tuple(float(v) for v in s) for s in BOX])

    def test_failures_exit_1_with_one_line_and_no_file(self):
        cases = [(['--export=x.pdf', 'NOSUCH'], 'there is no model file NOSUCH'),
                 (['--export=x.doc'], '--export needs a file name ending'),
                 (['--export=x.pdf', '--scale-drawing=10:1'],
                  'the views do not fit on A4 at 10:1'),
                 (['--export-model=x.pdf'], '--export-model needs')]
        for args, message in cases:
            proc, work = self.run_export(args, ok=False)
            self.assertEqual(proc.returncode, 1, args)
            err = proc.stderr.decode().strip().splitlines()
            self.assertTrue(err[0].startswith('wireview: ' + message), err)
            self.assertEqual(sorted(p.name for p in work.iterdir()), [], args)


class DrawingKeyTest(WireviewTest):
    FILES = {'KASTEN': BOX_FILE}

    def test_p_writes_name_pdf_and_never_replaces_a_file(self):
        r = self.run_wv(THIRD_ANGLE_WAITS + ['P', 'dump one', 'p', 'dump two',
                                             'ESC', 'dump after'],
                        args=['KASTEN'],
                        files={**self.FILES, 'kasten.pdf': b'kept'})
        self.assertEqual(r.file('kasten.pdf'), b'kept')
        self.assertTrue(r.file('KASTEN-2.pdf').startswith(b'%PDF-'))
        self.assertTrue(r.file('KASTEN-3.pdf').startswith(b'%PDF-'))
        self.assertIn(' 図面を KASTEN-2.pdf に書きました。', r.screen('one')[23])
        self.assertIn(' 図面を KASTEN-3.pdf に書きました。', r.screen('two')[23])
        # The display stays; ESC still ends it.
        self.assertEqual(text_at(r.screen('two'), 23, 59, 8), '第三角法')
        self.assertEqual(text_at(r.screen('two'), 25, 1, 5), ' ESC ')
        self.assertIn('P:図面PDF', r.screen('two')[24])
        self.assertEqual(r.attr('two')[24][5:], 'f' * 75)
        self.assertEqual(r.state('after')['segment_count'], 12)
        self.assertNotIn('図面', r.screen('after')[23])

    def test_kana_key_writes_the_drawing_too(self):
        r = self.run_wv(THIRD_ANGLE_WAITS + ['ｾ', 'dump one', 'ESC'],
                        args=['KASTEN'], files=self.FILES)
        self.assertTrue(r.exists('KASTEN.pdf'))

    def test_full_or_protected_disk_says_why_and_leaves_no_file(self):
        for fault, message in (('disk full', ' ディスクがいっぱいで図面を書けません。'),
                               ('disk protect',
                                ' ディスクが書き込み禁止で図面を書けません。'),
                               ('disk out',
                                ' ディスクが入っていないので図面を書けません。')):
            r = self.run_wv(THIRD_ANGLE_WAITS + [fault, 'P', 'dump one',
                                                 'ESC', 'dump after'],
                            args=['KASTEN'], files=self.FILES)
            self.assertIn(message, r.screen('one')[23], fault)
            self.assertEqual(text_at(r.screen('one'), 23, 59, 8), '第三角法')
            self.assertEqual(sorted(p.name for p in r.workdir.iterdir()),
                             ['KASTEN'], fault)
            self.assertEqual(r.state('after')['drawing_mode'], 0)

    def test_shift_p_lays_the_views_out_in_first_angle_and_back(self):
        r = self.run_wv(THIRD_ANGLE_WAITS + ['dump third', 'S-P', 'dump first',
                                             'S-P', 'dump back', 'ESC',
                                             'dump after'])
        self.assertEqual(text_at(r.screen('first'), 23, 59, 8), '第一角法')
        self.assertEqual(r.state('first')['first_angle'], 1)
        self.assertNotEqual(r.page('first'), r.page('third'))
        # Mirrored layout: the same pixels, moved.
        count = lambda p: sum(1 for row in p for v in row if v)
        self.assertEqual(count(r.page('first')), count(r.page('third')))
        self.assertEqual(text_at(r.screen('back'), 23, 59, 8), '第三角法')
        self.assertEqual(r.page('back'), r.page('third'))
        self.assertEqual(r.state('after')['first_angle'], 0)

    def test_projection_first_starts_f7_in_first_angle(self):
        r = self.run_wv(THIRD_ANGLE_WAITS + ['dump first', 'ESC'],
                        extra=['--projection=first'])
        self.assertEqual(text_at(r.screen('first'), 23, 59, 8), '第一角法')
        # The built-in solid: the right-side block left of the front block,
        # the plan block below it (window units, zoom 1, block lower-left
        # corners: right (-98, 60 - 5m), ...): left half holds pixels in the
        # upper part, where third angle has none.
        page = r.page('first')
        self.assertTrue(any(page[y][x] for y in range(0, 200)
                            for x in range(0, 320)))


if __name__ == '__main__':
    unittest.main()
