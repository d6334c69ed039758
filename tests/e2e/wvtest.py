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
import struct
import subprocess
import tempfile
import unittest
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
WIREVIEW = os.environ.get('WIREVIEW', str(ROOT / 'build' / 'wireview'))
DXF2WIRE = os.environ.get('DXF2WIRE', str(ROOT / 'build' / 'dxf2wire'))
CHECK_DUMP = os.environ.get('CHECK_DUMP', str(ROOT / 'tools' / 'check-dump'))

PALETTE = [(0, 0, 0), (0, 0, 255), (0, 255, 0), (0, 255, 255),
           (255, 0, 0), (255, 0, 255), (255, 255, 0), (255, 255, 255)]


def read_png(path):
    """Pixels of an 8-bit RGB/RGBA/palette PNG as rows of colour numbers 0..7
    (or RGB tuples for colours outside the palette)."""
    data = Path(path).read_bytes()
    pos, idat, plte = 8, b'', None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            w, h, depth, ctype = struct.unpack('>IIBB', body[:10])
        elif kind == b'PLTE':
            plte = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
    raw = zlib.decompress(idat)
    stride = w * channels
    rows, prev, p = [], bytearray(stride), 0
    index = {c: i for i, c in enumerate(PALETTE)}
    for _ in range(h):
        f, line = raw[p], bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], (prev[i - channels] if i >= channels else 0)
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        row = []
        for x in range(w):
            px = line[x * channels:(x + 1) * channels]
            rgb = plte[px[0]] if ctype == 3 else tuple(px[:3])
            row.append(index.get(rgb, rgb))
        rows.append(row)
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
