#!/usr/bin/env python3
"""Screenshots of the fitted picture (--scale=fit in a window, and full
screen, which fits by default) on screens of common sizes, under Xvfb, with
the share of the limiting side of the screen that the picture covers.

    bench/fit_screens.py [--out DIR] [--sizes 1024x768,1366x768,1920x1080]
                         PATH/TO/wireview

For each size and mode DIR/fit-WxH-MODE.png is written. The picture's
extent is measured from the pixels: the non-black part of the screen
against the non-black part of the same picture unscaled (an F12 screenshot
of the window), so the figure is what the screen shows. Debian packages
xvfb, xdotool.
"""
import argparse
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / 'tests' /
                       'e2e'))
from wvtest import png_rows  # noqa: E402
from xvfb_session import Xvfb, need_tools  # noqa: E402


def read_png_rgb(path):
    """(width, height, rows of RGB bytes) of an 8-bit RGB PNG."""
    width, height, ctype, _, rows = png_rows(Path(path))
    if ctype != 2:
        raise SystemExit(f'{path}: not an RGB PNG')
    return width, height, [bytes(row) for row in rows]


def lit_extent(rows):
    """(left, top, right, bottom) of the pixels that are not black."""
    top = bottom = None
    left, right = 1 << 30, -1
    for y, row in enumerate(rows):
        stripped = row.strip(b'\0')
        if not stripped:
            continue
        first = (len(row) - len(row.lstrip(b'\0'))) // 3
        last = (len(row.rstrip(b'\0')) - 1) // 3
        left, right = min(left, first), max(right, last)
        top = y if top is None else top
        bottom = y
    return left, top, right, bottom


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('wireview')
    parser.add_argument('--out', default='/work/shots')
    parser.add_argument('--sizes', default='1024x768,1366x768,1920x1080')
    args = parser.parse_args()
    need_tools()
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    wireview = str(Path(args.wireview).resolve())
    for size in args.sizes.split(','):
        w, h = (int(v) for v in size.split('x'))
        for mode, options in (('window', ['--scale=fit']),
                              ('fullscreen', ['--fullscreen'])):
            x = Xvfb(w, h)
            workdir = Path(tempfile.mkdtemp(prefix='wv-bench-fit-'))
            proc = subprocess.Popen([wireview, '--mute', *options], cwd=workdir,
                                    env=x.env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.PIPE)
            try:
                window = x.find_window()
                x.xdotool('windowfocus', '--sync', window)
                x.settle()
                shot = out / f'fit-{w}x{h}-{mode}.png'
                _, _, screen = x.save_png(shot)
                x.key('F12')
                own = workdir / 'wireview-0001.png'
                deadline = time.monotonic() + 10
                while not own.exists() and time.monotonic() < deadline:
                    time.sleep(0.05)
                time.sleep(0.3)
                _, _, picture = read_png_rgb(own)
            finally:
                proc.kill()
                proc.wait()
                x.close()
            sl, st, sr, sb = lit_extent(screen)
            pl, pt, pr, pb = lit_extent(picture)
            # The scale the screen shows, from the lit parts, and the whole
            # picture's size on the screen at that scale.
            scale_x = (sr - sl + 1) / (pr - pl + 1)
            scale_y = (sb - st + 1) / (pb - pt + 1)
            shown_w, shown_h = 640 * scale_x, 400 * scale_y
            limiting = 'height' if w * 400 > h * 640 else 'width'
            covered = shown_h / h if limiting == 'height' else shown_w / w
            print(f'{w}x{h} {mode:<10} picture {shown_w:.0f} x {shown_h:.0f} '
                  f'(scale {scale_x:.3f} x {scale_y:.3f}), {limiting} '
                  f'covered {100 * covered:.1f} %  {shot}', flush=True)


if __name__ == '__main__':
    main()
