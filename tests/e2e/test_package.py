"""The Debian package (tools/make-deb.sh) of the programs under test:
lintian finds no error, and the package unpacked into a scratch root gives
working programs, man pages that `man -w` finds and that cover every switch
and option of --help, a valid menu entry whose icon and wrapper are there,
valid AppStream metadata, and a wrapper that starts wireview in the
documents folder. On CI as root the package is also installed on the
machine and removed again."""
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

from wvtest import ROOT, WIREVIEW, model_file

MAKE_DEB = ROOT / 'tools' / 'make-deb.sh'
WRAPPER = 'usr/libexec/wireview/wireview-desktop'
DESKTOP = 'usr/share/applications/org.wireview.Wireview.desktop'
METAINFO = 'usr/share/metainfo/org.wireview.Wireview.metainfo.xml'


# A guard against a hanging command, not a speed limit.
COMMAND_TIMEOUT_S = 300
# make-deb.sh's own Release build from nothing: minutes on two busy cores.
RELEASE_BUILD_TIMEOUT_S = 1200


def run(cmd, timeout=COMMAND_TIMEOUT_S, **kw):
    return subprocess.run(cmd, capture_output=True, text=True,
                          timeout=timeout, **kw)


def rendered_man(page):
    r = run(['man', '--warnings', '-l', str(page)],
            env=dict(os.environ, LC_ALL='C.UTF-8', MANWIDTH='200',
                     MAN_KEEP_FORMATTING='', MANPAGER='cat', PAGER='cat'))
    return r.stdout, r.stderr


