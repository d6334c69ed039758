"""The straight edges of a drawing's model space as ezdxf sees them: its
virtual entities (polylines, meshes, block references, MINSERT arrays)
and its curves flattened at the chord count of dxf2wire --all-entities;
and the comparison of such a set with a model file of dxf2wire.
Needs Debian's python3-ezdxf."""
import math
import struct
from pathlib import Path

import ezdxf

FLOAT = struct.Struct('<f')


def to_float(v):
    return FLOAT.unpack(FLOAT.pack(v))[0] + 0.0  # -0 as 0


def chords(span_radians, per_quarter):
    n = math.ceil(abs(span_radians) / (math.pi / 2) * per_quarter - 1e-9)
    return max(1, n)


class EdgeCollector:
    def __init__(self, doc, per_quarter=5, placement=None):
        self.doc = doc
        self.per_quarter = per_quarter
        self.placement = placement or (lambda p: p)
        self.edges = []
        hidden = set()
        for layer in doc.layers:
            if layer.is_frozen() or layer.is_off():
                hidden.add(layer.dxf.name.upper())
        self.hidden = hidden

    def add(self, a, b):
        self.edges.append((self.placement(tuple(a)),
                           self.placement(tuple(b))))

    def path(self, points, closed=False):
        points = list(points)
        for a, b in zip(points, points[1:]):
            self.add(a, b)
        if closed and len(points) > 1:
            self.add(points[-1], points[0])

    def entity(self, e, in_block, stack):
        layer = e.dxf.get('layer', '0')
        if not (in_block and layer == '0') and layer.upper() in self.hidden:
            return
        kind = e.dxftype()
        if kind == 'LINE':
            self.add(e.dxf.start, e.dxf.end)
        elif kind == '3DFACE':
            v = [e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2,
                 e.dxf.get('vtx3', e.dxf.vtx2)]
            for i in range(4):
                if not e.is_invisible_edge(i):
                    self.add(v[i], v[(i + 1) % 4])
        elif kind in ('SOLID', 'TRACE'):
            ocs = e.ocs()
            v = [e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2,
                 e.dxf.get('vtx3', e.dxf.vtx2)]
            v = [ocs.to_wcs(p) for p in (v[0], v[1], v[3], v[2])]
            self.path(v, closed=True)
        elif kind == 'CIRCLE':
            n = chords(2 * math.pi, self.per_quarter)
            angles = [360 * k / n for k in range(n + 1)]
            self.path(e.vertices(angles))
        elif kind == 'ARC':
            start, end = e.dxf.start_angle, e.dxf.end_angle
            if start == end:
                return
            span = (end - start) % 360 or 360
            n = chords(math.radians(span), self.per_quarter)
            self.path(e.vertices(start + span * k / n for k in range(n + 1)))
        elif kind == 'ELLIPSE':
            tool = e.construction_tool()
            span = tool.param_span
            n = chords(span, self.per_quarter)
            params = [tool.start_param + span * k / n for k in range(n + 1)]
            self.path(tool.vertices(params))
        elif kind == 'POLYLINE' and e.is_poly_face_mesh:
            # ezdxf's own faces of the mesh; its virtual 3DFACEs of
            # triangles put the hidden closing edge on the zero-length third
            # edge, so the edges are taken from the vertex numbers here: a
            # negative number hides the edge that starts at that vertex.
            points = [v.dxf.location for v in e.vertices if v.is_poly_face_mesh_vertex]
            for face in e.faces():
                record = face[-1]
                numbers = [record.dxf.get(n) for n in ('vtx0', 'vtx1', 'vtx2', 'vtx3')]
                numbers = [n for n in numbers if n]
                for i, k in enumerate(numbers):
                    if k > 0:
                        nxt = abs(numbers[(i + 1) % len(numbers)])
                        self.add(points[k - 1], points[nxt - 1])
        elif kind in ('LWPOLYLINE', 'POLYLINE'):
            for sub in e.virtual_entities():
                self.entity(sub, True, stack)
        elif kind == 'INSERT':
            name = e.dxf.name.upper()
            if name in stack or e.dxf.name not in self.doc.blocks:
                return
            inserts = e.multi_insert() if e.mcount > 1 else [e]
            for one in inserts:
                for sub in one.virtual_entities():
                    self.entity(sub, True, stack | {name})

    def model_space(self):
        for e in self.doc.modelspace():
            self.entity(e, False, frozenset())
        return self


def canonical(edges):
    """Edges as float end points, the smaller first, each once, none of
    zero length."""
    out = set()
    for a, b in edges:
        a = tuple(to_float(v) for v in a)
        b = tuple(to_float(v) for v in b)
        if a == b:
            continue
        out.add((a, b) if a <= b else (b, a))
    return out


def read_model(path):
    """The segments of a model file written by dxf2wire."""
    lines = Path(path).read_bytes().decode('ascii').split('\r\n')
    count = int(float(lines[0].split()[3]))
    edges = []
    for line in lines[1:1 + count]:
        v = [float(x) for x in line.split()]
        edges.append(((v[0], v[1], v[2]), (v[3], v[4], v[5])))
    return edges


def compare(reference, model, tolerance=1e-5):
    """(matched, only in reference, only in model): edges that agree to
    tolerance (relative to the coordinate, at least absolute)."""
    ref = canonical(reference)
    got = canonical(model)
    exact = ref & got
    left_ref = sorted(ref - exact)
    left_got = sorted(got - exact)

    def close(e, f):
        for p, q in ((e, f), (e, (f[1], f[0]))):
            if all(abs(x - y) <= tolerance * max(1.0, abs(x))
                   for u, v in zip(p, q) for x, y in zip(u, v)):
                return True
        return False

    # The rest, matched by near-equality (different but equally good
    # roundings of the same point); buckets by the rounded first coordinate.
    buckets = {}
    for i, f in enumerate(left_got):
        for x in (f[0][0], f[1][0]):
            buckets.setdefault(round(x, 2), set()).add(i)
    used = set()
    unmatched = []
    for e in left_ref:
        found = None
        for key in {round(e[0][0], 2) + d for d in (-0.01, 0, 0.01)}:
            for i in buckets.get(round(key, 2), ()):
                if i not in used and close(e, left_got[i]):
                    found = i
                    break
            if found is not None:
                break
        if found is None:
            unmatched.append(e)
        else:
            used.add(found)
    only_model = [f for i, f in enumerate(left_got) if i not in used]
    return len(ref) - len(unmatched), unmatched, only_model
