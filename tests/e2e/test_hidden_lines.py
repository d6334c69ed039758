"""Hidden edges on the drawings end to end: the plate with a square hole
through it (ｱﾅｱｷ) exported as SVG, DXF and PDF; the hole's edges dashed in
the views across the plate, none in the view through the hole; the PDF
rendered with pdftoppm, the DXF read back with ezdxf; --hidden=omit and
--hidden=solid; a wireframe without faces drawn as before. On the screen
with --hidden-lines: the hidden edges dashed 4 pixels on, 2 off in the
views and on the third-angle display, in both languages; the screens
without the option as they are."""
import os
import sys

try:
    import ezdxf
except ImportError:
    # The Python that runs the tests may not be Debian's, which has ezdxf.
    if sys.executable != '/usr/bin/python3' and os.path.exists(
            '/usr/bin/python3'):
        os.execv('/usr/bin/python3', ['/usr/bin/python3', *sys.argv])
    raise

import re
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

from wvtest import WIREVIEW, WireviewTest, model_file, png_rows, text_at


def box(x0, y0, z0, x1, y1, z1):
    s = []
    for y in (y0, y1):
        for z in (z0, z1):
            s.append((x0, y, z, x1, y, z))
    for x in (x0, x1):
        for z in (z0, z1):
            s.append((x, y0, z, x, y1, z))
    for x in (x0, x1):
        for y in (y0, y1):
            s.append((x, y, z0, x, y, z1))
    return s


# The plate 80 x 80, 20 thick along z, the hole 40 x 40 through it: the
# front view looks through the hole.
PLATE = model_file((40, 40, 10), box(0, 0, 0, 80, 80, 20) +
                   box(20, 20, 0, 60, 60, 20))
NAME = 'ｱﾅｱｷ'
SVG_NS = '{http://www.w3.org/2000/svg}'
PX_PER_MM = 10  # pdftoppm at 254 dpi


def export(out, *options, model=PLATE):
    work = Path(tempfile.mkdtemp(prefix='wv-hidden-'))
    (work / NAME).write_bytes(model)
    proc = subprocess.run([WIREVIEW, '--export=' + out, *options, NAME],
                          cwd=work, capture_output=True, timeout=120)
    if proc.returncode != 0:
        raise AssertionError(proc.stderr.decode(errors='replace'))
    return work / out


def svg_lines(path):
    root = ET.parse(path).getroot()
    return [e.attrib for e in root.iter(SVG_NS + 'line')]


def dxf_lines(path):
    doc = ezdxf.readfile(str(path))
    return doc, [e for e in doc.modelspace() if e.dxftype() == 'LINE']


def length(e):
    return ((e.dxf.end.x - e.dxf.start.x) ** 2 +
            (e.dxf.end.y - e.dxf.start.y) ** 2) ** 0.5


