"""The lesson material against its description: every sample of samples/
checked on the model file itself against what README's "First lesson" row
promises a teacher who presses the keys it names. The table below is the
description, written from the README text (the solid, the view that shows
its profile, its size), not from the generator: overall extents on X, Y, Z;
the number of edges; in which view the named profile stands and how many
corners its outline has; where there are arcs, the circles they belong to,
each arc segment a piece of its quarter (no chord across the solid). The
README table and the folder agree: every lesson file has a row, every row a
file, and the tasks ｶﾀﾞｲN are named in the Exercises section.

The program's axes: Y is up; the front view shows X across and Y up, the
plan view looks down Y (X across, Z down the paper), the right-side view
shows Z across and Y up. Standard library only."""
import math
import os
import re
import unittest
from pathlib import Path

from wvtest import ROOT

SAMPLES = Path(os.environ.get('LESSON_SAMPLES', ROOT / 'samples'))
README = ROOT / 'README.md'
WORK_SIZE = 100
TOL = 0.01
# Degrees of one arc segment: a quarter circle is five segments.
ARC_STEP_DEG = 18

# file: (solid column of README, (X, Y, Z) extents, edges, views, extra)
#   views: {view: sorted corner counts of the closed outlines the view
#           consists of}, e.g. {'front': [5]}: the front view is one
#           pentagon and nothing else.
#   extra: further promises, checked below by name.
LESSONS = {
    'ﾊｺ': ('a simple block', (80, 40, 60), 12,
           {'front': [4], 'plan': [4], 'right': [4]}, {}),
    'ｴﾙｶﾞﾀ': ('an L-block', (80, 60, 40), 18, {'front': [6]}, {}),
    'ｶｲﾀﾞﾝ': ('a stepped block', (60, 60, 60), 24, {'front': [8]},
             {'steps_rise_to_the_left': True}),
    'ｸｻﾋﾞ': ('a wedge', (80, 40, 60), 9, {'front': [3]},
            {'inclined_in_front': 1}),
    'ﾐｿﾞ': ('a notched block', (80, 40, 40), 24, {'front': [8]}, {}),
    'ｺﾉｼﾞ': ('a U-shaped block', (80, 60, 40), 24, {'front': [8]}, {}),
    'ｼﾞｭｳｼﾞ': ('a cross', (60, 20, 60), 36, {'plan': [12]}, {}),
    'ﾅﾅﾒ': ('a block with one inclined face', (80, 60, 40), 15,
           {'front': [5]}, {'inclined_in_front': 1}),
    'ﾀﾞｲｹｲ': ('a trapezoid prism', (80, 40, 60), 12, {'front': [4]},
             {'inclined_in_front': 2}),
    'ｲｴ': ('a house shape', (80, 80, 60), 15, {'front': [5]},
          {'one_top_corner_in_front': True}),
    'ﾋﾟﾗﾐｯﾄﾞ': ('a square pyramid', (80, 60, 80), 8,
               {'front': [3], 'right': [3]},
               {'one_top_corner_in_front': True, 'base_edges_at_y0': 4}),
    'ｱﾅｱｷ': ('a plate with a square hole', (80, 20, 80), 24,
            {'plan': [4, 4]}, {}),
    # Lying on its flat face, the semicircles in the front view: the upper
    # half (0..180 degrees from +X towards +Y) of circles about (40, 0, z).
    'ﾊﾝｴﾝﾁｭｳ': ('a half cylinder', (80, 40, 60), 25, {'front': [11]},
               {'circles': [('z', (40, 0, 0), 40, 180),
                            ('z', (40, 0, 60), 40, 180)]}),
    # Standing on its base: whole circles about (40, y, 40) at the bottom
    # and the top, four vertical edges.
    'ｴﾝﾁｭｳ': ('a standing cylinder', (80, 60, 80), 44, {'plan': [20]},
             {'circles': [('y', (40, 0, 40), 40, 360),
                          ('y', (40, 60, 40), 40, 360)],
              'vertical_edges': 4}),
    '白紙': ('the blank sheet', (0, 0, 0), 0, {}, {}),
}
TASK = re.compile(r'ｶﾀﾞｲ\d+$')


def read_segments(path):
    """The segments of a model file as pairs of (x, y, z)."""
    numbers = []
    for line in path.read_bytes().split(b'\r\n'):
        try:
            numbers.append([float(v) for v in line.split()])
        except ValueError:
            break  # the title line
    count = int(numbers[0][3])
    segs = []
    for rec in numbers[1:1 + count]:
        segs.append((tuple(rec[:3]), tuple(rec[3:6])))
    return segs


