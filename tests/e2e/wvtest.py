"""Helpers for the end-to-end tests: run the real wireview headless with a
key script in a scratch directory and read its dumps.

    r = run_wireview(['F3', 'dump a'], args=['/U10'], files={'CUBE': b'...'})
    r.state('a')['yaw'], r.screen('a')[22], r.attr('a')[0], r.page('a')[y][x]

Every run's dumps are checked with tools/check-dump (the dump format).
Standard library only.
"""
import json
import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
WIREVIEW = os.environ.get('WIREVIEW', str(ROOT / 'build' / 'wireview'))


def others_may_enter(path):
    """Whether every folder above path lets other users through (a checkout
    in a folder made by mktemp -d does not)."""
    for folder in Path(path).resolve().parents:
        if not os.stat(folder).st_mode & 0o001:
            return False
    return True


def program_for_another_user(test):
    """The wireview program where another user (nobody, for the tests that
    run as root) can start it: the build itself, or, when its folders keep
    others out, a copy laid out as installed (bin/wireview beside
    share/wireview/samples) in a folder of the test's, removed after it."""
    if others_may_enter(WIREVIEW):
        return WIREVIEW
    prefix = Path(tempfile.mkdtemp(prefix='wv-program-'))
    test.addCleanup(shutil.rmtree, prefix, ignore_errors=True)
    os.chmod(prefix, 0o755)
    (prefix / 'bin').mkdir(mode=0o755)
    shutil.copy2(WIREVIEW, prefix / 'bin' / 'wireview')
    os.chmod(prefix / 'bin' / 'wireview', 0o755)
    samples = prefix / 'share' / 'wireview' / 'samples'
    shutil.copytree(ROOT / 'samples', samples)
    for folder, _, files in os.walk(prefix / 'share'):
        os.chmod(folder, 0o755)
        for name in files:
            os.chmod(Path(folder) / name, 0o644)
    return str(prefix / 'bin' / 'wireview')
DXF2WIRE = os.environ.get('DXF2WIRE', str(ROOT / 'build' / 'dxf2wire'))
CHECK_DUMP = os.environ.get('CHECK_DUMP', str(ROOT / 'tools' / 'check-dump'))

PALETTE = [(0, 0, 0), (0, 0, 255), (0, 255, 0), (0, 255, 255),
           (255, 0, 0), (255, 0, 255), (255, 255, 0), (255, 255, 255)]


def _load_check_dump():
    from importlib.machinery import SourceFileLoader
    from importlib.util import module_from_spec, spec_from_loader
    loader = SourceFileLoader('check_dump', CHECK_DUMP)
    module = module_from_spec(spec_from_loader('check_dump', loader))
    loader.exec_module(module)
    return module


# The PNG decoder of tools/check-dump, shared.
png_rows = _load_check_dump().png_rows
# Channel bytes 0 and 255 as the bits 0 and 1 of a colour number.
_TO_BIT = bytes([1 if v == 255 else 0 for v in range(256)])


def read_png(path):
    """Pixels of an 8-bit RGB/RGBA/palette PNG as rows of colour numbers 0..7
    (or RGB tuples for colours outside the palette)."""
    w, h, ctype, plte, lines = png_rows(Path(path))
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
    index = {c: i for i, c in enumerate(PALETTE)}
    rows = []
    for line in lines:
        if ctype == 3:
            r, g, b = (bytes(plte[i][k] for i in line) for k in range(3))
        else:
            r, g, b = (line[k::channels] if ctype in (2, 6)
                       else line[0::channels] for k in range(3))
        if not (r + g + b).translate(None, b'\x00\xff'):
            # Colour number = 4 red + 2 green + blue, on whole rows.
            bits = [int.from_bytes(c.translate(_TO_BIT), 'big')
                    for c in (r, g, b)]
            number = 4 * bits[0] + 2 * bits[1] + bits[2]
            rows.append(list(number.to_bytes(w, 'big')))
        else:
            rows.append([index.get(px, px) for px in zip(r, g, b)])
    return rows


