"""dxf2wire --all-entities end to end on the fixtures of dxf_fixtures/
(made with ezdxf by make_fixtures.py): the edges of faces, polylines,
meshes, curves and blocks, the OCS, each edge once, the report, --z-up,
--fit, --arc-segments and --quiet."""
import math
import os
import re
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
FIXTURES = HERE / 'dxf_fixtures'
DXF2WIRE = os.environ.get('DXF2WIRE',
                          str(HERE.parent.parent / 'build' / 'dxf2wire'))


def read_model(path):
    lines = path.read_bytes().decode('ascii').split('\r\n')
    header = [float(x) for x in lines[0].split()]
    count = int(header[3])
    segments = [tuple(float(x) for x in line.split())
                for line in lines[1:1 + count]]
    return header, segments


def edge_set(segments, digits=4):
    out = set()
    for s in segments:
        a = tuple(round(v, digits) + 0.0 for v in s[:3])
        b = tuple(round(v, digits) + 0.0 for v in s[3:])
        out.add((a, b) if a <= b else (b, a))
    return out


def report_rows(out):
    """{type: (converted, segments, passed over)} and the other lines."""
    text = out.split('* Report\n', 1)[1]
    rows, other = {}, {}
    for line in text.split('\n'):
        m = re.fullmatch(r'  (\S+) +(\d+) +(\d+) +(\d+)', line)
        if m:
            rows[m.group(1)] = tuple(int(g) for g in m.groups()[1:])
            continue
        m = re.fullmatch(r'  ([A-Z][^:]*): (\d+)(.*)', line)
        if m:
            key = m.group(1) + m.group(3)
            other[key] = int(m.group(2))
    return rows, other


