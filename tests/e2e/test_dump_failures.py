"""A dump or WAV capture that cannot be written fails the run: wireview says
which file on stderr and ends with status 1, as a failed --export does; the
run itself goes on, and the dumps that can be written are. A path that is
a file where a folder should be (or a folder where a file should be) is
refused to root as well, so the tests hold for every user."""
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from wvtest import WIREVIEW


class DumpFailures(unittest.TestCase):
    def setUp(self):
        self.tmp = Path(tempfile.mkdtemp(prefix='wv-dumpfail-'))
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)
        self.script = self.tmp / 'script.txt'
        self.script.write_text('dump a\nF3\ndump b\n', 'utf-8')

    def run_wv(self, *args):
        return subprocess.run(
            [WIREVIEW, '--headless', f'--script={self.script}', *args],
            cwd=self.tmp, capture_output=True, text=True, timeout=120)

    def test_a_dump_folder_that_is_a_file(self):
        blocker = self.tmp / 'not-a-folder'
        blocker.write_bytes(b'x')
        proc = self.run_wv(f'--dump={blocker}')
        self.assertEqual(proc.returncode, 1, proc.stderr)
        self.assertIn(f'wireview: cannot make the dump folder {blocker}',
                      proc.stderr)
        self.assertEqual(blocker.read_bytes(), b'x')

    def test_a_dump_folder_below_a_file(self):
        blocker = self.tmp / 'file'
        blocker.write_bytes(b'x')
        proc = self.run_wv(f'--dump={blocker}/dumps')
        self.assertEqual(proc.returncode, 1, proc.stderr)
        self.assertIn('cannot make the dump folder', proc.stderr)

    def test_one_file_that_cannot_be_written(self):
        dumps = self.tmp / 'dumps'
        (dumps / 'b.png').mkdir(parents=True)
        proc = self.run_wv(f'--dump={dumps}')
        self.assertEqual(proc.returncode, 1, proc.stderr)
        self.assertIn(f'wireview: cannot write the dump file {dumps}/b.png',
                      proc.stderr)
        # Only the dump b failed: a, and the final one after it, are whole.
        for name in ('a', 'final'):
            for suffix in ('.screen.txt', '.attr.txt', '.png', '.page.png',
                           '.state.json'):
                self.assertTrue((dumps / (name + suffix)).is_file(),
                                name + suffix)
        self.assertEqual(proc.stderr.count('wireview:'), 1, proc.stderr)

    def test_a_wav_file_that_cannot_be_written(self):
        dumps = self.tmp / 'dumps'
        wav = self.tmp / 'sound.wav'
        wav.mkdir()
        proc = self.run_wv(f'--dump={dumps}', f'--wav={wav}')
        self.assertEqual(proc.returncode, 1, proc.stderr)
        self.assertIn(f'wireview: cannot write the WAV file {wav}',
                      proc.stderr)
        self.assertTrue((dumps / 'final.state.json').is_file())

    def test_written_dumps_end_with_status_0(self):
        dumps = self.tmp / 'dumps'
        proc = self.run_wv(f'--dump={dumps}', f'--wav={self.tmp / "s.wav"}')
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.assertEqual(proc.stderr, '')
        self.assertTrue((dumps / 'b.state.json').is_file())
        self.assertTrue((self.tmp / 's.wav').is_file())


if __name__ == '__main__':
    unittest.main()
