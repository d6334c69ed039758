"""dxf2wire on the faults an attack and a first day in class found: curves
with huge parameters and arrays of empty blocks (which hung), a flood of
chords, entities larger than memory should hold, pipes as source and
console, destinations that are no regular files, the mode of a replaced
file, far coordinates, the names a newcomer types and centre lines. Each
case runs in a scratch directory; the subprocess timeout is a hang guard
only."""
import math
import os
import shutil
import stat
import subprocess
import tempfile
import unittest
from pathlib import Path

from test_dxf2wire import dxf, drawing, line
from test_dxf2wire_all_entities import read_model, report_rows

HERE = Path(__file__).resolve().parent
FIXTURES = HERE / 'dxf_fixtures'
DXF2WIRE = os.environ.get('DXF2WIRE',
                          str(HERE.parent.parent / 'build' / 'dxf2wire'))
HANG_GUARD_S = 60
MB = 1 << 20


def section(name, *entities):
    groups = [(0, 'SECTION'), (2, name)]
    for e in entities:
        groups += e
    return groups + [(0, 'ENDSEC')]


def document(*sections):
    groups = []
    for s in sections:
        groups += s
    return dxf(*groups, (0, 'EOF'))


def block(name, *entities):
    groups = [(0, 'BLOCK'), (8, '0'), (2, name), (70, 0), (10, 0), (20, 0),
              (30, 0)]
    for e in entities:
        groups += e
    return groups + [(0, 'ENDBLK'), (8, '0')]


def insert(name, columns=1, rows=1, layer_name='0', extra=()):
    return [(0, 'INSERT'), (8, layer_name), *extra, (2, name), (10, 0),
            (20, 0), (30, 0), (70, columns), (71, rows), (44, 1), (45, 1)]


def ellipse(start=None, end=None):
    """An ellipse of half axes 10 (along X) and 5 round the origin."""
    groups = [(0, 'ELLIPSE'), (8, '0'), (10, 0), (20, 0), (30, 0), (11, 10),
              (21, 0), (31, 0), (40, 0.5)]
    if start is not None:
        groups.append((41, start))
    if end is not None:
        groups.append((42, end))
    return groups


def layer(name, linetype, flags=0):
    return [(0, 'LAYER'), (2, name), (70, flags), (62, 7), (6, linetype)]


def tables(*layers):
    return section('TABLES', [(0, 'TABLE'), (2, 'LAYER'), (70, len(layers))],
                   *layers, [(0, 'ENDTAB')])


