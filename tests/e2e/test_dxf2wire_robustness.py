"""dxf2wire on damaged and extreme input: files cut short, files without
entities, binary garbage, missing sources, numbers beyond the float range
and lines of megabytes. Every run either converts correctly or is refused
the same way: status 1, one short readable line on standard error, no model
file, and nothing else left in the directory. The subprocess timeout is a
hang guard only."""
import os
import random
import shutil
import subprocess
import tempfile
import unittest
import zlib
from pathlib import Path

from test_dxf2wire import CIRCLE, drawing, dxf, line

HERE = Path(__file__).resolve().parent
DXF2WIRE = os.environ.get('DXF2WIRE',
                          str(HERE.parent.parent / 'build' / 'dxf2wire'))
HANG_GUARD_S = 60
MAX_MESSAGE = 200
MB = 1 << 20


def entities(*groups):
    """An ENTITIES section holding the groups, and nothing else."""
    return dxf((0, 'SECTION'), (2, 'ENTITIES'), *groups, (0, 'ENDSEC'),
               (0, 'EOF'))


class Dxf2WireRobustnessTest(unittest.TestCase):
    def setUp(self):
        self.dir = Path(tempfile.mkdtemp(prefix='wv-dxf-robust-'))
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)

    def run_tool(self, args, answers=None):
        stdin = ''.join(a + '\n' for a in answers or ())
        proc = subprocess.run([DXF2WIRE, *args], cwd=self.dir,
                              input=stdin.encode(), capture_output=True,
                              timeout=HANG_GUARD_S)
        return proc.returncode, proc.stderr.decode('utf-8', 'replace')

    def convert(self, data):
        """Convert data (text or bytes) as part.dxf into PART."""
        if isinstance(data, str):
            data = data.encode('utf-8')
        (self.dir / 'part.dxf').write_bytes(data)
        return self.run_tool(['part.dxf', 'PART'])

    def left_in_directory(self):
        return sorted(p.name for p in self.dir.iterdir())

    def assertRefused(self, result, fragment='', inputs=('part.dxf',)):
        status, err = result
        self.assertEqual(status, 1, err)
        self.assertTrue(err.endswith('\n') and err.count('\n') == 1, err)
        message = err[:-1]
        self.assertLessEqual(len(message), MAX_MESSAGE, message[:300])
        self.assertTrue(message.isprintable(), repr(message))
        self.assertIn(fragment, message)
        self.assertEqual(self.left_in_directory(), sorted(inputs))

    def assertConverted(self, result):
        """The model file's records (header first, banner dropped)."""
        status, err = result
        self.assertEqual(status, 0, err)
        self.assertEqual(err, '')
        self.assertEqual(self.left_in_directory(), ['PART', 'part.dxf'])
        lines = (self.dir / 'PART').read_bytes().split(b'\r\n')
        self.assertEqual(lines[-2:], [b'DXF -> MOKU converter Ver.0.1', b''])
        records = [l.decode('ascii').split() for l in lines[:-2]]
        self.assertEqual(float(records[0][3]), len(records) - 1)
        (self.dir / 'PART').unlink()
        return records

    # A drawing with a header point, two LINEs (2D and 3D) and a CIRCLE.
    SAMPLE = drawing(line((0, 0, 0), (12.5, 10, 0)), CIRCLE,
                     line((-1.25, 2), (3, 4.5)),
                     header=[(9, '$LIMMAX'), (10, 420.0), (20, 297.0)])

    def test_a_file_cut_short_is_refused_until_its_entities_are_complete(self):
        text = self.SAMPLE
        entities_at = text.index('ENTITIES')
        end_of_entities = text.index('ENDSEC', entities_at) + len('ENDSEC')
        cases = [
            ('empty', 0, 'no ENTITIES section'),
            ('inside the first code line', 1, 'Invalid group code line ""'),
            ('inside SECTION', text.index('SECTION') + 3,
             'no ENTITIES section'),
            ('between X and Y of a header point', text.index('420.0') + 6,
             'no ENTITIES section'),
            ('inside ENTITIES', entities_at + 4, 'no ENTITIES section'),
            ('right after ENTITIES', entities_at + 9,
             'ends inside the ENTITIES section'),
            ('inside LINE', text.index('LINE') + 2,
             'ends inside the ENTITIES section'),
            ('inside a coordinate', text.index('12.5') + 2,
             'ends inside a LINE entity'),
            ('between X and Y of a point', text.index('12.5') + 5,
             'ends inside a LINE entity'),
            ('inside a group code', text.index('12.5') + 5 + 1,
             'Invalid group code line ""'),
            ('after the last group of a LINE', text.index('CIRCLE') - 4,
             'ends inside a LINE entity'),
            ('inside the CIRCLE', text.index('CIRCLE') + 12,
             'ends inside the ENTITIES section'),
            ('inside ENDSEC', end_of_entities - 2,
             'ends inside the ENTITIES section'),
            ('right after ENDSEC, without its line end', end_of_entities,
             None),
            ('after ENDSEC', end_of_entities + 1, None),
            ('inside EOF', len(text) - 2, None),
            ('whole', len(text), None),
        ]
        for name, cut, fragment in cases:
            with self.subTest(name, cut=cut):
                result = self.convert(text[:cut])
                if fragment is None:
                    records = self.assertConverted(result)
                    self.assertEqual(records[0], ['12.5'] * 3 + ['2'])
                    self.assertEqual(records[2], ['-1.25', '2', '0', '3',
                                                  '4.5', '0'])
                else:
                    self.assertRefused(result, fragment)

    def test_a_cut_at_any_byte_converts_or_is_refused_cleanly(self):
        text = self.SAMPLE.replace('\n', '\r\n')
        complete = (text.index('ENDSEC', text.index('ENTITIES')) +
                    len('ENDSEC'))
        for cut in range(len(text) + 1):
            with self.subTest(cut=cut):
                result = self.convert(text[:cut])
                if cut >= complete:
                    self.assertEqual(len(self.assertConverted(result)), 3)
                else:
                    self.assertRefused(result)

    def test_files_without_an_entities_section(self):
        cases = {
            'header only': dxf((0, 'SECTION'), (2, 'HEADER'), (0, 'ENDSEC'),
                               (0, 'EOF')),
            'tables and blocks': dxf(
                (0, 'SECTION'), (2, 'TABLES'), (0, 'ENDSEC'),
                (0, 'SECTION'), (2, 'BLOCKS'), *line((0, 0, 0), (1, 1, 1)),
                (0, 'ENDSEC'), (0, 'EOF')),
            'ENTITIES not after SECTION': dxf(
                (0, 'SECTION'), (2, 'HEADER'), (9, '$X'), (1, 'ENTITIES'),
                (0, 'ENDSEC'), (2, 'ENTITIES'), (0, 'EOF')),
            'lower case': dxf((0, 'SECTION'), (2, 'entities'),
                              *line((0, 0, 0), (1, 1, 1)), (0, 'ENDSEC')),
            'a blank before the name': dxf(
                (0, 'SECTION'), (2, ' ENTITIES'),
                *line((0, 0, 0), (1, 1, 1)), (0, 'ENDSEC')),
            'EOF only': dxf((0, 'EOF')),
        }
        for name, text in cases.items():
            with self.subTest(name):
                self.assertRefused(self.convert(text), 'no ENTITIES section')

    def test_binary_garbage_is_refused(self):
        rng = random.Random(98)
        cases = {
            'NUL bytes': bytes(4096),
            'FF bytes': b'\xff' * 4096,
            'a PNG signature': b'\x89PNG\r\n\x1a\n' + bytes(range(256)),
            'a compressed drawing': zlib.compress(self.SAMPLE.encode()),
            'UTF-16 with its byte-order mark':
                self.SAMPLE.encode('utf-16'),
            'control characters': bytes(range(32)) * 8,
            'C1 control characters in UTF-8': '\x85\x9b31m\n'.encode() * 3,
            'blank lines': b'\n' * 10,
            'an escape sequence as a code': b'\x1b[2J\x1b[31m\n0\n',
        }
        for seed in range(6):
            cases[f'random bytes {seed}'] = bytes(
                rng.randrange(256) for _ in range(rng.choice((7, 512, 9000))))
        for name, data in cases.items():
            with self.subTest(name):
                self.assertRefused(self.convert(data))

    def test_a_missing_or_unusable_source_is_refused(self):
        (self.dir / 'folder.dxf').mkdir()
        cases = [
            ('batch form', ['missing.dxf', 'PART'], None, 'missing.dxf'),
            ('asked for', [], ['missing', 'PART'], 'missing.dxf'),
            ('empty name', ['', 'PART'], None, 'Cannot open DXF file'),
            ('a folder', ['folder.dxf', 'PART'], None, 'folder.dxf'),
        ]
        for name, args, answers, fragment in cases:
            with self.subTest(name):
                self.assertRefused(self.run_tool(args, answers), fragment,
                                   inputs=('folder.dxf',))

    def test_numbers_beyond_the_float_range(self):
        # The X of a LINE's start: the record's first field, or refused
        # with the text quoted.
        cases = [
            ('1e300', None), ('-1e300', None), ('1e40', None),
            ('3.5e38', None), ('1e-50', None),
            ('nan', None), ('NaN', None), ('inf', None), ('-inf', None),
            ('infinity', None),
            ('99999999999999999999', '1E+20'),
            ('-99999999999999999999', '-1E+20'),
            ('3.4028235e38', '3.4028235E+38'),
            ('1e-40', '1E-40'),
        ]
        for text, form in cases:
            with self.subTest(text):
                result = self.convert(entities(
                    (0, 'LINE'), (10, text), (20, 0), (11, 1), (21, 1)))
                if form is None:
                    self.assertRefused(result,
                                       f'Invalid coordinate "{text}"')
                else:
                    self.assertEqual(self.assertConverted(result)[1][0],
                                     form)

    def test_group_codes_beyond_16_bits_are_refused(self):
        for code in ('99999999999999999999', '32768', '-32769',
                     '1' * 5000, '0x10', '1e3'):
            with self.subTest(code[:30]):
                text = entities().replace('  0\nENDSEC', code + '\nENDSEC')
                self.assertRefused(self.convert(text),
                                   'Invalid group code line')

    def test_very_long_lines(self):
        long_text = 'x' * (10 * MB)
        cases = [
            ('a 10 MB comment', entities(
                (999, long_text), *line((1, 2, 3), (4, 5, 6))), None),
            ('a 10 MB layer name', entities(
                *line((1, 2, 3), (4, 5, 6), extra=[(8, long_text)])), None),
            ('a 10 MB code line', entities().replace(
                '  0\nENDSEC', '1' * (10 * MB) + '\nENDSEC'),
             'Invalid group code line'),
            ('a 10 MB code line of blanks', entities().replace(
                '  0\nENDSEC', ' ' * (10 * MB) + '0\nENDSEC'),
             'Invalid group code line'),
            ('a 2 MB coordinate', entities(
                *line(('1' + '0' * (2 * MB), 2, 3), (4, 5, 6))),
             'Invalid coordinate'),
            ('a 2 MB coordinate that would read as 1', entities(
                *line(('1.' + '0' * (2 * MB), 2, 3), (4, 5, 6))),
             'Invalid coordinate'),
            ('a 2 MB coordinate of blanks', entities(
                *line((' ' * (2 * MB) + '1', 2, 3), (4, 5, 6))),
             'Invalid coordinate'),
        ]
        for name, text, fragment in cases:
            with self.subTest(name):
                result = self.convert(text)
                if fragment is None:
                    self.assertEqual(self.assertConverted(result)[1],
                                     ['1', '2', '3', '4', '5', '6'])
                else:
                    self.assertRefused(result, fragment)

    def test_a_long_coordinate_within_the_line_buffer_converts(self):
        # 900 000 digits still fit the line buffer and read whole.
        text = entities(*line(('1.' + '0' * 900000 + '5', 2, 3), (4, 5, 6)))
        self.assertEqual(self.assertConverted(self.convert(text))[1],
                         ['1', '2', '3', '4', '5', '6'])


if __name__ == '__main__':
    unittest.main()
