"""dxf2wire end to end: the console dialogue, the model file it writes, the
DXF readings (2D points, missing groups, later DXF versions) and the
failures, each run in a scratch directory."""
import json
import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
DXF2WIRE = os.environ.get('DXF2WIRE',
                          str(HERE.parent.parent / 'build' / 'dxf2wire'))
WIREVIEW = os.environ.get('WIREVIEW',
                          str(HERE.parent.parent / 'build' / 'wireview'))
BANNER = 'DXF -> MOKU converter Ver.0.1'


def dxf(*groups, eol='\n', width=3):
    """DXF text of (code, value) groups, codes right-aligned like CAD
    programs write them."""
    return ''.join(f'{code:>{width}}{eol}{value}{eol}'
                   for code, value in groups)


def line(start, end, extra=()):
    """The groups of one LINE entity; a point of two values has no Z group."""
    groups = [(0, 'LINE'), (8, '0'), *extra]
    for base, p in ((10, start), (11, end)):
        if p is None:
            continue
        for i, v in enumerate(p):
            groups.append((base + 10 * i, v))
    return groups


def drawing(*entities, header=()):
    groups = [(0, 'SECTION'), (2, 'HEADER'), *header, (0, 'ENDSEC'),
              (0, 'SECTION'), (2, 'ENTITIES')]
    for e in entities:
        groups += e
    groups += [(0, 'ENDSEC'), (0, 'EOF')]
    return dxf(*groups)


CIRCLE = [(0, 'CIRCLE'), (8, '0'), (10, 50), (20, 50), (30, 0), (40, 25)]


def zones(*forms):
    """A record at 14-column print zones."""
    out = ''
    for f in forms:
        out += ' ' * (-len(out) % 14) + f
    return out