class Dxf2WireFaultsTest(unittest.TestCase):
    def setUp(self):
        self.dir = Path(tempfile.mkdtemp(prefix='wv-dxf-faults-'))
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)

    def run_tool(self, *args, answers=None, stdin=None, stdout=None):
        if answers is not None:
            stdin = ''.join(a + '\n' for a in answers).encode()
        proc = subprocess.run([DXF2WIRE, *args], cwd=self.dir, input=stdin,
                              stdout=stdout or subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=HANG_GUARD_S)
        out = proc.stdout.decode('utf-8', 'replace') if proc.stdout else ''
        return proc.returncode, out, proc.stderr.decode('utf-8', 'replace')

    def put(self, name, data):
        (self.dir / name).write_bytes(data.encode() if isinstance(data, str)
                                      else data)

    def convert(self, text, *options, dest='PART'):
        """Status, model (header, segments) or None, standard output."""
        self.put('part.dxf', text)
        status, out, err = self.run_tool('--quiet', *options, 'part.dxf',
                                         dest)
        self.assertEqual(status, 0, err)
        self.assertEqual(self.work_files(), [])
        return read_model(self.dir / dest), out

    def work_files(self):
        return sorted(p.name for p in self.dir.iterdir()
                      if p.name.startswith('.dxf2wire-'))

    def assertOnEllipse(self, segments):
        for s in segments:
            for x, y in ((s[0], s[1]), (s[3], s[4])):
                self.assertAlmostEqual((x / 10) ** 2 + (y / 5) ** 2, 1,
                                       places=4)

    # Items 1-3: the two hangs and the flood.

    def test_ellipse_parameters_beyond_one_turn_give_one_whole_ellipse(self):
        # A whole ellipse at --arc-segments 5 is 4 x 5 = 20 chords; a span
        # of more than one turn is one turn.
        cases = [('start 1e20', ellipse(start=1e20)),
                 ('end 1e20', ellipse(end=1e20)),
                 ('end -1e300', ellipse(end=-1e300)),
                 ('start -1e17, end 1e17', ellipse(-1e17, 1e17)),
                 ('end 1e10', ellipse(end=1e10)),
                 ('in a block', None)]
        for name, entity in cases:
            with self.subTest(name):
                if entity is None:
                    text = document(section('BLOCKS',
                                            block('E', ellipse(end=1e20))),
                                    section('ENTITIES', insert('E')))
                else:
                    text = document(section('ENTITIES', entity))
                (header, segments), _ = self.convert(text, '--all-entities')
                self.assertEqual(len(segments), 20)
                self.assertOnEllipse(segments)

    def test_forty_ellipses_of_a_huge_span_do_not_flood_the_model(self):
        # 2 KB of ELLIPSEs with 42 = 1e10 wrote 39 million segments.
        text = document(section('ENTITIES', *[ellipse(end=1e10)] * 40))
        (header, segments), out = self.convert(text, '--all-entities')
        rows, other = report_rows(out)
        self.assertEqual(rows['ELLIPSE'], (40, 40 * 20, 0))
        self.assertEqual(other['Duplicate edges removed'], 39 * 20)
        self.assertEqual(len(segments), 20)

    def test_an_array_of_arrays_of_an_empty_block_ends_at_the_budget(self):
        # 1000 x 1000 placements of a block holding a MINSERT 1000 x 1000
        # of an empty block: 10^12 placements, each charged.
        text = document(
            section('BLOCKS', block('EMPTY'),
                    block('ARRAY', insert('EMPTY', 1000, 1000))),
            section('ENTITIES', insert('ARRAY', 1000, 1000),
                    line((0, 0, 0), (1, 1, 1))))
        (header, segments), out = self.convert(text, '--all-entities')
        self.assertIn('* Warning: the drawing takes more than 5000000 '
                      'entities, placements and edges; the conversion '
                      'stopped there', out)
        rows, other = report_rows(out)
        # The LINE after the cut is passed over and counted.
        self.assertEqual(rows['LINE'], (0, 0, 1))
        self.assertEqual(other['Passed over beyond the budget of the run'], 1)
        self.assertEqual(segments, [])

    def test_the_report_shows_odd_type_names_and_stays_small(self):
        # A NUL cut the report short; control bytes broke its lines; each
        # made-up type took a row of its own.
        made_up = [[(0, f'T{i:04d}'), (8, '0')] for i in range(300)]
        text = document(section('ENTITIES', line((0, 0, 0), (1, 1, 1)),
                                [(0, 'A\0B'), (8, '0')],
                                [(0, 'ESC\x1b[2J'), (8, '0')], *made_up))
        (header, segments), out = self.convert(text, '--all-entities')
        self.assertNotIn('\0', out)
        self.assertNotIn('\x1b', out)
        self.assertTrue(out.endswith('* Finish !!!\n'), out[-200:])
        rows, other = report_rows(out)
        self.assertEqual(rows['A?B'], (0, 0, 1))
        self.assertEqual(rows['ESC?[2J'], (0, 0, 1))
        self.assertEqual(rows['LINE'], (1, 1, 0))
        self.assertEqual(len(rows), 256 + 1)
        self.assertEqual(sum(r[2] for r in rows.values()), 302)
        # 256 rows of their own: LINE, the two odd ones and 253 made up.
        self.assertEqual(rows['(others)'], (0, 0, 300 - 253))

    # Item 4: what memory holds stays bounded (figures: the benchmark
    # bench/dxf2wire_memory.py).

    def test_an_entity_of_too_many_groups_is_passed_over(self):
        vertices = 260000  # 520,000 groups, above the 500,000 kept
        body = ''.join(f' 10\n{i}\n 20\n{i % 7}\n' for i in range(vertices))
        text = ('  0\nSECTION\n  2\nENTITIES\n  0\nLWPOLYLINE\n  8\n0\n'
                ' 70\n0\n' + body + dxf(*line((0, 0, 0), (3, 4, 5)),
                                        (0, 'ENDSEC'), (0, 'EOF')))
        (header, segments), out = self.convert(text, '--all-entities')
        rows, other = report_rows(out)
        self.assertEqual(rows['LWPOLYLINE'], (0, 0, 1))
        self.assertEqual(
            other['Passed over too large to keep (more than 500000 groups)'],
            1)
        self.assertEqual(segments, [(0, 0, 0, 3, 4, 5)])

    def test_an_entity_larger_than_a_block_of_the_reader_converts(self):
        # Default mode: 6 MB without a code-0 group between two LINEs; the
        # threaded reader leaves it to the sequential one.
        filler = ''.join(f'999\ncomment {i:08d}\n' for i in range(300000))
        text = ('  0\nSECTION\n  2\nENTITIES\n' +
                dxf(*line((1, 2, 3), (4, 5, 6))) + '  0\nPOINT\n' + filler +
                dxf(*line((7, 8, 9), (1, 1, 1)), (0, 'ENDSEC'), (0, 'EOF')))
        self.assertGreater(len(text), 6 * MB)
        (header, segments), _ = self.convert(text)
        self.assertEqual(segments, [(1, 2, 3, 4, 5, 6), (7, 8, 9, 1, 1, 1)])

    def test_megabytes_of_zero_bytes_after_the_header_are_refused(self):
        for options in ((), ('--all-entities',)):
            with self.subTest(options=options):
                self.put('part.dxf', b'  0\nSECTION\n  2\nENTITIES\n' +
                         bytes(8 * MB))
                status, _, err = self.run_tool(*options, 'part.dxf', 'PART')
                self.assertEqual(status, 1)
                self.assertIn('Invalid group code line', err)
                self.assertEqual(err.count('\n'), 1)
                self.assertEqual(sorted(p.name for p in self.dir.iterdir()),
                                 ['part.dxf'])

    # Item 5: a pipe as the source.

    def test_a_piped_drawing_converts_as_the_file_does(self):
        many = drawing(*[line((i, 0, 0), (i, 1, 0.5)) for i in range(6000)])
        self.assertGreater(len(many), 1 << 16)  # beyond the first probe
        cases = [('cube, --all-entities', (FIXTURES / 'cube.dxf').read_bytes(),
                  ('--all-entities',)),
                 ('binary cube', (FIXTURES / 'cube_binary.dxf').read_bytes(),
                  ('--all-entities',)),
                 ('6000 LINEs', many.encode(), ()),
                 ('6000 LINEs, CR only', many.replace('\n', '\r').encode(),
                  ()),
                 ('6000 LINEs, --all-entities', many.encode(),
                  ('--all-entities',))]
        for name, data, options in cases:
            with self.subTest(name):
                self.put('part.dxf', data)
                status, _, err = self.run_tool('--quiet', *options,
                                               'part.dxf', 'FROM_FILE')
                self.assertEqual(status, 0, err)
                status, _, err = self.run_tool('--quiet', *options,
                                               '/dev/stdin', 'FROM_PIPE',
                                               stdin=data)
                self.assertEqual(status, 0, err)
                expected = (self.dir / 'FROM_FILE').read_bytes()
                self.assertGreater(len(expected.split(b'\r\n')), 3)
                self.assertEqual((self.dir / 'FROM_PIPE').read_bytes(),
                                 expected)
                self.assertEqual(self.work_files(), [])

    # Item 6: the console as a pipe that closes, or a full device.

    def test_a_console_that_fails_is_named_and_nothing_is_left(self):
        self.put('part.dxf', drawing(*[line((i, 0, 0), (i, 1, 0))
                                       for i in range(20000)]))
        proc = subprocess.Popen([DXF2WIRE, 'part.dxf', 'PART'], cwd=self.dir,
                                stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)
        proc.stdout.readline()
        proc.stdout.readline()
        proc.stdout.close()  # as `| head -2` does
        err = proc.stderr.read().decode()
        proc.stderr.close()
        self.assertEqual(proc.wait(timeout=HANG_GUARD_S), 1)
        self.assertEqual(err, 'Cannot write to the console: Broken pipe\n')
        self.assertEqual(sorted(p.name for p in self.dir.iterdir()),
                         ['part.dxf'])
        with open('/dev/full', 'wb') as full:
            status, _, err = self.run_tool('part.dxf', 'PART', stdout=full)
        self.assertEqual(status, 1)
        self.assertEqual(err, 'Cannot write to the console: '
                              'No space left on device\n')
        self.assertEqual(sorted(p.name for p in self.dir.iterdir()),
                         ['part.dxf'])

    # Items 7 and 8: destinations.

    def test_a_destination_that_is_no_regular_file_is_refused(self):
        self.put('part.dxf', drawing(line((0, 0, 0), (1, 2, 3))))
        os.mkfifo(self.dir / 'fifo')
        os.symlink('loop_b', self.dir / 'loop_a')
        os.symlink('loop_a', self.dir / 'loop_b')
        os.symlink('/dev/null', self.dir / 'to_null')
        (self.dir / 'folder').mkdir()
        cases = [('/dev/null', 'not a regular file'),
                 ('fifo', 'not a regular file'),
                 ('to_null', 'not a regular file'),
                 ('folder', 'not a regular file'),
                 ('loop_a', 'Too many levels of symbolic links')]
        for dest, reason in cases:
            for options in ((), ('--all-entities',)):
                with self.subTest(dest, options=options):
                    status, _, err = self.run_tool(*options, 'part.dxf', dest)
                    self.assertEqual(status, 1)
                    self.assertEqual(err, f'Cannot write MOKU file {dest}: '
                                          f'{reason}\n')
        self.assertTrue(stat.S_ISCHR(os.stat('/dev/null').st_mode))
        self.assertTrue(stat.S_ISFIFO(os.lstat(self.dir / 'fifo').st_mode))
        self.assertTrue((self.dir / 'loop_a').is_symlink())
        self.assertTrue((self.dir / 'to_null').is_symlink())
        self.assertEqual(self.work_files(), [])

    def test_a_replaced_destination_keeps_its_mode(self):
        self.put('part.dxf', drawing(line((0, 0, 0), (1, 2, 3))))
        for mode in (0o600, 0o640, 0o664, 0o755):
            for options in ((), ('--all-entities',)):
                with self.subTest(oct(mode), options=options):
                    self.put('MODEL', 'old')
                    os.chmod(self.dir / 'MODEL', mode)
                    status, _, err = self.run_tool(*options, 'part.dxf',
                                                   'MODEL')
                    self.assertEqual(status, 0, err)
                    self.assertEqual(
                        stat.S_IMODE(os.stat(self.dir / 'MODEL').st_mode),
                        mode)
                    self.assertNotEqual((self.dir / 'MODEL').read_text(),
                                        'old')

    # Item 9: far coordinates.

    def test_far_coordinates_are_placed_or_their_loss_is_counted(self):
        far_line = document(section('ENTITIES',
                                    line((-1e308, 0, 0), (1e308, 0, 0))))
        (header, segments), _ = self.convert(far_line, '--all-entities',
                                             '--fit=100')
        self.assertEqual(segments, [(0, 0, 0, 100, 0, 0)])

        # A circle of radius 1 round (0, 0, 0) in the plane whose normal is
        # (1, 1, 1): every point at distance 1 from the origin, in the
        # plane x + y + z = 0.
        tilted = document(section('ENTITIES', [
            (0, 'CIRCLE'), (8, '0'), (10, 0), (20, 0), (30, 0), (40, 1),
            (210, 1e300), (220, 1e300), (230, 1e300)]))
        (header, segments), _ = self.convert(tilted, '--all-entities')
        self.assertEqual(len(segments), 20)
        for s in segments:
            for p in (s[:3], s[3:]):
                self.assertAlmostEqual(math.dist(p, (0, 0, 0)), 1, places=5)
                self.assertAlmostEqual(sum(p), 0, places=5)

        # A block LINE scaled past the range of doubles.
        overflow = document(
            section('BLOCKS', block('B', line((0, 0, 0), (1e10, 0, 0)))),
            section('ENTITIES', insert('B', extra=[(41, 1e300)]),
                    line((1, 2, 3), (4, 5, 6))))
        (header, segments), out = self.convert(overflow, '--all-entities')
        rows, other = report_rows(out)
        self.assertEqual(rows['LINE'], (1, 1, 1))
        self.assertEqual(other['Passed over with coordinates beyond the '
                               'range of numbers'], 1)
        self.assertEqual(other['Edges beyond the range of numbers left out'],
                         1)
        self.assertEqual(segments, [(1, 2, 3, 4, 5, 6)])

    def test_fit_sizes_out_of_range_name_the_limits(self):
        for word in ('--fit=1e31', '--fit=0', '--fit=-1', '--fit=1e-31'):
            with self.subTest(word):
                status, _, err = self.run_tool('--all-entities', word,
                                               'part.dxf', 'PART')
                self.assertEqual(status, 1)
                self.assertEqual(err, 'dxf2wire: --fit=SIZE needs a size '
                                      'from 1e-30 to 1e30 mm (see dxf2wire '
                                      '--help)\n')

    # Item 10: names typed at the prompt.

    def test_typed_names_with_extension_or_another_case_are_found(self):
        text = drawing(line((0, 0, 0), (1, 2, 3)))
        # typed, file on the disk, the file named on the console (None:
        # the dialogue stays as it is).
        cases = [('bracket', 'bracket.dxf', None),
                 ('bracket.dxf', 'bracket.dxf', None),
                 ('bracket.DXF', 'bracket.DXF', None),
                 ('BRACKET.DXF', 'bracket.dxf', 'bracket.dxf'),
                 ('Bracket', 'bracket.dxf', 'bracket.dxf'),
                 ('bracket', 'BRACKET.DXF', 'BRACKET.DXF'),
                 ('sub/BRACKET.dxf', 'sub/bracket.dxf', 'sub/bracket.dxf')]
        for typed, on_disk, named in cases:
            with self.subTest(typed, on_disk=on_disk):
                for p in list(self.dir.rglob('*')):
                    if p.is_file():
                        p.unlink()
                (self.dir / 'sub').mkdir(exist_ok=True)
                self.put(on_disk, text)
                status, out, err = self.run_tool(answers=[typed, 'PART'])
                self.assertEqual((status, err), (0, ''))
                lines = out.split('\n')
                self.assertEqual(lines[0], 'DXF -> MOKU converter Ver.0.1')
                self.assertTrue(lines[1].startswith('DXF  file name[Source]: '),
                                lines[1])
                self.assertTrue(lines[1].endswith('MOKU file name[Dest. ]: ')
                                or lines[2].startswith('MOKU file name'), out)
                after = out.split('* Now converting...')[0]
                if named is None:
                    self.assertNotIn('* DXF file', after)
                else:
                    self.assertIn(f'* DXF file {named}\n', after)
                self.assertEqual(read_model(self.dir / 'PART')[1],
                                 [(0, 0, 0, 1, 2, 3)])

    def test_the_classic_name_wins_over_the_typed_one(self):
        # part.dxf.dxf is what the classic dialogue reads for "part.dxf".
        self.put('part.dxf', drawing(line((0, 0, 0), (1, 1, 1))))
        self.put('part.dxf.dxf', drawing(line((0, 0, 0), (2, 2, 2))))
        status, out, err = self.run_tool(answers=['part.dxf', 'PART'])
        self.assertEqual((status, err), (0, ''))
        self.assertNotIn('* DXF file', out)
        self.assertEqual(read_model(self.dir / 'PART')[1],
                         [(0, 0, 0, 2, 2, 2)])

    def test_a_name_found_nowhere_is_refused_as_before(self):
        status, out, err = self.run_tool(answers=['nothing', 'PART'])
        self.assertEqual(status, 1)
        self.assertEqual(err, 'Cannot open DXF file nothing.dxf: '
                              'No such file or directory\n')

    # Item 11: centre lines.

    @staticmethod
    def segment(end, layer='0', linetype=None):
        """A LINE from the origin on layer, with its own linetype if
        given."""
        groups = [(0, 'LINE'), (8, layer)]
        if linetype:
            groups.append((6, linetype))
        return groups + [(10, 0), (20, 0), (30, 0), (11, end[0]),
                         (21, end[1]), (31, end[2])]

    def centre_drawing(self):
        seg = self.segment
        return document(
            tables(layer('0', 'CONTINUOUS'), layer('AXIS', 'CENTER'),
                   layer('OUTLINE', 'CONTINUOUS'), layer('BACK', 'HIDDEN')),
            section('BLOCKS',
                    block('PART', seg((0, 0, 9)),  # layer 0, BYLAYER
                          seg((0, 9, 9), linetype='BYBLOCK'),
                          seg((9, 9, 9), linetype='CONTINUOUS'))),
            section('ENTITIES',
                    seg((1, 0, 0)),                          # kept
                    seg((2, 0, 0), 'AXIS'),                  # its layer's
                    seg((3, 0, 0), 'axis'),                  # in any case
                    seg((4, 0, 0), linetype='PHANTOM2'),
                    seg((5, 0, 0), linetype='JIS_08_25'),
                    seg((6, 0, 0), linetype='ACAD_ISO04W100'),
                    seg((7, 0, 0), linetype='centerx2'),
                    seg((8, 0, 0), linetype='DASHDOT'),
                    seg((9, 0, 0), linetype='CHAIN'),
                    seg((0, 1, 0), 'BACK'),                  # hidden: kept
                    seg((0, 2, 0), linetype='HIDDEN2'),
                    seg((0, 3, 0), 'AXIS', 'CONTINUOUS'),    # own wins
                    seg((0, 4, 0), linetype='ACAD_ISO02W100'),  # dashed
                    [(0, 'CIRCLE'), (8, 'AXIS'), (10, 0), (20, 0), (30, 0),
                     (40, 50)],                              # pitch circle
                    # On layer AXIS (BYLAYER: CENTER) the block's layer-0
                    # line and its BYBLOCK line are centre lines; on layer
                    # OUTLINE with its own CENTER only the BYBLOCK line is.
                    # The CONTINUOUS line stays in both.
                    insert('PART', layer_name='AXIS'),
                    insert('PART', layer_name='OUTLINE',
                           extra=[(6, 'CENTER')])))

    def test_centre_and_chain_lines_are_passed_over_and_counted(self):
        (header, segments), out = self.convert(self.centre_drawing(),
                                               '--all-entities')
        rows, other = report_rows(out)
        ends = sorted(s[3:] for s in segments)
        self.assertEqual(ends, sorted([
            (1, 0, 0), (0, 1, 0), (0, 2, 0), (0, 3, 0), (0, 4, 0),
            (9, 9, 9), (0, 0, 9)]))
        # Passed over: 8 LINEs of model space, the circle, two lines of
        # the AXIS insert and one of the CENTER insert.
        self.assertEqual(other['Passed over centre and chain lines '
                               '(--keep-centre-lines keeps them)'], 12)
        self.assertEqual(rows['CIRCLE'], (0, 0, 1))
        self.assertEqual(rows['LINE'], (8, 8, 11))

    def test_keep_centre_lines_keeps_them(self):
        (header, segments), out = self.convert(
            self.centre_drawing(), '--all-entities', '--keep-centre-lines')
        rows, other = report_rows(out)
        self.assertNotIn('Passed over centre and chain lines '
                         '(--keep-centre-lines keeps them)', other)
        self.assertEqual(rows['LINE'], (19, 19, 0))
        self.assertEqual(rows['CIRCLE'], (1, 20, 0))

    def test_keep_centre_lines_needs_all_entities(self):
        status, _, err = self.run_tool('--keep-centre-lines', 'part.dxf',
                                       'PART')
        self.assertEqual(status, 1)
        self.assertEqual(err, 'dxf2wire: --keep-centre-lines works with '
                              '--all-entities (see dxf2wire --help)\n')


if __name__ == '__main__':
    unittest.main()
