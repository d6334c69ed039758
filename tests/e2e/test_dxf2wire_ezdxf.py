"""dxf2wire --all-entities against an independent reader: on every
fixture of dxf_fixtures/ the set of segments equals the edges that ezdxf's
own geometry gives (ezdxf_edges.py), also with other chord counts and with
--z-up --fit. Needs Debian's python3-ezdxf (tools/install-deps --test)."""
import os
import sys

try:
    import ezdxf
except ImportError:
    # The Python that runs the tests may not be Debian's, which has ezdxf.
    if sys.executable != '/usr/bin/python3' and os.path.exists(
            '/usr/bin/python3'):
        os.execv('/usr/bin/python3', ['/usr/bin/python3', *sys.argv])
    raise

import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

import ezdxf_edges

HERE = Path(__file__).resolve().parent
FIXTURES = HERE / 'dxf_fixtures'
DXF2WIRE = os.environ.get('DXF2WIRE',
                          str(HERE.parent.parent / 'build' / 'dxf2wire'))


def z_up(p):
    return (p[0], p[2], -p[1])


def fitted(edges, size=0):
    low = [min(min(a[i], b[i]) for a, b in edges) for i in range(3)]
    high = [max(max(a[i], b[i]) for a, b in edges) for i in range(3)]
    scale = 1.0
    if size:
        scale = size / max(h - l for h, l in zip(high, low))
    return [(tuple((a[i] - low[i]) * scale for i in range(3)),
             tuple((b[i] - low[i]) * scale for i in range(3)))
            for a, b in edges]


class AgainstEzdxfTest(unittest.TestCase):
    def setUp(self):
        self.dir = Path(tempfile.mkdtemp(prefix='wv-dxf-ezdxf-'))
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)

    def segments(self, fixture, *options):
        proc = subprocess.run([DXF2WIRE, '--all-entities', '--quiet',
                               *options, str(FIXTURES / fixture),
                               str(self.dir / 'M')],
                              capture_output=True, timeout=60)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        return ezdxf_edges.read_model(self.dir / 'M')

    def check(self, fixture, reference, *options):
        model = self.segments(fixture, *options)
        matched, only_ezdxf, only_ours = ezdxf_edges.compare(reference,
                                                             model)
        self.assertEqual((only_ezdxf, only_ours), ([], []),
                         f'{fixture} {options}')
        self.assertEqual(matched, len(model), f'{fixture}: duplicates')
        self.assertGreater(matched, 0)

    def test_every_fixture_matches(self):
        for fixture in sorted(FIXTURES.glob('*.dxf')):
            doc = ezdxf.readfile(fixture)
            for per_quarter in (5, 1, 7):
                with self.subTest(fixture=fixture.name, chords=per_quarter):
                    edges = ezdxf_edges.EdgeCollector(
                        doc, per_quarter).model_space().edges
                    self.check(fixture.name, edges,
                               f'--arc-segments={per_quarter}')

    def test_z_up_and_fit_match(self):
        for fixture in ('geo.dxf', 'blocks.dxf', 'curves.dxf'):
            doc = ezdxf.readfile(FIXTURES / fixture)
            edges = ezdxf_edges.EdgeCollector(
                doc, placement=z_up).model_space().edges
            with self.subTest(fixture=fixture):
                self.check(fixture, fitted(edges), '--z-up', '--fit')
                self.check(fixture, fitted(edges, 100), '--z-up',
                           '--fit=100')


if __name__ == '__main__':
    unittest.main()
