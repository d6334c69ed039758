"""The host's command line: a model file named through a path is read from
that path (not taken for switches), and a host option written with one "-"
or with its value after a blank is refused with the spelling meant."""
import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from wvtest import WIREVIEW, WireviewTest, model_file

# One segment: a model the built-in solid (15 segments) cannot be taken for.
ONE_LINE = model_file((40, 40, 20), [(0, 0, 0, 80, 80, 40)], title='one')


class ModelThroughPath(WireviewTest):
    def setUp(self):
        self.outside = Path(tempfile.mkdtemp(prefix='wv-path-'))
        self.addCleanup(shutil.rmtree, self.outside, ignore_errors=True)
        (self.outside / 'ﾊｺ').write_bytes(ONE_LINE)

    def test_path_forms_read_the_file_and_set_no_switch(self):
        # (argument, files of the working directory): /tmp/... would read
        # as /T (f･7 gone) if it were a switch word.
        work = Path(tempfile.mkdtemp(prefix='wv-cwd-'))
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        (work / 'sub').mkdir()
        (work / 'sub' / 'ﾊｺ').write_bytes(ONE_LINE)
        (work / 'ﾊｺ').write_bytes(ONE_LINE)
        cases = [str(self.outside / 'ﾊｺ'), './ﾊｺ', 'sub/ﾊｺ', '../' +
                 work.name + '/ﾊｺ', './sub/../ﾊｺ']
        for arg in cases:
            with self.subTest(arg=arg):
                r = self.run_wv(['dump a'], args=[arg], workdir=work)
                st = r.state('a')
                self.assertEqual(st['segment_count'], 1)
                self.assertEqual(st['model_name'], 'ﾊｺ')
                self.assertEqual(st['enable_third_angle'], 1)
                self.assertEqual(st['enable_delete'], 1)
                self.assertNotIn('ありません', ''.join(r.screen('a')))

    def test_save_goes_to_the_current_directory(self):
        # f10, the name ｱ, save: the file lands where the program was
        # started, not beside the model read.
        r = self.run_wv(['F10', 'RET', 'UP', 'RET', 'dump a'],
                        args=[str(self.outside / 'ﾊｺ')])
        self.assertEqual(r.state('a')['model_name'], 'ｱ')
        self.assertEqual(r.file('ｱ')[:20], ONE_LINE[:20])
        self.assertEqual(sorted(os.listdir(self.outside)), ['ﾊｺ'])

    def test_words_that_name_no_file_are_read_as_before(self):
        # (argument, state key, value): switches stay switches; a path to
        # nothing is a missing model file.
        cases = [('/T', 'enable_third_angle', 0),
                 ('/DEMO.DAT', 'enable_delete', 0),
                 ('/tmp/no-such-wireview-model', 'enable_third_angle', 0)]
        for arg, key, value in cases:
            with self.subTest(arg=arg):
                r = self.run_wv(['dump a'], args=[arg])
                self.assertEqual(r.state('a')[key], value)
                self.assertEqual(r.state('a')['segment_count'], 15)
        r = self.run_wv(['wait 6', 'dump a'], args=['./nothing'])
        self.assertEqual(r.state('a')['segment_count'], 15)
        self.assertEqual(r.state('a')['model_name'], '')

    def test_export_draws_the_model_of_the_path(self):
        work = Path(tempfile.mkdtemp(prefix='wv-cwd-'))
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        (work / 'ﾊｺ').write_bytes(ONE_LINE)
        for arg in (str(self.outside / 'ﾊｺ'), './ﾊｺ'):
            with self.subTest(arg=arg):
                out = work / 'p.svg'
                proc = subprocess.run([WIREVIEW, f'--export={out}', arg],
                                      cwd=work, capture_output=True,
                                      timeout=60)
                self.assertEqual(proc.returncode, 0, proc.stderr)
                self.assertIn('<title>ﾊｺ</title>', out.read_text('utf-8'))
                out.unlink()


class HostOptionSpelling(unittest.TestCase):
    def run_plain(self, args):
        work = tempfile.mkdtemp(prefix='wv-opt-')
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        return subprocess.run([WIREVIEW, *args], cwd=work, capture_output=True,
                              text=True, timeout=60)

    def test_one_dash_or_a_blank_is_refused_with_the_spelling_meant(self):
        cases = [
            (['-scale=fit'], 'did you mean --scale=fit?'),
            (['-lang=en'], 'did you mean --lang=en?'),
            (['-export=x.pdf'], 'did you mean --export=x.pdf?'),
            (['-Export-Model=m.dxf'], 'did you mean --Export-Model=m.dxf?'),
            (['-headless'], 'did you mean --headless?'),
            (['-dump=d'], 'did you mean --dump=d?'),
            (['--export', 'x.pdf'], 'write --export=x.pdf'),
            (['--scale', '3'], 'write --scale=3'),
            (['--script'], 'write --script=FILE'),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                proc = self.run_plain(args)
                self.assertEqual(proc.returncode, 2)
                self.assertIn(message, proc.stderr)

    def test_switch_words_that_only_look_alike_stay_switches(self):
        # -s100 is /S100 and -sc is no option's name: both are switch
        # words as before.
        with tempfile.TemporaryDirectory() as d:
            script = Path(d) / 'k.txt'
            script.write_text('dump a\n')
            proc = subprocess.run(
                [WIREVIEW, '--headless', f'--script={script}', f'--dump={d}',
                 '-s100', '-sc', '-U5'], cwd=d, capture_output=True,
                timeout=60)
            self.assertEqual(proc.returncode, 0, proc.stderr)
            import json
            st = json.loads((Path(d) / 'a.state.json').read_text())
            self.assertEqual(st['work_size'], 100)
            self.assertEqual(st['grid_unit'], 5)


if __name__ == '__main__':
    unittest.main()