def key(v):
    return round(v / TOL)


def merged_lines(lines):
    """Lines (pairs of points in 2 or 3 dimensions) with the zero-length
    ones dropped and the collinear ones that overlap or touch joined."""
    groups = {}
    for a, b in lines:
        d = [q - p for p, q in zip(a, b)]
        length = math.sqrt(sum(c * c for c in d))
        if length < TOL:
            continue
        u = [c / length for c in d]
        # One direction per carrier line.
        first = next(c for c in u if abs(c) > 1e-6)
        if first < 0:
            u = [-c for c in u]
        t_a = sum(p * c for p, c in zip(a, u))
        foot = [p - t_a * c for p, c in zip(a, u)]
        k = (tuple(round(c, 4) for c in u), tuple(key(c) for c in foot))
        t_b = sum(p * c for p, c in zip(b, u))
        groups.setdefault(k, []).append((min(t_a, t_b), max(t_a, t_b), u,
                                         foot))
    out = []
    for spans in groups.values():
        spans.sort()
        lo, hi, u, foot = spans[0]
        for s in spans[1:]:
            if s[0] <= hi + TOL:
                hi = max(hi, s[1])
            else:
                out.append((lo, hi, u, foot))
                lo, hi = s[0], s[1]
        out.append((lo, hi, u, foot))
    return [(tuple(f + lo * c for f, c in zip(foot, u)),
             tuple(f + hi * c for f, c in zip(foot, u)))
            for lo, hi, u, foot in out]


def project(view, p):
    x, y, z = p
    return {'front': (x, y), 'plan': (x, z), 'right': (z, y)}[view]


def view_lines(segs, view):
    return merged_lines([(project(view, a), project(view, b))
                         for a, b in segs])


def outline_cycles(lines):
    """Sorted corner counts when the lines form closed outlines only (every
    corner on exactly two lines, no corner inside another line); None
    otherwise."""
    pts = {}
    for a, b in lines:
        for p in (a, b):
            pts.setdefault((key(p[0]), key(p[1])), []).append((a, b))
    for k, on in pts.items():
        if len(on) != 2:
            return None
    for a, b in lines:  # no corner in the middle of a line
        for k in pts:
            p = (k[0] * TOL, k[1] * TOL)
            if point_inside_line(p, a, b):
                return None
    seen, sizes = set(), []
    for start in pts:
        if start in seen:
            continue
        size, stack = 0, [start]
        while stack:
            k = stack.pop()
            if k in seen:
                continue
            seen.add(k)
            size += 1
            for a, b in pts[k]:
                for p in (a, b):
                    stack.append((key(p[0]), key(p[1])))
        sizes.append(size)
    return sorted(sizes)


def point_inside_line(p, a, b):
    ab = (b[0] - a[0], b[1] - a[1])
    ap = (p[0] - a[0], p[1] - a[1])
    length = math.hypot(*ab)
    t = (ap[0] * ab[0] + ap[1] * ab[1]) / length
    off = abs(ap[0] * ab[1] - ap[1] * ab[0]) / length
    return off < 2 * TOL and 2 * TOL < t < length - 2 * TOL


def is_axis_parallel(a, b):
    return sum(abs(p - q) > TOL for p, q in zip(a, b)) == 1


def readme_rows():
    text = README.read_text('utf-8')
    section = text.split('## First lesson', 1)[1].split('\n## ', 1)[0]
    rows = {}
    for line in section.splitlines():
        cells = [c.strip() for c in line.strip().strip('|').split('|')]
        if len(cells) == 3 and cells[0] not in ('file', '---'):
            rows[cells[0]] = cells[1]
    return rows