class Result:
    def __init__(self, status, workdir, dumpdir, stdout, stderr):
        self.status = status
        self.workdir = Path(workdir)
        self.dumpdir = Path(dumpdir)
        self.stdout = stdout
        self.stderr = stderr

    def state(self, name='final'):
        return json.loads((self.dumpdir / f'{name}.state.json').read_text('utf-8'))

    def screen(self, name='final'):
        """The 25 text rows (row 1 is index 0), each 80 cells."""
        return (self.dumpdir / f'{name}.screen.txt').read_text('utf-8').split('\n')[:25]

    def attr(self, name='final'):
        return (self.dumpdir / f'{name}.attr.txt').read_text('ascii').split('\n')[:25]

    def page(self, name='final'):
        """The shown graphics page as rows of colour numbers (page[y][x])."""
        return read_png(self.dumpdir / f'{name}.page.png')

    def image(self, name='final'):
        """The composed screen as rows of colour numbers."""
        return read_png(self.dumpdir / f'{name}.png')

    def file(self, name):
        return (self.workdir / name).read_bytes()

    def exists(self, name):
        return (self.workdir / name).exists()


def text_at(screen, row, column, length):
    """Text of `length` cells from (row, column), both from 1; a two-cell
    character counts two cells."""
    line = screen[row - 1]
    out, cell = '', 1
    for ch in line:
        width = len(ch.encode('cp932', errors='replace'))
        if cell >= column and cell < column + length:
            out += ch
        cell += width
    return out


def run_wireview(steps, args=(), files=None, workdir=None, check=True,
                 timeout=120, extra=(), in_child=None):
    """Run wireview headless with the script steps in a scratch directory
    (or workdir) holding `files` ({name: bytes or str}); in_child, if given,
    runs in the new process in that directory just before wireview starts.
    Returns a Result."""
    own = workdir is None
    workdir = Path(workdir or tempfile.mkdtemp(prefix='wv-e2e-'))
    for name, content in (files or {}).items():
        path = workdir / name
        path.parent.mkdir(parents=True, exist_ok=True)
        if isinstance(content, str):
            content = content.encode('utf-8')
        path.write_bytes(content)
    script = Path(tempfile.mkdtemp(prefix='wv-script-')) / 'script.txt'
    script.write_text('\n'.join(steps) + '\n', 'utf-8')
    dumpdir = Path(tempfile.mkdtemp(prefix='wv-dump-'))
    cmd = [WIREVIEW, '--headless', f'--script={script}', f'--dump={dumpdir}',
           *extra, *args]
    proc = subprocess.run(cmd, cwd=workdir, capture_output=True,
                          timeout=timeout, preexec_fn=in_child)
    result = Result(proc.returncode, workdir, dumpdir,
                    proc.stdout.decode('utf-8', 'replace'),
                    proc.stderr.decode('utf-8', 'replace'))
    if check and any(dumpdir.glob('*.state.json')):
        chk = subprocess.run(['python3', CHECK_DUMP, str(dumpdir)],
                             capture_output=True, text=True)
        if chk.returncode != 0:
            raise AssertionError('dump form: ' + chk.stdout[-2000:])
    return result


def model_file(centre, segments, title='test'):
    """Bytes of a model file in wireview's spacing."""
    def fmt(v):
        s = ('%g' % v)
        if s.startswith('0.'):
            s = s[1:]
        if s.startswith('-0.'):
            s = '-' + s[2:]
        return (s if v < 0 else ' ' + s) + ' '
    lines = [' '.join(fmt(v) for v in list(centre) + [len(segments)])]
    for seg in segments:
        lines.append(' '.join(fmt(v) for v in seg))
    lines.append(title)
    return ('\r\n'.join(lines) + '\r\n').encode('cp932')


class WireviewTest(unittest.TestCase):
    def run_wv(self, steps, **kw):
        r = run_wireview(steps, **kw)
        self.addCleanup(shutil.rmtree, r.dumpdir, ignore_errors=True)
        return r
