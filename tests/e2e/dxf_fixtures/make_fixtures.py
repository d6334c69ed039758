#!/usr/bin/python3
"""Writes the DXF fixtures of the dxf2wire --all-entities tests with
Debian's python3-ezdxf (tools/install-deps --test). The files are committed;
run this again after changing it:

    /usr/bin/python3 tests/e2e/dxf_fixtures/make_fixtures.py
"""
import math
from pathlib import Path

import ezdxf

HERE = Path(__file__).resolve().parent


def save(doc, name):
    doc.saveas(HERE / name)


def cube():
    """Six 3DFACEs of a 10 mm cube: 24 face edges, 12 different ones."""
    doc = ezdxf.new('R2010')
    msp = doc.modelspace()
    p = [(0, 0, 0), (10, 0, 0), (10, 10, 0), (0, 10, 0),
         (0, 0, 10), (10, 0, 10), (10, 10, 10), (0, 10, 10)]
    for face in ((0, 1, 2, 3), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5),
                 (2, 3, 7, 6), (3, 0, 4, 7)):
        msp.add_3dface([p[i] for i in face])
    save(doc, 'cube.dxf')


def binary():
    """The cube as binary DXF, R2010 (16-bit codes) and R12 (8-bit)."""
    for version, name in (('R2010', 'cube_binary.dxf'),
                          ('R12', 'cube_binary_r12.dxf')):
        doc = ezdxf.new(version)
        msp = doc.modelspace()
        p = [(0, 0, 0), (10, 0, 0), (10, 10, 0), (0, 10, 0),
             (0, 0, 10), (10, 0, 10), (10, 10, 10), (0, 10, 10)]
        for face in ((0, 1, 2, 3), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5),
                     (2, 3, 7, 6), (3, 0, 4, 7)):
            msp.add_3dface([p[i] for i in face])
        msp.add_line((0, 0, 0), (10, 10, 10))
        doc.saveas(HERE / name, fmt='bin')


def blocks():
    """A block with a nested block, inserted twice (turned and scaled, and
    once in a tilted OCS); a block scaled unevenly; a 3DFACE with two
    invisible edges."""
    doc = ezdxf.new('R2010')
    leg = doc.blocks.new('LEG', base_point=(0, 0, 0))
    leg.add_line((0, 0, 0), (0, 0, -5))
    leg.add_line((0, 0, -5), (1, 0, -5))
    table = doc.blocks.new('TABLE', base_point=(1, 1, 0))
    table.add_lwpolyline([(0, 0), (8, 0), (8, 4), (0, 4)], close=True)
    for x, y in ((0, 0), (8, 0), (8, 4), (0, 4)):
        table.add_blockref('LEG', (x, y, 0), dxfattribs={'rotation': 45})
    msp = doc.modelspace()
    msp.add_blockref('TABLE', (20, 0, 0),
                     dxfattribs={'rotation': 30, 'xscale': 2, 'yscale': 2,
                                 'zscale': 2})
    msp.add_blockref('TABLE', (0, 30, 5),
                     dxfattribs={'rotation': 90, 'xscale': 0.5,
                                 'yscale': 0.5, 'zscale': 0.5,
                                 'extrusion': (1, 1, 1)})
    # Scaled unevenly: a block without turned blocks inside (ezdxf keeps a
    # nested block reference an INSERT, which cannot be sheared).
    bar = doc.blocks.new('BAR', base_point=(0, 0, 0))
    bar.add_lwpolyline([(0, 0), (2, 0), (2, 1)])
    msp.add_blockref('BAR', (-10, -10, 0),
                     dxfattribs={'rotation': 20, 'xscale': 3,
                                 'yscale': 0.5, 'zscale': 2})
    face = msp.add_3dface([(0, 0, 0), (4, 0, 0), (4, 4, 1), (0, 4, 1)])
    face.dxf.invisible = 1 | 4
    save(doc, 'blocks.dxf')