class AllEntitiesTest(unittest.TestCase):
    def setUp(self):
        self.dir = Path(tempfile.mkdtemp(prefix='wv-dxf-all-'))
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)

    def run_tool(self, fixture, *options, answers=None, timeout=60):
        args = [DXF2WIRE, *options]
        if answers is None:
            args += [str(FIXTURES / fixture), 'MODEL']
        else:
            shutil.copy(FIXTURES / fixture, self.dir / fixture)
        proc = subprocess.run(
            args, cwd=self.dir, capture_output=True, timeout=timeout,
            input=''.join(a + '\n' for a in answers or ()).encode())
        return (proc.returncode, proc.stdout.decode(), proc.stderr.decode())

    def convert(self, fixture, *options):
        status, out, err = self.run_tool(fixture, '--all-entities',
                                         *options)
        self.assertEqual((status, err), (0, ''), out)
        self.assertEqual(list(self.dir.glob('.dxf2wire-*')), [])
        header, segments = read_model(self.dir / 'MODEL')
        return header, segments, out

    def test_cube_of_3dfaces_gives_its_12_edges(self):
        header, segments, out = self.convert('cube.dxf')
        self.assertEqual(header, [10, 10, 10, 12])
        edges = edge_set(segments)
        self.assertEqual(len(edges), 12)
        for a, b in edges:  # every edge runs along one axis, 10 long
            self.assertEqual(sorted(abs(p - q) for p, q in zip(a, b)),
                             [0, 0, 10])
        rows, other = report_rows(out)
        self.assertEqual(rows['3DFACE'], (6, 24, 0))
        self.assertEqual(other['Duplicate edges removed'], 12)

    def test_closed_lwpolyline_with_bulges(self):
        _, segments, _ = self.convert('curves.dxf')
        # Vertex (0,0) with bulge 0.5 to (10,0): an arc below the chord of
        # included angle 4 atan 0.5 = 106.26 degrees, five chords per
        # quarter: 6 chords on the radius 10 / (2 sin 53.13) = 6.25.
        bulge = [s for s in segments if s[2] == 2 and s[5] == 2 and
                 min(s[1], s[4]) < 0]
        self.assertEqual(len(bulge), 6)
        centre = (5, 10 * (1 - 0.25) / (4 * 0.5))  # (5, 3.75)
        for s in bulge:
            for x, y in ((s[0], s[1]), (s[3], s[4])):
                self.assertAlmostEqual(math.hypot(x - centre[0],
                                                  y - centre[1]), 6.25, 5)
        # Bulge -1 from (10,10) to (0,10): a half circle clockwise, on
        # the left of the way (below the chord), ten chords through (5, 5).
        def on_half(x, y):
            return abs(math.hypot(x - 5, y - 10) - 5) < 1e-4 and y <= 10

        half = [s for s in segments if s[2] == 2 and on_half(s[0], s[1])
                and on_half(s[3], s[4])]
        self.assertEqual(len(half), 10)
        self.assertIn((5.0, 5.0), {(round(s[0], 4) + 0.0, round(s[1], 4))
                                   for s in half})
        # The straight sides and the closing edge.
        edges = edge_set(segments)
        self.assertIn(((10.0, 0.0, 2.0), (10.0, 10.0, 2.0)), edges)
        self.assertIn(((0.0, 0.0, 2.0), (0.0, 10.0, 2.0)), edges)

    def test_circle_in_the_ocs_0_0_minus_1(self):
        _, segments, _ = self.convert('curves.dxf')
        # Centre (5, 5, 2) in that OCS is (-5, 5, -2) in the world.
        circle = [s for s in segments if s[2] == -2 and s[5] == -2]
        self.assertEqual(len(circle), 20)
        for s in circle:
            self.assertAlmostEqual(math.hypot(s[0] + 5, s[1] - 5), 3, 5)

    def test_blocks_inserted_twice_with_a_nested_block(self):
        header, segments, out = self.convert('blocks.dxf')
        rows, other = report_rows(out)
        # TABLE twice, each with LEG four times; BAR once.
        self.assertEqual(rows['INSERT'], (11, 0, 0))
        self.assertEqual(other['Blocks expanded'], 11)
        self.assertEqual(rows['LINE'], (16, 16, 0))
        # The first TABLE: base (1, 1) to (20, 0), turned 30 degrees,
        # scaled 2: its corner (8, 4) lies at (20, 0) + 2 R30 (7, 3).
        c, s = math.cos(math.radians(30)), math.sin(math.radians(30))
        corner = (20 + 2 * (7 * c - 3 * s), 2 * (7 * s + 3 * c), 0)
        ends = {tuple(round(v, 3) + 0.0 for v in p) for seg in segments
                for p in (seg[:3], seg[3:])}
        self.assertIn(tuple(round(v, 3) + 0.0 for v in corner), ends)
        # The leg at that corner goes 5 down, scaled: to z = -10, and its
        # foot runs 2 along the leg's turn of 30 + 45 degrees.
        a = math.radians(75)
        foot = (corner[0] + 2 * math.cos(a), corner[1] + 2 * math.sin(a),
                -10)
        self.assertIn(tuple(round(v, 3) + 0.0 for v in foot), ends)
        # The 3DFACE hides its first and third edges.
        face = [s for s in segments if (s[2], s[5]) in ((0, 1), (1, 0), (0, 0))
                and max(abs(v) for v in s) <= 4 and min(s) >= 0]
        self.assertEqual(edge_set(face), {
            ((4.0, 0.0, 0.0), (4.0, 4.0, 1.0)),
            ((0.0, 0.0, 0.0), (0.0, 4.0, 1.0))})

    def test_polyface_leaves_out_its_invisible_edges(self):
        _, segments, out = self.convert('meshes.dxf')
        box = edge_set([s for s in segments if max(s[0], s[3]) <= 10])
        # The 12 edges of the box; the diagonal of the top is hidden.
        self.assertEqual(len(box), 12)
        self.assertNotIn(((0.0, 0.0, 10.0), (10.0, 10.0, 10.0)), box)
        # The 3 x 4 mesh closed in N: 3 rings of 4 and 2 x 4 lengthwise.
        mesh = edge_set([s for s in segments if min(s[0], s[3]) >= 25])
        self.assertEqual(len(mesh), 20)

    def test_minsert_places_its_array(self):
        _, segments, _ = self.convert('minsert.dxf')
        self.assertEqual(len(segments), 12)
        c, s = math.cos(math.radians(30)), math.sin(math.radians(30))
        starts = set()
        for col in range(3):
            for row in range(2):
                x, y = 4 * col, 3 * row  # spacing, turned, not scaled
                starts.add((round(5 + x * c - y * s, 4) + 0.0,
                            round(5 + x * s + y * c, 4) + 0.0))
        firsts = {(round(seg[0], 4) + 0.0, round(seg[1], 4) + 0.0)
                  for seg in segments}
        self.assertTrue(starts <= firsts, (starts, firsts))
        # Each first line is 2 x 1.5 = 3 long.
        lengths = sorted(round(math.dist(seg[:3], seg[3:]), 4)
                         for seg in segments)
        self.assertEqual(lengths, [1.0] * 6 + [3.0] * 6)

    def test_a_block_that_inserts_itself_is_refused_without_hanging(self):
        header, segments, out = self.convert('self_insert.dxf')
        self.assertEqual(len(segments), 1)
        rows, other = report_rows(out)
        self.assertEqual(rows['INSERT'], (2, 0, 1))
        self.assertEqual(other['Passed over inserts of a block into itself'],
                         1)

    def test_exponential_block_nesting_is_cut_off_by_the_budget(self):
        # 60 levels of blocks that each insert the next one twice, then a
        # second insert and a LINE in model space.
        header, segments, out = self.convert('budget/doubling.dxf', '--quiet')
        m = re.search(r'\n\* Warning: the drawing takes more than (\d+) '
                      r'entities, placements and edges; the conversion '
                      r'stopped there \((\d+) cut short\)\.\n', out)
        self.assertIsNotNone(m, out)
        budget, cut = int(m.group(1)), int(m.group(2))
        self.assertGreater(cut, 0)
        rows, other = report_rows(out)
        # Model space has the same budget: its second insert and its LINE
        # come after it is spent.
        self.assertEqual(other['Passed over beyond the budget of the run'], 2)
        inserts, lines = rows['INSERT'], rows['LINE']
        self.assertEqual((inserts[2], lines[2]), (1, 1))
        # Every insert met and placed once, every LINE met and its edge
        # count one each; the last one may have been met without its
        # placement or its edge.
        self.assertIn(2 * inserts[0] + 2 * lines[0], (budget, budget + 1))
        self.assertNotIn((5, 5, 0, 6, 5, 0), segments)
        for s in segments:
            self.assertEqual((s[1], s[2], s[3], s[4], s[5]),
                             (0, 0, s[0], 1, 0))
            self.assertTrue(s[0] == int(s[0]) and 0 <= s[0] <= 60)
        self.assertEqual(header[3], len(segments))

    def test_report_counts_every_reason(self):
        header, segments, out = self.convert('report.dxf')
        self.assertEqual(segments, [(0, 0, 0, 1, 0, 0)])
        rows, other = report_rows(out)
        self.assertEqual(rows['LINE'], (4, 4, 2))  # frozen, paper space
        self.assertEqual(rows['CIRCLE'], (0, 0, 1))
        self.assertEqual(rows['TEXT'], (0, 0, 2))
        self.assertEqual(rows['POINT'], (0, 0, 1))
        self.assertEqual(rows['INSERT'], (0, 0, 1))
        self.assertEqual(other, {
            'Passed over of types without straight edges': 3,
            'Passed over in paper space': 1,
            'Passed over on frozen or switched-off layers': 2,
            'Passed over inserts of undefined blocks': 1,
            'Blocks expanded': 0,
            'Duplicate edges removed': 2,
            'Zero-length edges left out': 1,
            'Segments in the model': 1})
        self.assertTrue(out.endswith('* Finish !!!\n'))
        self.assertNotIn('Warning', out)

    def test_z_up_and_fit_bring_geo_coordinates_into_the_cube(self):
        # Without placement the 1 mm details collapse in float.
        _, plain, _ = self.convert('geo.dxf')
        self.assertEqual(len(plain), 8)
        header, segments, _ = self.convert('geo.dxf', '--z-up', '--fit')
        self.assertEqual(len(segments), 10)
        edges = edge_set(segments)
        # (x, y, z) -> (x, z, -y), smallest corner at the origin: the
        # square lies in the plane y = 0 from x 0..10000, z -10000..0
        # moved to 0..10000; the post 2000 up.
        self.assertIn(((0.0, 0.0, 10000.0), (0.0, 2000.0, 10000.0)), edges)
        for k in range(5):
            self.assertIn(((float(k), 0.0, 10000.0),
                           (float(k), 1.0, 10000.0)), edges)
        header, segments, _ = self.convert('geo.dxf', '--z-up', '--fit=100')
        self.assertEqual(header[:3], [100, 100, 100])
        edges = edge_set(segments)
        self.assertIn(((0.0, 0.0, 100.0), (0.0, 20.0, 100.0)), edges)
        self.assertIn(((0.0, 0.0, 0.0), (100.0, 0.0, 0.0)), edges)

    def test_arc_segments_sets_the_chords_per_quarter(self):
        _, segments, out = self.convert('curves.dxf', '--arc-segments=2')
        rows, _ = report_rows(out)
        self.assertEqual(rows['CIRCLE'], (1, 8, 0))
        self.assertEqual(rows['ARC'], (1, 4, 0))  # 170 degrees

    def test_quiet_leaves_out_the_echo_lines_only(self):
        _, segments, out = self.convert('cube.dxf', '--quiet')
        _, _, loud = self.convert('cube.dxf')
        self.assertNotIn('Line from', out)
        self.assertEqual(loud.count('Line from'), 12)
        self.assertEqual(out, ''.join(l for l in loud.splitlines(True)
                                      if not l.startswith('Line from')))

    def test_interactive_form_with_all_entities(self):
        status, out, err = self.run_tool('cube.dxf', '--all-entities',
                                         answers=['cube', 'MODEL'])
        self.assertEqual((status, err), (0, ''))
        self.assertIn('* Report\n', out)
        self.assertEqual(read_model(self.dir / 'MODEL')[0][3], 12)

    def test_more_than_1000_segments_warn(self):
        _, segments, out = self.convert('curves.dxf', '--arc-segments=100')
        self.assertGreater(len(segments), 1000)
        self.assertIn('wireview shows the first 1000', out)
        self.assertIn('--quiet', out)
        self.assertIn('--fit', out)

    def test_placement_options_need_all_entities(self):
        for option in ('--z-up', '--fit', '--fit=50', '--arc-segments=3'):
            status, out, err = self.run_tool('cube.dxf', option)
            self.assertEqual(status, 1, option)
            self.assertIn('--all-entities', err)
        for bad in ('--fit=0', '--fit=x', '--arc-segments=0',
                    '--arc-segments=2.5'):
            status, _, err = self.run_tool('cube.dxf', '--all-entities', bad)
            self.assertEqual(status, 1, bad)
            self.assertFalse((self.dir / 'MODEL').exists())


if __name__ == '__main__':
    unittest.main()
