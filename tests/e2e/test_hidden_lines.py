"""Hidden edges on the drawings end to end: the plate with a square hole
through it (ｱﾅｱｷ) exported as SVG, DXF and PDF; the hole's edges dashed in
the views across the plate, none in the view through the hole; the PDF
rendered with pdftoppm, the DXF read back with ezdxf; --hidden=omit and
--hidden=solid; a wireframe without faces drawn as before."""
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

import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

from wvtest import WIREVIEW, model_file, png_rows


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


if __name__ == '__main__':
    unittest.main()