def curves():
    """A closed LWPOLYLINE with bulges, a circle in the OCS (0, 0, -1), an
    arc in a tilted OCS, a partial ellipse, a 2D POLYLINE with a bulge and
    a 3D POLYLINE, a SOLID and a TRACE."""
    doc = ezdxf.new('R2010')
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (10, 0, 0, 0, 0), (10, 10, 0, 0, -1),
                        (0, 10, 0, 0, 0)], format='xyseb', close=True,
                       dxfattribs={'elevation': 2})
    msp.add_circle((5, 5, 2), 3, dxfattribs={'extrusion': (0, 0, -1)})
    msp.add_arc((1, 2, 3), 4, 30, 200, dxfattribs={'extrusion': (0, 1, 1)})
    msp.add_ellipse((20, 0, 0), major_axis=(6, 2, 0), ratio=0.5,
                    start_param=0.3, end_param=4.0)
    msp.add_ellipse((40, 0, 0), major_axis=(0, 0, 5), ratio=0.4,
                    dxfattribs={'extrusion': (1, 0, 0)})
    msp.add_polyline2d([(0, 20, 0, 0, 1), (6, 20, 0, 0, 0), (6, 26, 0, 0, 0)],
                       format='xyseb', dxfattribs={'elevation': (0, 0, 1)})
    msp.add_polyline3d([(0, 0, 30), (5, 5, 35), (10, 0, 30)], close=True)
    msp.add_solid([(50, 0), (55, 0), (50, 5), (55, 5)])
    msp.add_trace([(60, 0), (65, 0), (60, 5)])
    save(doc, 'curves.dxf')


def meshes():
    """A polyface box whose faces hide the edges across its top, and a
    3 x 4 polygon mesh closed in N."""
    doc = ezdxf.new('R2010')
    msp = doc.modelspace()
    pf = msp.add_polyface()
    p = [(0, 0, 0), (10, 0, 0), (10, 10, 0), (0, 10, 0),
         (0, 0, 10), (10, 0, 10), (10, 10, 10), (0, 10, 10)]
    faces = [(0, 1, 2, 3), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6),
             (3, 0, 4, 7), (4, 5, 6), (4, 6, 7)]
    pf.append_faces([[p[i] for i in f] for f in faces])
    pf.optimize()
    # The diagonal 4-6 of the split top is invisible in both triangles.
    for face in pf.faces():
        record = face[-1]
        names = ['vtx0', 'vtx1', 'vtx2', 'vtx3']
        indices = [record.dxf.get(n) for n in names if record.dxf.hasattr(n)]
        if len(indices) != 3:
            continue
        locations = [pf.vertices[i - 1].dxf.location for i in indices]
        for k in range(3):
            a, b = locations[k], locations[(k + 1) % 3]
            if {tuple(a), tuple(b)} == {p[4], p[6]}:
                record.dxf.set(names[k], -abs(indices[k]))
    mesh = msp.add_polymesh(size=(3, 4))
    for m in range(3):
        for n in range(4):
            a = n * math.pi / 2
            mesh.set_mesh_vertex((m, n), (30 + 5 * math.cos(a),
                                          5 * math.sin(a), 4 * m))
    mesh.close(m_close=False, n_close=True)
    save(doc, 'meshes.dxf')


def minsert():
    """A MINSERT of 3 columns and 2 rows, turned by 30 degrees."""
    doc = ezdxf.new('R2010')
    cell = doc.blocks.new('CELL')
    cell.add_line((0, 0), (2, 0))
    cell.add_line((2, 0), (2, 1))
    doc.modelspace().add_blockref(
        'CELL', (5, 5), dxfattribs={'rotation': 30, 'column_count': 3,
                                    'row_count': 2, 'column_spacing': 4,
                                    'row_spacing': 3, 'xscale': 1.5})
    save(doc, 'minsert.dxf')


def self_insert():
    """Block LOOP inserts itself; block OUTER inserts LOOP."""
    doc = ezdxf.new('R2010')
    loop = doc.blocks.new('LOOP')
    loop.add_line((0, 0), (1, 1))
    loop.add_blockref('LOOP', (1, 0))
    outer = doc.blocks.new('OUTER')
    outer.add_blockref('LOOP', (0, 0))
    msp = doc.modelspace()
    msp.add_blockref('OUTER', (10, 0))
    save(doc, 'self_insert.dxf')


