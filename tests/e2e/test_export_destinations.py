"""Where wireview --export and --export-model may write: a regular file (or
a link to one) that may be written, replaced whole and keeping its mode;
devices, FIFOs, directories, loops of links and write-protected files are
refused and left as they are; the two options may not name one file; a
destination name near the system's limit works."""
import os
import shutil
import stat
import subprocess
import tempfile
import unittest
from pathlib import Path

from wvtest import WIREVIEW, program_for_another_user

OLD = b'old contents\n'
NOBODY = 65534


class ExportDestinations(unittest.TestCase):
    def setUp(self):
        self.work = Path(tempfile.mkdtemp(prefix='wv-dest-'))
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)

    def export(self, *args):
        return subprocess.run([WIREVIEW, *args], cwd=self.work,
                              capture_output=True, text=True, timeout=120)

    def test_destinations_that_are_no_regular_file_are_refused(self):
        w = self.work
        os.mkfifo(w / 'fifo.svg')
        os.mkfifo(w / 'fifo.dxf')
        os.symlink('/dev/null', w / 'null.pdf')
        os.symlink('loop2.dxf', w / 'loop1.dxf')
        os.symlink('loop1.dxf', w / 'loop2.dxf')
        (w / 'dir.png').mkdir()
        # (option, destination, what it must still be afterwards)
        cases = [('--export', 'fifo.svg', stat.S_ISFIFO),
                 ('--export-model', 'fifo.dxf', stat.S_ISFIFO),
                 ('--export', 'null.pdf', stat.S_ISLNK),
                 ('--export', 'loop1.dxf', stat.S_ISLNK),
                 ('--export-model', 'loop2.dxf', stat.S_ISLNK),
                 ('--export', 'dir.png', stat.S_ISDIR)]
        before = sorted(p.name for p in w.iterdir())
        for option, dest, kind in cases:
            with self.subTest(option=option, dest=dest):
                proc = self.export(f'{option}={dest}')
                self.assertEqual(proc.returncode, 1)
                self.assertIn(f'cannot write {dest}', proc.stderr)
                self.assertTrue(kind(os.lstat(w / dest).st_mode))
        self.assertTrue(stat.S_ISCHR(os.stat('/dev/null').st_mode))
        self.assertEqual(sorted(p.name for p in w.iterdir()), before)

    def test_a_replaced_file_keeps_its_mode_and_a_link_stays_a_link(self):
        w = self.work
        for mode in (0o600, 0o640, 0o664):
            with self.subTest(mode=oct(mode)):
                (w / 'm.svg').write_bytes(OLD)
                os.chmod(w / 'm.svg', mode)
                proc = self.export('--export=m.svg')
                self.assertEqual(proc.returncode, 0, proc.stderr)
                self.assertTrue((w / 'm.svg').read_bytes().startswith(b'<'))
                self.assertEqual(stat.S_IMODE(os.stat(w / 'm.svg').st_mode),
                                 mode)
        (w / 'real.dxf').write_bytes(OLD)
        os.symlink('real.dxf', w / 'link.dxf')
        proc = self.export('--export-model=link.dxf')
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.assertTrue(os.path.islink(w / 'link.dxf'))
        self.assertIn(b'LINE', (w / 'real.dxf').read_bytes())

    def test_a_write_protected_file_is_refused_as_dxf2wire_does(self):
        # As an ordinary user: root may write any file (as root the test
        # runs the program as nobody).
        (self.work / 'm.pdf').write_bytes(OLD)
        os.chmod(self.work / 'm.pdf', 0o444)
        as_user = None
        if os.geteuid() == 0:
            os.chown(self.work, NOBODY, NOBODY)
            os.chown(self.work / 'm.pdf', NOBODY, NOBODY)
            as_user = lambda: (os.setgid(NOBODY), os.setuid(NOBODY))
        proc = subprocess.run([program_for_another_user(self), '--export=m.pdf'],
                              cwd=self.work,
                              capture_output=True, text=True, timeout=120,
                              preexec_fn=as_user)
        self.assertEqual(proc.returncode, 1)
        self.assertIn('cannot write m.pdf: Permission denied', proc.stderr)
        self.assertEqual((self.work / 'm.pdf').read_bytes(), OLD)
        self.assertEqual(sorted(p.name for p in self.work.iterdir()),
                         ['m.pdf'])

    def test_the_two_options_may_not_name_one_file(self):
        w = self.work
        (w / 'same.dxf').write_bytes(OLD)
        os.symlink('same.dxf', w / 'other.dxf')
        cases = [('same.dxf', 'same.dxf'), ('new.dxf', './new.dxf'),
                 ('same.dxf', 'other.dxf'), ('same.dxf', f'{w}/same.dxf')]
        for sheet, model in cases:
            with self.subTest(sheet=sheet, model=model):
                proc = self.export(f'--export={sheet}',
                                   f'--export-model={model}')
                self.assertEqual(proc.returncode, 1)
                self.assertIn('name the same file', proc.stderr)
                self.assertEqual((w / 'same.dxf').read_bytes(), OLD)
                self.assertFalse((w / 'new.dxf').exists())

    def test_a_name_near_the_limit_is_written(self):
        name = 'a' * 248 + '.svg'  # 252 bytes; the limit is 255
        proc = self.export(f'--export={name}')
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.assertEqual([p.name for p in self.work.iterdir()], [name])


if __name__ == '__main__':
    unittest.main()