@unittest.skipUnless(shutil.which('dpkg-deb'), 'no dpkg-deb')
class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = Path(tempfile.mkdtemp(prefix='wv-deb-'))
        build = Path(WIREVIEW).resolve().parent
        r = run(['sh', str(MAKE_DEB), str(cls.tmp / 'out')],
                env=dict(os.environ, WIREVIEW_DEB_BUILD=str(build)))
        cls.made = r
        cls.deb = Path(r.stdout.strip().splitlines()[-1]) if r.stdout else None
        cls.root = cls.tmp / 'root'
        if r.returncode == 0:
            subprocess.run(['dpkg-deb', '-x', str(cls.deb), str(cls.root)],
                           check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def setUp(self):
        self.assertEqual(self.made.returncode, 0,
                         self.made.stdout + self.made.stderr)

    def test_lintian_finds_no_error(self):
        self.assertTrue(shutil.which('lintian'),
                        'lintian missing: tools/install-deps --test')
        r = run(['lintian', '--fail-on', 'error', str(self.deb)])
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertNotRegex(r.stdout, r'(?m)^E: ')
        control = run(['dpkg-deb', '-f', str(self.deb), 'Package',
                       'Depends', 'Recommends']).stdout
        self.assertIn('Package: wireview', control)
        self.assertRegex(control, r'Depends: .*libsdl2')
        # Without the vector font there is no drawing; the screens' bitmap
        # glyphs are carried in the program.
        self.assertRegex(control, r'Depends: .*fonts-ipaexfont-gothic')
        self.assertNotIn('xfonts-shinonome', control)

    def test_programs_run_from_the_scratch_root(self):
        r = run([str(self.root / 'usr/bin/wireview'), '--version'])
        self.assertEqual((r.returncode, r.stdout), (0, 'wireview 2.1A\n'))
        r = run([str(self.root / 'usr/bin/dxf2wire'), '--help'])
        self.assertEqual(r.returncode, 0)
        self.assertIn('dxf2wire', r.stdout)

    def test_samples_are_installed_as_they_are(self):
        samples = ROOT / 'samples'
        installed = self.root / 'usr/share/wireview/samples'
        names = sorted(p.name for p in samples.iterdir()) if samples.is_dir() else []
        self.assertEqual(sorted(p.name for p in installed.iterdir())
                         if installed.is_dir() else [], names)
        for name in names:
            self.assertEqual((installed / name).read_bytes(),
                             (samples / name).read_bytes(), name)

    def test_man_finds_both_pages(self):
        man = self.root / 'usr/share/man'
        for name in ('wireview', 'dxf2wire'):
            with self.subTest(name=name):
                r = run(['man', '-M', str(man), '-w', name])
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(Path(r.stdout.strip()),
                                 man / 'man1' / f'{name}.1.gz')
                text, warnings = rendered_man(man / 'man1' / f'{name}.1.gz')
                self.assertEqual(warnings, '')
                self.assertIn('EXIT STATUS', text)

    def test_man_pages_cover_the_help(self):
        # Every switch (/Wn, /V, ...) and option (--mute, ...) that --help
        # names appears in the man page as a word of its own.
        token = r'(?<![\w/-])(/[A-Z]n?|--[a-z][a-z-]*)(?![\w-])'
        for name in ('wireview', 'dxf2wire'):
            with self.subTest(name=name):
                help_text = run([str(self.root / 'usr/bin' / name),
                                 '--help']).stdout
                items = set(re.findall(token, help_text))
                self.assertGreater(len(items), 1)
                text, _ = rendered_man(
                    self.root / f'usr/share/man/man1/{name}.1.gz')
                for item in sorted(items):
                    self.assertRegex(
                        text, r'(?<![\w/-])' + re.escape(item) + r'(?![\w-])',
                        item)

    def test_menu_entry_with_icon_and_metadata(self):
        desktop = (self.root / DESKTOP).read_text()
        # --scale=fit: the window fits any laptop's screen.
        self.assertRegex(desktop, r'(?m)^Exec=/' + re.escape(WRAPPER) +
                         ' --scale=fit$')
        self.assertTrue(os.access(self.root / WRAPPER, os.X_OK))
        self.assertRegex(desktop, r'(?m)^Icon=wireview$')
        self.assertTrue((self.root / 'usr/share/icons/hicolor/scalable/apps/'
                         'wireview.svg').is_file())
        self.assertRegex(desktop, r'(?m)^Categories=Education;')
        if shutil.which('desktop-file-validate'):
            r = run(['desktop-file-validate', str(self.root / DESKTOP)])
            self.assertEqual((r.returncode, r.stdout), (0, ''))
        metainfo = (self.root / METAINFO).read_text()
        self.assertIn('<launchable type="desktop-id">'
                      'org.wireview.Wireview.desktop</launchable>', metainfo)
        if shutil.which('appstreamcli'):
            r = run(['appstreamcli', 'validate', '--no-net',
                     str(self.root / METAINFO)])
            self.assertEqual(r.returncode, 0, r.stdout + r.stderr)

    def test_wrapper_starts_in_the_documents_folder(self):
        home = self.tmp / 'home'
        shutil.rmtree(home, ignore_errors=True)
        documents = home / 'Dokumente'
        wrapper_dir = (self.root / WRAPPER).parent
        # (documents folder configured, where it starts, how the wrapper is
        # named, from which directory)
        cases = {
            'documents folder configured': (True, documents,
                                            str(self.root / WRAPPER),
                                            self.tmp),
            'no documents folder': (False, home, str(self.root / WRAPPER),
                                    self.tmp),
            'through a relative path': (True, documents, './wireview-desktop',
                                        wrapper_dir),
        }
        for label, (configured, expected, wrapper, start) in cases.items():
            with self.subTest(label):
                shutil.rmtree(home, ignore_errors=True)
                (home / '.config').mkdir(parents=True)
                if configured:
                    documents.mkdir()
                    (home / '.config/user-dirs.dirs').write_text(
                        'XDG_DOCUMENTS_DIR="$HOME/Dokumente"\n')
                (expected / 'CUBE').write_bytes(model_file(
                    (20, 20, 20), [(0, 0, 0, 40, 0, 0)], 'cube'))
                script = self.tmp / 'script.txt'
                script.write_text('dump a\n')
                dumps = self.tmp / 'dumps'
                shutil.rmtree(dumps, ignore_errors=True)
                dumps.mkdir()
                env = dict(os.environ, HOME=str(home))
                env.pop('XDG_CONFIG_HOME', None)
                r = run([wrapper, '--headless',
                         f'--script={script}', f'--dump={dumps}', 'CUBE'],
                        cwd=start, env=env)
                self.assertEqual(r.returncode, 0, r.stderr)
                state = (dumps / 'a.state.json').read_text()
                self.assertRegex(state, r'"model_name": *"CUBE"')

    @unittest.skipUnless(os.environ.get('CI') and os.geteuid() == 0,
                         'installs on the machine only on CI as root')
    def test_installed_on_the_machine(self):
        if run(['dpkg-query', '-W', 'wireview']).returncode == 0:
            self.skipTest('a wireview package is installed already')
        self.addCleanup(dpkg, '--purge', 'wireview')
        r = dpkg('-i', str(self.deb))
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        r = run(['/usr/bin/wireview', '--version'])
        self.assertEqual(r.stdout, 'wireview 2.1A\n')
        r = run(['man', '-w', 'wireview'])
        self.assertEqual(r.stdout.strip(),
                         '/usr/share/man/man1/wireview.1.gz')


@unittest.skipUnless(shutil.which('dpkg-deb') and shutil.which('lintian') and
                     shutil.which('dpkg-buildflags'),
                     'no dpkg-deb, lintian or dpkg-buildflags')
class HardenedPackage(unittest.TestCase):
    """make-deb.sh's own Release build: hardened as Debian's packages are,
    so lintian has no hardening tag for either program."""

    def test_both_programs_are_hardened(self):
        tmp = Path(tempfile.mkdtemp(prefix='wv-deb-hard-'))
        self.addCleanup(shutil.rmtree, tmp, ignore_errors=True)
        # The Release tree stays beside the test build, so that a second run
        # only rebuilds what changed; make-deb.sh configures it each time.
        release = Path(WIREVIEW).resolve().parent / 'deb-release'
        env = dict(os.environ, WIREVIEW_DEB_RELEASE_DIR=str(release))
        env.pop('WIREVIEW_DEB_BUILD', None)
        r = run(['sh', str(MAKE_DEB), str(tmp / 'out')], env=env,
                timeout=RELEASE_BUILD_TIMEOUT_S)
        self.assertEqual(r.returncode, 0, r.stdout[-2000:] + r.stderr[-2000:])
        deb = r.stdout.strip().splitlines()[-1]
        tags = run(['lintian', '-I', '--tag-display-limit', '0', deb]).stdout
        self.assertNotIn('hardening-', tags)
        root = tmp / 'root'
        subprocess.run(['dpkg-deb', '-x', deb, str(root)], check=True)
        for name in ('wireview', 'dxf2wire'):
            with self.subTest(name=name):
                binary = str(root / 'usr/bin' / name)
                dynamic = run(['readelf', '-d', binary]).stdout
                self.assertRegex(dynamic, r'FLAGS.*\bNOW\b|BIND_NOW')
                self.assertIn('GNU_RELRO', run(['readelf', '-lW',
                                                binary]).stdout)
                symbols = run(['readelf', '--dyn-syms', '-W', binary]).stdout
                self.assertRegex(symbols, r'__\w+_chk')


def dpkg(*args):
    """dpkg, waiting while another installation holds its lock."""
    for _ in range(60):
        r = run(['dpkg', *args])
        if 'lock' not in r.stderr:
            return r
        time.sleep(5)
    return r


if __name__ == '__main__':
    unittest.main()
