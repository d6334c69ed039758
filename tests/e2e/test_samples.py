"""The sample models of samples/: each loads, lies inside the default work
cube and is byte for byte what wireview writes when it saves it again; the
generator (make_lesson_models) writes exactly the committed files; and
wireview --samples copies them without ever replacing a file."""
import os
import shutil
import subprocess
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from wvtest import (ROOT, WIREVIEW, WireviewTest, program_for_another_user,
                    run_wireview)

SAMPLES = ROOT / 'samples'
MAKE_LESSON_MODELS = os.environ.get('MAKE_LESSON_MODELS',
                              str(ROOT / 'build' / 'make_lesson_models'))
BLANK = '白紙'
WORK_SIZE = 100
# Save the model on screen as ｱ: ｱ, then ＯＫ (↑ from the first key).
SAVE_AS_A = ['F10', 'RET', 'UP', 'RET', 'dump saved']


def sample_names():
    return sorted(p.name for p in SAMPLES.iterdir() if p.is_file())


class Samples(WireviewTest):
    def test_there_are_a_dozen_samples_and_the_blank_sheet(self):
        names = sample_names()
        self.assertIn(BLANK, names)
        self.assertGreaterEqual(len(names) - 1, 12)
        for name in names:
            self.assertLessEqual(len(name), 8, name)

    def test_every_sample_loads_and_saves_back_byte_for_byte(self):
        def run(name):
            work = Path(tempfile.mkdtemp(prefix='wv-sample-'))
            shutil.copy(SAMPLES / name, work / name)
            return name, work, run_wireview(['dump loaded'] + SAVE_AS_A,
                                            args=[name], workdir=work)

        with ThreadPoolExecutor(4) as pool:
            runs = list(pool.map(run, sample_names()))
        for name, work, r in runs:
            self.addCleanup(shutil.rmtree, work, ignore_errors=True)
            self.addCleanup(shutil.rmtree, r.dumpdir, ignore_errors=True)
            with self.subTest(name=name):
                data = (SAMPLES / name).read_bytes()
                s = r.state('loaded')
                self.assertEqual(s['model_name'], name)
                header = data.split(b'\r\n')[0].split()
                self.assertEqual(s['segment_count'], float(header[3]))
                if name == BLANK:
                    self.assertEqual(s['segment_count'], 0)
                else:
                    self.assertGreater(s['segment_count'], 0)
                for p in s['points'][1:]:
                    self.assertTrue(all(-1e-3 <= c <= WORK_SIZE + 1e-3
                                        for c in p), p)
                self.assertEqual(s['title_text'],
                                 data.split(b'\r\n')[-2].decode('cp932'))
                self.assertEqual(r.state('saved')['model_name'], 'ｱ')
                self.assertEqual(r.file('ｱ'), data)

    def test_the_blank_sheet_gives_an_empty_model_from_the_list(self):
        r = self.run_wv(['F9', 'dump list', 'RET', 'dump blank'],
                        files={BLANK: (SAMPLES / BLANK).read_bytes(),
                               'ﾊｺ': (SAMPLES / 'ﾊｺ').read_bytes()},
                        args=['ﾊｺ'])
        self.assertGreater(r.state('list')['segment_count'], 0)
        s = r.state('blank')
        self.assertEqual(s['model_name'], BLANK)
        self.assertEqual(s['segment_count'], 0)

    def test_the_generator_writes_the_committed_files(self):
        if not Path(MAKE_LESSON_MODELS).exists():
            self.skipTest('make_lesson_models is not built')
        out = Path(tempfile.mkdtemp(prefix='wv-make-samples-'))
        self.addCleanup(shutil.rmtree, out, ignore_errors=True)
        subprocess.run([MAKE_LESSON_MODELS, str(out)], check=True, timeout=60)
        made = sorted(p.name for p in out.iterdir())
        self.assertEqual([n for n in made], [n for n in sample_names()
                                             if n in made])
        for name in made:
            self.assertEqual((out / name).read_bytes(),
                             (SAMPLES / name).read_bytes(), name)


class CopySamples(unittest.TestCase):
    def samples_run(self, work):
        proc = subprocess.run([program_for_another_user(self), '--samples'],
                              cwd=work,
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        return proc.stdout

    def test_copies_every_sample_and_never_replaces_a_file(self):
        work = Path(tempfile.mkdtemp(prefix='wv-copy-'))
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        (work / 'ﾊｺ').write_bytes(b'my own model')
        names = sample_names()
        out = self.samples_run(work)
        self.assertIn('left    ﾊｺ (a file of that name is already here)',
                      out)
        self.assertEqual((work / 'ﾊｺ').read_bytes(), b'my own model')
        for name in names:
            if name != 'ﾊｺ':
                self.assertIn(f'copied  {name}\n', out)
                self.assertEqual((work / name).read_bytes(),
                                 (SAMPLES / name).read_bytes())
        self.assertIn(f'{len(names) - 1} sample models copied', out)
        # A second time nothing is copied and nothing changes.
        before = {p.name: p.read_bytes() for p in work.iterdir()}
        out = self.samples_run(work)
        self.assertIn('0 sample models copied', out)
        self.assertEqual(out.count('left    '), len(names))
        self.assertEqual({p.name: p.read_bytes() for p in work.iterdir()},
                         before)


    def test_a_folder_that_takes_no_file_ends_with_status_1(self):
        # Not writable for the user (as root the program runs as nobody,
        # for whom the folder is not writable either).
        work = Path(tempfile.mkdtemp(prefix='wv-copy-'))
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        os.chmod(work, 0o555)
        self.addCleanup(os.chmod, work, 0o755)
        nobody = 65534
        as_user = ((lambda: (os.setgid(nobody), os.setuid(nobody)))
                   if os.geteuid() == 0 else None)
        proc = subprocess.run([program_for_another_user(self), '--samples'],
                              cwd=work,
                              capture_output=True, text=True, timeout=60,
                              preexec_fn=as_user)
        self.assertEqual(proc.returncode, 1)
        count = len(sample_names())
        self.assertIn(f'wireview: {count} sample models could not be copied: '
                      'Permission denied', proc.stderr)
        self.assertIn('0 sample models copied', proc.stdout)
        self.assertEqual(list(work.iterdir()), [])


if __name__ == '__main__':
    unittest.main()