class Dxf2WireTest(unittest.TestCase):
    def setUp(self):
        self.dir = Path(tempfile.mkdtemp(prefix='wv-dxf-'))
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)

    def put(self, name, text):
        path = self.dir / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(text.encode('utf-8') if isinstance(text, str)
                         else text)

    def run_tool(self, args=(), answers=None):
        stdin = None if answers is None else ''.join(a + '\n' for a in answers)
        proc = subprocess.run([DXF2WIRE, *args], cwd=self.dir,
                              input=(stdin or '').encode(),
                              capture_output=True, timeout=60)
        return (proc.returncode, proc.stdout.decode('utf-8', 'replace'),
                proc.stderr.decode('utf-8', 'replace'))

    def convert(self, text, answers=('part', 'PART'), args=()):
        self.put('part.dxf', text)
        return self.run_tool(args, list(answers))

    def model_lines(self, name='PART'):
        data = (self.dir / name).read_bytes()
        self.assertTrue(data.endswith(b'\r\n'))
        lines = data.split(b'\r\n')[:-1]
        self.assertFalse(any(b'\n' in l for l in lines))
        return [l.decode('ascii') for l in lines]

    def assertNoWorkFiles(self):
        left = [p.name for p in self.dir.rglob('.dxf2wire-*')]
        self.assertEqual(left, [])

    def assertFailed(self, result, message, dest='PART'):
        status, out, err = result
        self.assertEqual(status, 1, out + err)
        self.assertEqual(err.count('\n'), 1, err)
        self.assertIn(message, err)
        self.assertFalse((self.dir / dest).exists())
        self.assertNoWorkFiles()

    def test_three_lines_and_a_circle(self):
        status, out, err = self.convert(drawing(
            line((0, 0, 0), (5, 10, 0)), CIRCLE,
            line((5, 10, 0), (5, 10, 7.5)), line((5, 10, 7.5), (0, 0, 0))))
        self.assertEqual(status, 0, err)
        self.assertEqual(err, '')
        self.assertEqual(out.split('\n'), [
            BANNER,
            'DXF  file name[Source]: part',
            'MOKU file name[Dest. ]: PART',
            '* Now converting...',
            '* ENTITIES section',
            '* Converting complete! Please wait...',
            'max =          10 ',
            'Line from( 0 , 0 , 0 ) to ( 5 , 10 , 0 )',
            'Line from( 5 , 10 , 0 ) to ( 5 , 10 , 7.5 )',
            'Line from( 5 , 10 , 7.5 ) to ( 0 , 0 , 0 )',
            '* Finish !!!', ''])
        self.assertEqual(self.model_lines(), [
            zones(' 10 ', ' 10 ', ' 10 ', ' 3 '),
            zones(' 0 ', ' 0 ', ' 0 ', ' 5 ', ' 10 ', ' 0 '),
            zones(' 5 ', ' 10 ', ' 0 ', ' 5 ', ' 10 ', ' 7.5 '),
            zones(' 5 ', ' 10 ', ' 7.5 ', ' 0 ', ' 0 ', ' 0 '),
            BANNER])
        self.assertNoWorkFiles()

    def test_lines_without_z_groups_lie_in_the_plane_z_0(self):
        # The 21 group of the first LINE is followed directly by code 0:
        # the next LINE must not be lost.
        status, _, err = self.convert(drawing(
            line((1, 2), (3, 4)), line((5, 6), (7, 8)),
            line((1, 1, 9), (2, 2))))
        self.assertEqual(status, 0, err)
        self.assertEqual(self.model_lines()[:4], [
            zones(' 9 ', ' 9 ', ' 9 ', ' 3 '),
            zones(' 1 ', ' 2 ', ' 0 ', ' 3 ', ' 4 ', ' 0 '),
            zones(' 5 ', ' 6 ', ' 0 ', ' 7 ', ' 8 ', ' 0 '),
            zones(' 1 ', ' 1 ', ' 9 ', ' 2 ', ' 2 ', ' 0 ')])

    def test_all_negative_coordinates_give_max_0(self):
        status, out, err = self.convert(drawing(
            line((-1, -2, -3), (-4.5, -5, -6))))
        self.assertEqual(status, 0, err)
        self.assertIn('max =          0 \n', out)
        self.assertEqual(self.model_lines(), [
            zones(' 0 ', ' 0 ', ' 0 ', ' 1 '),
            zones('-1 ', '-2 ', '-3 ', '-4.5 ', '-5 ', '-6 '), BANNER])

    def test_largest_coordinate_is_the_centre(self):
        status, _, err = self.convert(drawing(
            line((0, 0, 0), (120, 30, 0)), line((0, 0, 0), (0, 0, 119.5))))
        self.assertEqual(status, 0, err)
        self.assertEqual(self.model_lines()[0],
                         zones(' 120 ', ' 120 ', ' 120 ', ' 2 '))

    def test_entities_without_lines(self):
        status, _, err = self.convert(drawing(CIRCLE))
        self.assertEqual(status, 0, err)
        self.assertEqual(self.model_lines(),
                         [zones(' 0 ', ' 0 ', ' 0 ', ' 0 '), BANNER])

    def test_two_dimensional_header_points(self):
        header = [(9, '$LIMMIN'), (10, 0.0), (20, 0.0),
                  (9, '$LIMMAX'), (10, 420.0), (20, 297.0)]
        status, _, err = self.convert(drawing(line((1, 2, 3), (4, 5, 6)),
                                              header=header))
        self.assertEqual(status, 0, err)
        self.assertEqual(len(self.model_lines()), 3)
        # A 2D point right before the ENDSEC of the header: the code 0
        # read ahead still closes the section.
        status, _, err = self.convert(drawing(line((1, 2, 3), (4, 5, 6)),
                                              header=header[:3]))
        self.assertEqual(status, 0, err)
        self.assertEqual(self.model_lines()[0],
                         zones(' 6 ', ' 6 ', ' 6 ', ' 1 '))

    def test_a_line_without_its_end_point_ends_at_the_origin(self):
        status, _, err = self.convert(drawing(
            line((7, 8, 9), (1, 1, 1)), line((2, 3, 4), None)))
        self.assertEqual(status, 0, err)
        self.assertEqual(self.model_lines()[2],
                         zones(' 2 ', ' 3 ', ' 4 ', ' 0 ', ' 0 ', ' 0 '))

    def test_crlf_input_and_blanks_before_codes(self):
        text = dxf((0, 'SECTION'), (2, 'ENTITIES'),
                   *line((1.5, -2.25, 1e-3), (3e7, 0.5, -0.5)),
                   (0, 'ENDSEC'), (0, 'EOF'), eol='\r\n', width=6)
        status, _, err = self.convert(text)
        self.assertEqual(status, 0, err)
        self.assertEqual(self.model_lines()[:2], [
            zones(' 3E+07 ', ' 3E+07 ', ' 3E+07 ', ' 1 '),
            zones(' 1.5 ', '-2.25 ', ' 1E-03 ', ' 3E+07 ', ' .5 ', '-.5 ')])

    def test_a_number_that_fills_its_zone_pushes_the_next_one_on(self):
        status, out, err = self.convert(drawing(
            line((-123456789, 0.5, 1e-5), (1, 2, 3))))
        self.assertEqual(status, 0, err)
        record = self.model_lines()[1]
        self.assertEqual(record, zones('-1.2345679E+08 ', ' .5 ', ' 1E-05 ',
                                       ' 1 ', ' 2 ', ' 3 '))
        self.assertEqual(record.index(' .5 '), 28)
        self.assertIn('Line from(-1.2345679E+08 , .5 , 1E-05 ) to ( 1 , 2 ,'
                      ' 3 )\n', out)

    def test_the_model_file_loads_in_wireview(self):
        if not Path(WIREVIEW).exists():
            self.skipTest('no wireview binary')
        status, _, err = self.convert(drawing(
            line((0, 0, 0), (5, 10, 0)), CIRCLE,
            line((-1.5, 120), (0.5, -0.5))))
        self.assertEqual(status, 0, err)
        (self.dir / 'script.txt').write_text('wait 1\n')
        dump = self.dir / 'dump'
        proc = subprocess.run([WIREVIEW, '--headless', '--script=script.txt',
                               f'--dump={dump}', 'PART'], cwd=self.dir,
                              capture_output=True, timeout=120)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        state = json.loads((dump / 'final.state.json').read_text('utf-8'))
        self.assertEqual(state['segment_count'], 2)
        self.assertEqual(state['points'], [[120, 120, 120], [0, 0, 0],
                                           [5, 10, 0], [-1.5, 120, 0],
                                           [0.5, -0.5, 0]])

    R2000 = [(5, '2F'), (330, '1F'), (100, 'AcDbEntity'), (8, '0'),
             (100, 'AcDbLine')]

    def test_later_dxf_versions_stop_without_the_switch(self):
        text = drawing(line((0, 0, 0), (1, 2, 3), extra=self.R2000))
        self.assertFailed(self.convert(text), 'Invalid group code 330 ')
        self.assertFailed(self.run_tool(['part.dxf', 'PART']),
                          'Invalid group code 330 ')

    def test_group_code_100_is_refused(self):
        text = drawing(line((0, 0, 0), (1, 2, 3),
                            extra=[(100, 'AcDbLine')]))
        status, out, err = self.convert(text)
        self.assertFailed((status, out, err), 'Invalid group code 100 ')
        self.assertEqual(err, 'Invalid group code 100 \n')

    def test_any_version_reads_later_dxf_versions(self):
        text = drawing(line((0, 0, 0), (1, 2, 3), extra=self.R2000 + [
            (102, '{ACAD_REACTORS'), (360, '2A'), (102, '}')]),
            header=[(9, '$ACADVER'), (1, 'AC1032'), (9, '$HANDSEED'),
                    (5, 'FFFF')])
        for args in (['--any-version'],
                     ['--any-version', 'part.dxf', 'PART'],
                     ['part.dxf', 'PART', '--any-version']):
            (self.dir / 'PART').unlink(missing_ok=True)
            status, _, err = self.convert(text, args=args)
            self.assertEqual(status, 0, err)
            self.assertEqual(self.model_lines()[:2], [
                zones(' 3 ', ' 3 ', ' 3 ', ' 1 '),
                zones(' 0 ', ' 0 ', ' 0 ', ' 1 ', ' 2 ', ' 3 ')])

    def test_a_file_named_temp_survives(self):
        self.put('temp', 'my own notes\n')
        status, _, err = self.convert(drawing(line((0, 0, 0), (1, 1, 1))),
                                      answers=('part', 'temp2'))
        self.assertEqual(status, 0, err)
        self.assertEqual((self.dir / 'temp').read_text(), 'my own notes\n')
        self.assertNoWorkFiles()

    def test_batch_form_takes_the_source_name_as_given(self):
        self.put('drawings/Part.DXF', drawing(line((0, 0, 0), (1, 1, 1))))
        (self.dir / 'models').mkdir()
        status, out, err = self.run_tool(['drawings/Part.DXF', 'models/PART'])
        self.assertEqual(status, 0, err)
        self.assertEqual(out.split('\n'), [
            BANNER,
            '* Now converting...',
            '* ENTITIES section',
            '* Converting complete! Please wait...',
            'max =          1 ',
            'Line from( 0 , 0 , 0 ) to ( 1 , 1 , 1 )',
            '* Finish !!!', ''])
        self.assertEqual(len(self.model_lines('models/PART')), 3)
        self.assertNoWorkFiles()

    def test_typed_names_keep_their_blanks(self):
        self.put('my part.dxf', drawing(line((0, 0, 0), (1, 1, 1))))
        status, _, err = self.run_tool([], ['my part', 'my model'])
        self.assertEqual(status, 0, err)
        self.assertTrue((self.dir / 'my model').exists())

    def test_an_existing_model_file_is_replaced(self):
        self.put('PART', 'old\r\n')
        status, _, err = self.convert(drawing(line((0, 0, 0), (1, 1, 1))))
        self.assertEqual(status, 0, err)
        self.assertEqual(self.model_lines()[-1], BANNER)

    def test_failures_leave_no_model_file(self):
        self.assertFailed(self.run_tool([], ['missing', 'PART']),
                          'missing.dxf')
        self.assertFailed(self.convert(dxf((0, 'SECTION'), (2, 'HEADER'),
                                           (0, 'ENDSEC'), (0, 'EOF'))),
                          'no ENTITIES section')
        self.assertFailed(self.convert(dxf((0, 'SECTION'), (2, 'ENTITIES'),
                                           *line((0, 0, 0), (1, 1, 1)))),
                          'ends inside a LINE')
        self.assertFailed(self.convert(dxf((0, 'SECTION'), (2, 'ENTITIES'),
                                           *CIRCLE)),
                          'ends inside the ENTITIES section')
        self.assertFailed(self.convert(dxf((0, 'SECTION'), (2, 'ENTITIES'),
                                           (0, 'LINE'), (10, 1), (30, 2))),
                          'Invalid Y coord code 30 ')
        self.assertFailed(self.convert(dxf((0, 'SECTION'), (2, 'ENTITIES'),
                                           (0, 'LINE'), (10, 'abc'))),
                          'abc')
        self.assertFailed(self.convert(dxf((0, 'SECTION'), (2, 'ENTITIES'),
                                           ('X', 'LINE'))),
                          'X')
        self.assertFailed(self.run_tool([], []), 'name')
        self.assertFailed(self.convert(drawing(line((0, 0, 0), (1, 1, 1))),
                                       answers=('part', 'no/such/dir/PART')),
                          'no/such', dest='no')

    def test_a_failed_conversion_keeps_the_old_model_file(self):
        self.put('PART', 'old\r\n')
        status, _, _ = self.convert(drawing(line((0, 0, 0), (1, 1, 1),
                                                 extra=[(100, 'x')])))
        self.assertEqual(status, 1)
        self.assertEqual((self.dir / 'PART').read_bytes(), b'old\r\n')
        self.assertNoWorkFiles()

    def test_help_and_wrong_use(self):
        status, out, _ = self.run_tool(['--help'])
        self.assertEqual(status, 0)
        self.assertIn('--any-version', out)
        self.assertIn('SOURCE DEST', out)
        self.assertEqual(self.run_tool(['only-one'])[0], 1)
        self.assertEqual(self.run_tool(['--bogus'])[0], 1)


if __name__ == '__main__':
    unittest.main()