def report():
    """Entities passed over for each reason, beside converted ones."""
    doc = ezdxf.new('R2010')
    doc.layers.add('FROZEN').freeze()
    doc.layers.add('OFF').off()
    msp = doc.modelspace()
    msp.add_line((0, 0), (1, 0))
    msp.add_line((1, 0), (0, 0))  # the same edge backwards
    msp.add_line((0, 0), (1, 0))  # and forwards
    msp.add_line((2, 2), (2, 2))  # no length
    msp.add_line((0, 0), (0, 5), dxfattribs={'layer': 'FROZEN'})
    msp.add_circle((0, 0), 1, dxfattribs={'layer': 'OFF'})
    msp.add_text('NOTE')
    msp.add_text('NOTE 2')
    msp.add_point((3, 3))
    msp.add_blockref('MISSING', (0, 0))
    doc.layouts.get('Layout1').add_line((0, 0), (9, 9))
    save(doc, 'report.dxf')


def geo():
    """A 10 m square of LINEs at geo-referenced coordinates (about 2.5e7),
    1 m above its ground, with 1 mm details."""
    doc = ezdxf.new('R2010')
    msp = doc.modelspace()
    x0, y0 = 25_000_000.0, 25_400_000.0
    corners = [(0, 0), (10_000, 0), (10_000, 10_000), (0, 10_000)]
    for i in range(4):
        (ax, ay), (bx, by) = corners[i], corners[(i + 1) % 4]
        msp.add_line((x0 + ax, y0 + ay, 1000), (x0 + bx, y0 + by, 1000))
    for k in range(5):
        msp.add_line((x0 + k, y0, 1000), (x0 + k, y0, 1001))
    msp.add_line((x0, y0, 1000), (x0, y0, 3000))
    save(doc, 'geo.dxf')


def doubling():
    """Block B0 holds one LINE; each block B1 .. B60 inserts the one below
    it twice, one unit apart: 2^60 LINEs if it were all expanded. Model
    space inserts B60, draws a LINE of its own, and inserts B60 again.
    Written as plain R12 text, in budget/, apart from the fixtures the
    ezdxf comparison walks (ezdxf would expand it all)."""
    groups = ['0', 'SECTION', '2', 'BLOCKS',
              '0', 'BLOCK', '8', '0', '2', 'B0', '70', '0',
              '10', '0.0', '20', '0.0', '30', '0.0',
              '0', 'LINE', '8', '0', '10', '0.0', '20', '0.0', '30', '0.0',
              '11', '0.0', '21', '1.0', '31', '0.0', '0', 'ENDBLK', '8', '0']
    for level in range(1, 61):
        groups += ['0', 'BLOCK', '8', '0', '2', f'B{level}', '70', '0',
                   '10', '0.0', '20', '0.0', '30', '0.0']
        for x in ('0.0', '1.0'):
            groups += ['0', 'INSERT', '8', '0', '2', f'B{level - 1}',
                       '10', x, '20', '0.0', '30', '0.0']
        groups += ['0', 'ENDBLK', '8', '0']
    groups += ['0', 'ENDSEC', '0', 'SECTION', '2', 'ENTITIES',
               '0', 'INSERT', '8', '0', '2', 'B60',
               '10', '0.0', '20', '0.0', '30', '0.0',
               '0', 'LINE', '8', '0', '10', '5.0', '20', '5.0', '30', '0.0',
               '11', '6.0', '21', '5.0', '31', '0.0',
               '0', 'INSERT', '8', '0', '2', 'B60',
               '10', '100.0', '20', '0.0', '30', '0.0',
               '0', 'ENDSEC', '0', 'EOF']
    # Codes right-aligned in three columns, as CAD programs write them.
    lines = [f'{g:>3}' if i % 2 == 0 else g for i, g in enumerate(groups)]
    (HERE / 'budget' / 'doubling.dxf').write_text('\n'.join(lines) + '\n')


if __name__ == '__main__':
    for make in (cube, binary, blocks, curves, meshes, minsert, self_insert, report,
                 geo, doubling):
        make()
