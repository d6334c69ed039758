"""tools/check-dump's PNG decoder against a plain byte-by-byte reference:
every filter type, colour type and the palette check, on small images made
here; and the dumps of a real run pass."""
import random
import shutil
import struct
import tempfile
import unittest
import zlib
from pathlib import Path

from wvtest import PALETTE, WireviewTest, _load_check_dump, read_png

check_dump = _load_check_dump()


def reference_decode(raw, w, h, channels):
    """The filters undone one byte at a time, as the PNG standard says."""
    stride = w * channels
    rows, prev, p = [], bytearray(stride), 0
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
                line[i] = (line[i] + (a if pa <= pb and pa <= pc
                                      else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return rows


def png(w, h, ctype, raw, plte=None):
    def chunk(kind, body):
        return (struct.pack('>I', len(body)) + kind + body +
                struct.pack('>I', zlib.crc32(kind + body)))
    out = b'\x89PNG\r\n\x1a\n' + chunk(
        b'IHDR', struct.pack('>IIBBBBB', w, h, 8, ctype, 0, 0, 0))
    if plte:
        out += chunk(b'PLTE', b''.join(bytes(c) for c in plte))
    body = zlib.compress(raw)
    # Two IDAT chunks: the data may be split anywhere.
    return out + chunk(b'IDAT', body[:7]) + chunk(b'IDAT', body[7:]) + \
        chunk(b'IEND', b'')


class PngDecoder(WireviewTest):
    def write(self, data):
        folder = tempfile.mkdtemp(prefix='wv-png-')
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        path = Path(folder) / 'x.png'
        path.write_bytes(data)
        return path

    def test_every_filter_and_colour_type_decodes_as_the_reference(self):
        rng = random.Random(7)
        w, h = 13, 9
        for ctype, channels in ((2, 3), (6, 4), (3, 1), (0, 1), (4, 2)):
            stride = w * channels
            # Filtered bytes at random, filter types in every order.
            raw = b''.join(bytes([f % 5]) + bytes(rng.randrange(256)
                                                  for _ in range(stride))
                           for f in range(h))
            plte = [tuple(rng.randrange(256) for _ in range(3))
                    for _ in range(256)] if ctype == 3 else None
            path = self.write(png(w, h, ctype, raw, plte))
            with self.subTest(ctype=ctype):
                got = check_dump.png_rows(path)
                self.assertEqual(got[:2], (w, h))
                self.assertEqual(got[4], reference_decode(raw, w, h,
                                                          channels))

    def test_palette_check_finds_exactly_the_colours_outside(self):
        w, h = 4, 3
        inside = bytes(c for rgb in PALETTE[:4] for c in rgb)
        cases = {
            'all in the palette': (inside * 3, set()),
            'one pixel off': (inside * 2 + inside[:9] + b'\x00\x80\x00',
                              {(0, 128, 0)}),
        }
        for name, (pixels, outside) in cases.items():
            for f in (0, 1, 2, 4):
                # Filter the rows with Up or Sub, or none.
                rows = [pixels[y * 12:(y + 1) * 12] for y in range(h)]
                raw, prev = b'', bytes(12)
                for row in rows:
                    if f == 2:
                        enc = bytes((a - b) & 255 for a, b in zip(row, prev))
                    elif f == 1:
                        enc = bytes((row[i] - (row[i - 3] if i >= 3 else 0))
                                    & 255 for i in range(12))
                    else:
                        enc, f = row, 0
                    raw += bytes([f]) + enc
                    prev = row
                path = self.write(png(w, h, 2, raw))
                with self.subTest(case=name, filter=f):
                    self.assertEqual(check_dump.read_png(path),
                                     (w, h, outside))
                    rows_seen = read_png(path)
                    self.assertEqual(rows_seen[0], [0, 1, 2, 3])
                    if outside:
                        self.assertEqual(rows_seen[2][3], (0, 128, 0))

    def test_cut_data_and_unknown_filters_are_reported(self):
        # Three rows of four RGB pixels announced, not all there; a row
        # with filter type 7.
        for h, raw in ((3, b'\x00' * 20), (1, b'\x07' + b'\x00' * 12)):
            with self.subTest(h=h), self.assertRaises(ValueError):
                check_dump.png_rows(self.write(png(4, h, 2, raw)))

    def test_a_real_run_passes(self):
        r = self.run_wv(['F3', 'dump a', 'F9', 'dump b', 'ESC'])
        self.assertEqual(check_dump.check(r.dumpdir, 'a'), [])
        self.assertEqual(check_dump.check(r.dumpdir, 'b'), [])
        page = r.page('a')
        self.assertEqual((len(page), len(page[0])), (400, 640))
        self.assertTrue(all(0 <= v <= 7 for row in page for v in row))


if __name__ == '__main__':
    unittest.main()
