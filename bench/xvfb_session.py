"""An Xvfb server of its own for the window benchmarks: its screen kept in
a file (-fbdir), keys sent with xdotool, the screen saved as PNG. Standard
library only (Debian packages xvfb, xdotool)."""
import os
import shutil
import struct
import sys
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / 'tests' /
                       'e2e'))
from xserver import XServer  # noqa: E402


class Xvfb(XServer):
    def __init__(self, width, height):
        try:
            super().__init__(width, height, prefix='wv-bench-xvfb-')
        except RuntimeError as e:
            raise SystemExit(str(e))

    def key(self, *keys):
        for k in keys:
            self.xdotool('key', k)

    def find_window(self, name='^wireview', timeout=30):
        window = super().find_window(name, timeout)
        if window is None:
            raise SystemExit('no window appeared')
        return window

    def settle(self, quiet_s=1.0, timeout=60, pid=None):
        return super().settle(quiet_s, timeout, pid)

    def screen(self):
        """(width, height, rows of (r, g, b) byte strings) of the screen."""
        data = self.screen_bytes()
        for order in '>', '<':
            fields = struct.unpack(order + '25I', data[:100])
            if fields[1] == 7:
                break
        header_size, width, height = fields[0], fields[4], fields[5]
        byte_order, bpp, stride = fields[7], fields[11], fields[12]
        ncolors = fields[19]
        if bpp != 32:
            raise SystemExit('run Xvfb with depth 24')
        start = header_size + 12 * ncolors
        rows = []
        for y in range(height):
            line = data[start + y * stride:start + y * stride + width * 4]
            if byte_order == 0:  # little end first: B G R x
                rgb = bytearray(width * 3)
                rgb[0::3] = line[2::4]
                rgb[1::3] = line[1::4]
                rgb[2::3] = line[0::4]
            else:
                rgb = bytearray(width * 3)
                rgb[0::3] = line[1::4]
                rgb[1::3] = line[2::4]
                rgb[2::3] = line[3::4]
            rows.append(bytes(rgb))
        return width, height, rows

    def save_png(self, path):
        width, height, rows = self.screen()
        raw = b''.join(b'\0' + row for row in rows)

        def chunk(kind, body):
            return (struct.pack('>I', len(body)) + kind + body +
                    struct.pack('>I', zlib.crc32(kind + body)))
        Path(path).write_bytes(
            b'\x89PNG\r\n\x1a\n' +
            chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 6)) + chunk(b'IEND', b''))
        return width, height, rows


def cpu_seconds(pid):
    """Processor time of a process, in seconds: the nanoseconds its threads
    ran (/proc/PID/task/*/schedstat), or user plus system time in clock
    ticks where the kernel keeps no such figure."""
    total, found = 0, False
    for task in Path(f'/proc/{pid}/task').glob('*'):
        try:
            total += int((task / 'schedstat').read_text().split()[0])
            found = True
        except (OSError, ValueError, IndexError):
            pass
    if found:
        return total / 1e9
    fields = Path(f'/proc/{pid}/stat').read_text().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')


def need_tools():
    for tool in ('Xvfb', 'xdotool'):
        if not shutil.which(tool):
            sys.exit(f'{tool} is needed (tools/install-deps --test)')
