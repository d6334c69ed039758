"""tools/run.sh builds in the checkout and starts wireview in the directory
it was called from. A stand-in checkout (the real script, stub installer,
stub cmake whose "build" is a program that reports its directory and
arguments) keeps the test from building anything."""
import os
import shutil
import stat
import subprocess
import tempfile
import unittest
from pathlib import Path

from wvtest import ROOT

STUB_CMAKE = """#!/bin/sh
# Records where it ran; "--build DIR" writes DIR/wireview.
echo "$(pwd)" >> cmake-ran-in
if [ "$1" = "--build" ]; then
  mkdir -p "$2"
  printf '#!/bin/sh\\npwd > "$WV_RECORD"\\nprintf "%%s\\\\n" "$@" >> "$WV_RECORD"\\n' > "$2/wireview"
  chmod +x "$2/wireview"
fi
"""


def write_program(path, text):
    path.write_text(text)
    path.chmod(path.stat().st_mode | stat.S_IXUSR)


class RunScript(unittest.TestCase):
    def setUp(self):
        self.tmp = Path(tempfile.mkdtemp(prefix='wv-run-sh-'))
        self.checkout = self.tmp / 'check out'
        (self.checkout / 'tools').mkdir(parents=True)
        shutil.copy(ROOT / 'tools' / 'run.sh', self.checkout / 'tools')
        write_program(self.checkout / 'tools' / 'install-deps',
                      '#!/bin/sh\ntouch installed\n')
        bin_dir = self.tmp / 'bin'
        bin_dir.mkdir()
        write_program(bin_dir / 'cmake', STUB_CMAKE)
        self.user = self.tmp / 'models of a user'
        self.user.mkdir()
        self.record = self.tmp / 'record'
        self.env = dict(os.environ, PATH=f'{bin_dir}:{os.environ["PATH"]}',
                        WV_RECORD=str(self.record))

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def test_program_runs_in_the_callers_directory(self):
        for script in ('../check out/tools/run.sh',
                       str(self.checkout / 'tools' / 'run.sh')):
            with self.subTest(script=script):
                r = subprocess.run(['sh', script, '/U10', 'CUBE'],
                                   cwd=self.user, env=self.env,
                                   capture_output=True, text=True, timeout=60)
                self.assertEqual(r.returncode, 0, r.stderr)
                where, *args = self.record.read_text().splitlines()
                self.assertEqual(Path(where).resolve(), self.user.resolve())
                self.assertEqual(args, ['/U10', 'CUBE'])

    def test_build_happens_in_the_checkout(self):
        r = subprocess.run(['sh', str(self.checkout / 'tools' / 'run.sh')],
                           cwd=self.user, env=self.env, capture_output=True,
                           text=True, timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertTrue((self.checkout / 'installed').exists())
        self.assertTrue((self.checkout / 'build' / 'wireview').exists())
        self.assertEqual(
            {Path(p).resolve() for p in
             (self.checkout / 'cmake-ran-in').read_text().splitlines()},
            {self.checkout.resolve()})
        self.assertEqual(sorted(p.name for p in self.user.iterdir()), [])
        # The build's own output stays off standard output.
        self.assertEqual(r.stdout, '')


if __name__ == '__main__':
    unittest.main()