class HiddenEdges(unittest.TestCase):
    def test_dxf_has_the_hole_dashed_across_the_plate(self):
        doc, lines = dxf_lines(export('a.dxf'))
        hidden = {}
        for e in lines:
            if e.dxf.layer.endswith('_HIDDEN'):
                self.assertEqual(e.dxf.linetype, 'HIDDEN')
                hidden.setdefault(e.dxf.layer, []).append(e)
        # The hole's walls seen edge-on: two dashed lines of the plate's
        # thickness in the plan and in the side view; nothing hidden where
        # the front view looks through the hole.
        self.assertNotIn('FRONT_HIDDEN', hidden)
        scale = length(next(e for e in lines if e.dxf.layer == 'FRONT'))
        for layer in ('PLAN_HIDDEN', 'RIGHT_HIDDEN'):
            self.assertEqual(len(hidden[layer]), 2, layer)
            ratios = {round(length(e) / scale, 3) for e in hidden[layer]}
            # The outline edges of the front view are 80 or 40 long.
            self.assertTrue(ratios <= {0.25, 0.5}, ratios)
        self.assertIn('ISO_HIDDEN', hidden)
        self.assertEqual(doc.layers.get('PLAN_HIDDEN').dxf.linetype, 'HIDDEN')
        hidden_type = doc.linetypes.get('HIDDEN')
        self.assertEqual(list(hidden_type.pattern_tags.tags)[-2:][0].value, 3)
        self.assertIn('CENTER', doc.linetypes)

    def test_svg_dashes_the_same_lines_thin(self):
        svg = svg_lines(export('a.svg'))
        _, lines = dxf_lines(export('a.dxf'))
        dashed = [a for a in svg if 'stroke-dasharray' in a]
        self.assertEqual(len(dashed),
                         sum(e.dxf.layer.endswith('_HIDDEN') for e in lines))
        for a in dashed:
            self.assertEqual(a['stroke-dasharray'], '3 1')
            self.assertEqual(a['stroke-width'], '0.25')

    def test_omit_leaves_them_out_and_solid_draws_them_continuous(self):
        _, omitted = dxf_lines(export('o.dxf', '--hidden=omit'))
        self.assertFalse([e for e in omitted if 'HIDDEN' in e.dxf.layer])
        self.assertFalse([a for a in svg_lines(export('o.svg', '--hidden=omit'))
                          if 'stroke-dasharray' in a])
        _, solid = dxf_lines(export('s.dxf', '--hidden=solid'))
        self.assertFalse([e for e in solid if 'HIDDEN' in e.dxf.layer])
        # Drawn as the wireframe: the hole's rims show in the plan view.
        self.assertGreater(sum(e.dxf.layer == 'PLAN' for e in solid),
                           sum(e.dxf.layer == 'PLAN' for e in omitted))

    def test_a_wireframe_without_faces_is_drawn_as_before(self):
        square = model_file((5, 5, 0), [(0, 0, 0, 10, 0, 0), (10, 0, 0, 10, 10, 0),
                                        (10, 10, 0, 0, 10, 0), (0, 10, 0, 0, 0, 0)])
        dashed = export('d.svg', model=square).read_bytes()
        solid = export('s.svg', '--hidden=solid', model=square).read_bytes()
        self.assertEqual(dashed, solid)

    def test_segments_without_faces_are_named_on_stderr(self):
        square = model_file((5, 5, 0), [(0, 0, 0, 10, 0, 0), (10, 0, 0, 10, 10, 0),
                                        (10, 10, 0, 0, 10, 0), (0, 10, 0, 0, 0, 0)])
        for model, options, said in (
                (square, [], b'no closed solid found at segments 1, 2, 3, 4:'),
                (square, ['--hidden=solid'], b''),
                (PLATE, [], b'')):
            work = Path(tempfile.mkdtemp(prefix='wv-hidden-'))
            (work / NAME).write_bytes(model)
            proc = subprocess.run([WIREVIEW, '--export=a.svg', *options, NAME],
                                  cwd=work, capture_output=True, timeout=120)
            self.assertEqual(proc.returncode, 0)
            self.assertEqual(proc.stderr.split(b' drawn')[0],
                             b'wireview: ' + said if said else b'')

    def test_bad_value_is_refused(self):
        proc = subprocess.run([WIREVIEW, '--export=x.svg', '--hidden=dotted'],
                              capture_output=True, timeout=60)
        self.assertNotEqual(proc.returncode, 0)
        self.assertIn(b'--hidden', proc.stderr)

    @unittest.skipUnless(shutil.which('pdftoppm'), 'needs poppler-utils')
    def test_pdf_shows_dashes_where_the_dxf_has_them(self):
        pdf = export('a.pdf')
        _, lines = dxf_lines(export('a.dxf'))
        subprocess.run(['pdftoppm', '-r', '254', '-gray', '-png', str(pdf),
                        str(pdf.with_suffix(''))], check=True, timeout=120)
        png = next(pdf.parent.glob('a*.png'))
        _w, _h, ctype, _plte, rows = png_rows(png)
        step = {0: 1, 2: 3}[ctype]  # grey or RGB: the first byte is enough

        def grey(px, py):
            return rows[py][px * step]

        def dark_runs(e):
            """Lengths (px) of the dark and light runs along the line."""
            x0, y0 = e.dxf.start.x, e.dxf.start.y
            x1, y1 = e.dxf.end.x, e.dxf.end.y
            n = int(length(e) * PX_PER_MM)
            runs = []
            for i in range(n + 1):
                x = x0 + (x1 - x0) * i / n
                y = y0 + (y1 - y0) * i / n
                px = int(round(x * PX_PER_MM))
                py = int(round((210 - y) * PX_PER_MM))
                dark = min(grey(px + dx, py + dy) for dx in (-1, 0, 1)
                           for dy in (-1, 0, 1)) < 128
                if runs and runs[-1][0] == dark:
                    runs[-1][1] += 1
                else:
                    runs.append([dark, 1])
            return runs

        hidden = [e for e in lines if e.dxf.layer == 'PLAN_HIDDEN']
        self.assertTrue(hidden)
        for e in hidden:
            runs = dark_runs(e)[1:-1]  # the ends may be cut short
            gaps = [n for dark, n in runs if not dark]
            dashes = [n for dark, n in runs if dark]
            self.assertTrue(gaps, runs)
            # 3 mm on, 1 mm off, less the blur of the pixels.
            for n in dashes:
                self.assertTrue(20 <= n <= 40, runs)
            for n in gaps:
                self.assertTrue(4 <= n <= 14, runs)
        outline = next(e for e in lines if e.dxf.layer == 'FRONT')
        self.assertEqual([d for d, _ in dark_runs(outline)], [True])


