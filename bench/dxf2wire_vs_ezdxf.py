#!/usr/bin/python3
"""Compares dxf2wire --all-entities with ezdxf's own geometry (the
reading of tests/e2e/ezdxf_edges.py) on real DXF drawings: every *.dxf
found under the given folders (default: /usr/share and the node_modules
folders under /usr/lib and /usr/local/lib). Not part of the test command.

    /usr/bin/python3 bench/dxf2wire_vs_ezdxf.py PATH/TO/dxf2wire [DIR ...]

Prints per drawing the segments of dxf2wire, the edges both agree on, the
edges only ezdxf gives and those only dxf2wire gives, then the totals.
Needs Debian's python3-ezdxf.

Real drawings in quantity come in Debian's packages librecad-data (its
part library, templates and hatch patterns) and openscad-testing-data,
unpacked without installing them:

    apt-get download librecad-data openscad-testing-data
    for d in *.deb; do dpkg-deb -x "$d" drawings; done
    /usr/bin/python3 bench/dxf2wire_vs_ezdxf.py build/dxf2wire drawings
"""
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / 'tests' /
                       'e2e'))
import ezdxf  # noqa: E402
import ezdxf_edges  # noqa: E402

DEFAULT_DIRS = ['/usr/share', '/usr/lib/node_modules',
                '/usr/local/lib/node_modules', '/usr/share/nodejs']


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    tool = sys.argv[1]
    dirs = sys.argv[2:] or DEFAULT_DIRS
    files = sorted({p for d in dirs if Path(d).is_dir()
                    for p in Path(d).rglob('*') if p.suffix.lower() == '.dxf'
                    and p.is_file()})
    print(f'{len(files)} drawings under {" ".join(dirs)}')
    totals = [0, 0, 0, 0]
    agreeing = 0
    with tempfile.TemporaryDirectory() as work:
        model = Path(work) / 'M'
        for path in files:
            proc = subprocess.run([tool, '--all-entities', '--quiet',
                                   str(path), str(model)],
                                  capture_output=True, timeout=600)
            if proc.returncode != 0:
                print(f'{path}: dxf2wire failed: '
                      f'{proc.stderr.decode(errors="replace").strip()}')
                continue
            try:
                doc = ezdxf.readfile(path)
                reference = ezdxf_edges.EdgeCollector(doc).model_space().edges
            except Exception as e:  # ezdxf refuses some drawings
                print(f'{path}: ezdxf failed: {e}')
                continue
            ours = ezdxf_edges.read_model(model)
            matched, only_ezdxf, only_ours = ezdxf_edges.compare(reference,
                                                                 ours)
            row = [len(ours), matched, len(only_ezdxf), len(only_ours)]
            totals = [a + b for a, b in zip(totals, row)]
            agreeing += row[2] == row[3] == 0
            print(f'{path}: segments {row[0]}, agreed {row[1]}, '
                  f'only ezdxf {row[2]}, only dxf2wire {row[3]}')
    print(f'total: segments {totals[0]}, agreed {totals[1]}, only ezdxf '
          f'{totals[2]}, only dxf2wire {totals[3]}; {agreeing} of '
          f'{len(files)} drawings agree edge for edge')


if __name__ == '__main__':
    main()