class LessonMaterial(unittest.TestCase):
    def sample(self, name):
        return read_segments(SAMPLES / name)

    def test_readme_rows_and_files_agree(self):
        rows = readme_rows()
        files = {p.name for p in SAMPLES.iterdir() if p.is_file()}
        lessons = {n for n in files if not TASK.match(n)}
        self.assertEqual(set(rows), lessons, 'a file without a row or a row '
                         'without a file')
        self.assertEqual(set(rows), set(LESSONS))
        for name, solid in rows.items():
            self.assertEqual(solid, LESSONS[name][0], name)
        tasks = sorted(n for n in files if TASK.match(n))
        exercises = README.read_text('utf-8').split('## Exercises', 1)[1]
        self.assertIn(f'{tasks[0]} to {tasks[-1]}', exercises)

    def test_every_sample_is_what_its_row_describes(self):
        for name, (solid, extents, edges, views, extra) in LESSONS.items():
            with self.subTest(name=name, solid=solid):
                segs = self.sample(name)
                pts = [p for s in segs for p in s]
                for p in pts:
                    self.assertTrue(all(-TOL <= c <= WORK_SIZE + TOL
                                        for c in p), f'{p} outside the cube')
                if pts:
                    got = tuple(round(max(p[i] for p in pts) -
                                      min(p[i] for p in pts), 2)
                                for i in range(3))
                    self.assertEqual(got, extents, 'extents on X, Y, Z')
                    self.assertEqual([min(p[i] for p in pts)
                                      for i in range(3)], [0, 0, 0],
                                     'standing at the origin')
                self.assertEqual(len(merged_lines(segs)), edges, 'edges')
                for view, cycles in views.items():
                    self.assertEqual(outline_cycles(view_lines(segs, view)),
                                     cycles, f'the {view} view')
                self.check_extra(segs, extra)

    def check_extra(self, segs, extra):
        front = view_lines(segs, 'front')
        if 'inclined_in_front' in extra:
            inclined = [l for l in front if not is_axis_parallel(*l)]
            self.assertEqual(len(inclined), extra['inclined_in_front'],
                             'inclined lines in the front view')
        if extra.get('one_top_corner_in_front'):
            top = max(p[1] for l in front for p in l)
            corners = {(key(p[0]), key(p[1])) for l in front for p in l
                       if abs(p[1] - top) < TOL}
            self.assertEqual(len(corners), 1, 'roof or apex up')
        if extra.get('steps_rise_to_the_left'):
            # The highest step at the left: the corners of the outline
            # step down as X grows.
            corners = {(round(p[0]), round(p[1])) for l in front for p in l}
            tops = [max(y for x2, y in corners if x2 == x)
                    for x in sorted({x for x, _ in corners})]
            self.assertEqual(tops, sorted(tops, reverse=True))
        if 'base_edges_at_y0' in extra:
            base = [s for s in merged_lines(segs)
                    if abs(s[0][1]) < TOL and abs(s[1][1]) < TOL]
            self.assertEqual(len(base), extra['base_edges_at_y0'],
                             'standing on its base')
        if 'vertical_edges' in extra:
            vertical = [s for s in merged_lines(segs)
                        if is_axis_parallel(*s) and abs(s[0][1] - s[1][1]) > TOL]
            self.assertEqual(len(vertical), extra['vertical_edges'])
        if 'circles' in extra:
            self.check_circles(segs, extra['circles'])

    def check_circles(self, segs, circles):
        """Every segment that is not along an axis is a piece of one of the
        circles, 18 degrees long (five to a quarter), inside the described
        range of angles; together they cover that range once."""
        arcs = [s for s in segs if not is_axis_parallel(*s)]
        covered = {i: [] for i in range(len(circles))}
        for a, b in arcs:
            home = None
            for i, (axis, centre, r, span) in enumerate(circles):
                ang = []
                for p in (a, b):
                    d = [p[k] - centre[k] for k in range(3)]
                    normal = 'xyz'.index(axis)
                    if abs(d[normal]) > TOL or \
                            abs(math.sqrt(sum(c * c for c in d)) - r) > TOL:
                        break
                    u, v = [d[k] for k in range(3) if k != normal]
                    if axis == 'y':  # angles from +X towards +Z
                        u, v = d[0], d[2]
                    ang.append(math.degrees(math.atan2(v, u)) % 360)
                else:
                    home = (i, ang)
                    break
            self.assertIsNotNone(home, f'{a}-{b} on none of the circles')
            i, (t0, t1) = home
            lo, hi = sorted((t0, t1))
            if hi - lo > 180:  # across 0 degrees
                lo, hi = hi, lo + 360
            self.assertAlmostEqual(hi - lo, ARC_STEP_DEG, delta=0.01,
                                   msg=f'{a}-{b}: a chord, not an arc piece')
            span = circles[i][3]
            if span < 360:
                self.assertLessEqual(hi, span + 0.01, f'{a}-{b}')
            covered[i].append((lo, hi))
        for i, pieces in covered.items():
            self.assertAlmostEqual(sum(h - l for l, h in pieces),
                                   circles[i][3], delta=0.1,
                                   msg=f'circle {circles[i]}')


if __name__ == '__main__':
    unittest.main()