WHITE = 7
THIRD_ANGLE_WAITS = ['F7', 'wait 1', 'wait 1', 'wait 1']


# Three dashes of 4 white pixels or more, 2 black between them.
DASHES = re.compile(r'(?:^|0)(?:111100){2}1111(?:0|$)')


def dashed_columns(page):
    """Columns of the page that hold a dashed line, 4 pixels on, 2 off."""
    out = []
    for x in range(len(page[0])):
        column = ''.join('1' if row[x] == WHITE else '0' for row in page)
        if DASHES.search(column):
            out.append(x)
    return out


class HiddenEdgesOnScreen(WireviewTest):
    def run_plate(self, steps, *args):
        return self.run_wv(steps, args=[*args, NAME], files={NAME: PLATE})

    def test_plan_view_dashes_the_hole_walls(self):
        for lang, label in (('ja', ' 平面図 '), ('en', '  Plan  ')):
            with self.subTest(lang=lang):
                r = self.run_plate(['F4', 'dump plan'], '--hidden-lines',
                                   '--lang=' + lang)
                # The two walls across the view, one dashed column each.
                self.assertEqual(len(dashed_columns(r.page('plan'))), 2)
                self.assertEqual(text_at(r.screen('plan'), 23, 59, 8), label)

    def test_without_the_option_nothing_is_dashed(self):
        r = self.run_plate(['F4', 'dump plan'])
        self.assertEqual(dashed_columns(r.page('plan')), [])

    def test_views_without_hidden_edges_are_drawn_as_without_it(self):
        # The front view looks through the hole; the open square has no
        # faces at all.
        square = model_file((5, 5, 0), [(0, 0, 0, 10, 0, 0), (10, 0, 0, 10, 10, 0),
                                        (10, 10, 0, 0, 10, 0), (0, 10, 0, 0, 0, 0)])
        for files, steps in (({NAME: PLATE}, ['F3', 'dump a']),
                             ({NAME: square}, ['F6', 'dump a'])):
            with self.subTest(steps=steps):
                plain = self.run_wv(steps, args=[NAME], files=files)
                dashed = self.run_wv(steps, args=['--hidden-lines', NAME],
                                     files=files)
                self.assertEqual(plain.page('a'), dashed.page('a'))

    def test_third_angle_display_dashes_them_too(self):
        r = self.run_plate(THIRD_ANGLE_WAITS + ['dump f7'], '--hidden-lines')
        plain = self.run_plate(THIRD_ANGLE_WAITS + ['dump f7'])
        self.assertGreaterEqual(len(dashed_columns(r.page('f7'))), 2)
        self.assertEqual(dashed_columns(plain.page('f7')), [])


if __name__ == '__main__':
    unittest.main()
