"""dxf2wire on forms of real drawings that a plain reader refuses (tiny
header values, binary DXF, CR-only line ends, later group codes) and the
safety of the destination (the drawing itself, links, write protection,
work files of killed runs)."""
import fcntl
import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from test_dxf2wire import BANNER, DXF2WIRE, drawing, line

FIXTURES = Path(__file__).resolve().parent / 'dxf_fixtures'


class RealFilesTest(unittest.TestCase):
    def setUp(self):
        self.dir = Path(tempfile.mkdtemp(prefix='wv-dxf-real-'))
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)

    def run_tool(self, *args):
        proc = subprocess.run([DXF2WIRE, *args], cwd=self.dir,
                              capture_output=True, timeout=60)
        return (proc.returncode, proc.stdout.decode('utf-8', 'replace'),
                proc.stderr.decode('utf-8', 'replace'))

    def segments(self, name='MODEL'):
        lines = (self.dir / name).read_bytes().split(b'\r\n')
        return int(float(lines[0].split()[3]))

    def test_tiny_values_outside_entities_read_as_0(self):
        header = [(9, '$EXTMIN'), (10, '2.1e-314'), (20, '3.6e-289'),
                  (30, '0')]
        text = drawing(line((0, 0, 0), (1, 2, 3)), header=header)
        (self.dir / 'a.dxf').write_text(text)
        for options in ((), ('--any-version',), ('--all-entities',)):
            status, _, err = self.run_tool(*options, 'a.dxf', 'MODEL')
            self.assertEqual((status, err), (0, ''), options)
            self.assertEqual(self.segments(), 1)
        # In the entities they are still refused, as is real garbage.
        for bad in ('2.1e-314', '1.5x'):
            (self.dir / 'b.dxf').write_text(drawing(line((0, 0, 0),
                                                         (1, bad, 3))))
            status, _, err = self.run_tool('b.dxf', 'MODEL2')
            self.assertEqual(status, 1, bad)
            self.assertIn('Invalid coordinate', err)
            garbage = drawing(line((0, 0, 0), (1, 2, 3)),
                              header=[(9, '$X'), (10, '1.5x'), (20, '0')])
            (self.dir / 'c.dxf').write_text(garbage)
            self.assertEqual(self.run_tool('c.dxf', 'MODEL2')[0], 1)
        self.assertFalse((self.dir / 'MODEL2').exists())

    def test_binary_dxf(self):
        for fixture in ('cube_binary.dxf', 'cube_binary_r12.dxf'):
            source = str(FIXTURES / fixture)
            status, out, err = self.run_tool(source, 'MODEL')
            self.assertEqual(status, 1)
            self.assertIn('binary DXF', err)
            self.assertFalse((self.dir / 'MODEL').exists())
            status, out, err = self.run_tool('--any-version', source, 'MODEL')
            self.assertEqual((status, err), (0, ''))
            self.assertEqual(self.segments(), 1)  # its one LINE
            status, out, err = self.run_tool('--all-entities', source,
                                             'MODEL')
            self.assertEqual((status, err), (0, ''))
            self.assertEqual(self.segments(), 13)  # 12 cube edges, the LINE
            (self.dir / 'MODEL').unlink()
        self.assertEqual(list(self.dir.glob('.dxf2wire-*')), [])

    def test_cr_only_line_ends(self):
        text = drawing(line((0, 0, 0), (1, 2, 3)), line((1, 2, 3), (4, 5, 6)))
        (self.dir / 'lf.dxf').write_text(text)
        (self.dir / 'cr.dxf').write_bytes(text.replace('\n', '\r').encode())
        self.assertEqual(self.run_tool('lf.dxf', 'A')[0], 0)
        status, out, err = self.run_tool('cr.dxf', 'B')
        self.assertEqual((status, err), (0, ''))
        self.assertEqual((self.dir / 'A').read_bytes(),
                         (self.dir / 'B').read_bytes())

    def test_later_codes_end_with_a_hint(self):
        text = drawing(line((0, 0, 0), (1, 2, 3), extra=[(100, 'AcDbLine')]))
        (self.dir / 'a.dxf').write_text(text)
        status, out, err = self.run_tool('a.dxf', 'MODEL')
        self.assertEqual((status, err), (1, 'Invalid group code 100 \n'))
        self.assertTrue(out.endswith('--any-version reads it\n'), out)

    def test_version(self):
        self.assertEqual(self.run_tool('--version'), (0, BANNER + '\n', ''))

    def test_the_drawing_itself_is_never_the_destination(self):
        source = self.dir / 'part.dxf'
        text = drawing(line((0, 0, 0), (1, 2, 3)))
        source.write_text(text)
        os.link(source, self.dir / 'hard')
        os.symlink('part.dxf', self.dir / 'soft')
        (self.dir / 'sub').mkdir()
        for dest in ('part.dxf', './part.dxf', 'sub/../part.dxf',
                     str(source), 'hard', 'soft'):
            for options in ((), ('--all-entities',)):
                status, out, err = self.run_tool(*options, 'part.dxf', dest)
                self.assertEqual(status, 1, (dest, options))
                self.assertIn('is the DXF file itself', err)
                self.assertEqual(source.read_text(), text)
        self.assertTrue((self.dir / 'soft').is_symlink())

    def test_a_symbolic_link_destination_is_written_through(self):
        (self.dir / 'part.dxf').write_text(drawing(line((0, 0, 0),
                                                        (1, 2, 3))))
        (self.dir / 'models').mkdir()
        os.symlink('models/real', self.dir / 'link')  # dangling
        status, _, err = self.run_tool('part.dxf', 'link')
        self.assertEqual((status, err), (0, ''))
        self.assertTrue((self.dir / 'link').is_symlink())
        self.assertEqual(self.segments('models/real'), 1)
        self.assertEqual(list(self.dir.rglob('.dxf2wire-*')), [])

    @unittest.skipIf(os.geteuid() == 0, 'root writes write-protected files')
    def test_a_write_protected_destination_is_refused(self):
        (self.dir / 'part.dxf').write_text(drawing(line((0, 0, 0),
                                                        (1, 2, 3))))
        (self.dir / 'MODEL').write_text('keep')
        (self.dir / 'MODEL').chmod(0o444)
        status, _, err = self.run_tool('part.dxf', 'MODEL')
        self.assertEqual(status, 1)
        self.assertEqual((self.dir / 'MODEL').read_text(), 'keep')

    def test_work_files_of_killed_runs_are_removed(self):
        (self.dir / 'part.dxf').write_text(drawing(line((0, 0, 0),
                                                        (1, 2, 3))))
        (self.dir / '.dxf2wire-abcd1234').write_text('left by a kill')
        keep = ['.dxf2wire-short', '.dxf2wire-ABCD1234', 'dxf2wire-abcd1234']
        for name in keep:
            (self.dir / name).write_text('not a work file')
        # One held by a running conversion (its lock) stays.
        held = self.dir / '.dxf2wire-held0000'
        held.write_text('in use')
        # The lock is taken here, in the test's own process: it ends with
        # the test, and leaves no process behind.
        lock = open(held, 'rb')
        self.addCleanup(lock.close)
        fcntl.flock(lock, fcntl.LOCK_EX)
        status, _, err = self.run_tool('part.dxf', 'MODEL')
        self.assertEqual((status, err), (0, ''))
        self.assertFalse((self.dir / '.dxf2wire-abcd1234').exists())
        self.assertTrue(held.exists())
        for name in keep:
            self.assertTrue((self.dir / name).exists(), name)


if __name__ == '__main__':
    unittest.main()
