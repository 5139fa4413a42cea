#!/usr/bin/python3
"""Checks the geometry in space that -M draws against what ezdxf reads, in three dimensions.

  ezdxf_spatial_check.py --tarnovex BIN [--work DIR] [-v]

Writes small drawings with ezdxf (3DFACE, sloped lines, 3D polylines, polygon and polyface
meshes, MESH, entities in tilted planes, splines through space, block references in space),
each with the extents
(0, 0)-(1000, 1000) (the converter's unit factor is then 2.5); converts them with -M and
compares the ORV chain and face edges, with their heights, with ezdxf's edges in world
coordinates (block references expanded, curves flattened): every ORV vertex lies within
`near` (1.5 units of rounding plus a curve's chord error) of an ezdxf edge, every point of
every ezdxf edge within that of an ORV edge. Exit status 0 when all agree, 1 when one does
not, 77 (a skipped test) when ezdxf is not installed.
"""
import argparse
import gzip
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tools"))
sys.path.insert(0, HERE)
import orv_records  # noqa: E402
import spatial_comparison  # noqa: E402

SKIP = 77
AREA_FACTORS = [0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1.0]
SEGMENTS = 24
NEAR = 1.5


def sagitta(radius):
    return abs(radius) * (1.0 - math.cos(math.pi / SEGMENTS))


def faces_and_lines(doc, msp):
    msp.add_3dface([(0, 0, 0), (80, 0, 10), (80, 50, 20), (0, 50, 5)])
    face = msp.add_3dface([(100, 0, 0), (160, 10, 0), (130, 60, 30), (130, 60, 30)])
    face.set_edge_visibility(1, False)
    face = msp.add_3dface([(200, 0, 0), (260, 0, 40), (260, 60, 40), (200, 60, 0)])
    face.set_edge_visibility(0, False)
    face.set_edge_visibility(2, False)
    msp.add_line((0, 100, 0), (50, 150, 90))
    msp.add_line((50, 150, 90), (120, 100, 10))
    msp.add_line((200, 100, 0), (300, 120, 60), dxfattribs={"thickness": 20})
    msp.add_circle((400, 400, 50), 30)
    msp.add_solid([(500, 400, 25), (560, 400, 25), (500, 450, 25)], dxfattribs={"thickness": 12})


def polylines(doc, msp):
    msp.add_polyline3d([(0, 0, 0), (100, 0, 20), (100, 80, 60), (0, 80, 90)], close=True)
    msp.add_polyline3d([(200, 0, 0), (260, 40, 30), (320, 0, 0)])
    mesh = msp.add_polymesh(size=(4, 3), dxfattribs={"flags": 16 | 1})
    for m in range(4):
        for n in range(3):
            mesh.set_mesh_vertex((m, n), (400 + 40 * n, 30 * m, 10 * m + 5 * n))
    open_mesh = msp.add_polymesh(size=(3, 4))
    for m in range(3):
        for n in range(4):
            open_mesh.set_mesh_vertex((m, n), (600 + 30 * n, 30 * m, 15 * ((m + n) % 2)))


def polyfaces(doc, msp):
    pf = msp.add_polyface()
    cube = [(0, 0, 0), (100, 0, 0), (100, 100, 0), (0, 100, 0),
            (0, 0, 100), (100, 0, 100), (100, 100, 100), (0, 100, 100)]
    for f in [(0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]:
        pf.append_face([cube[i] for i in f])
    pf.optimize()
    tri = msp.add_polyface()
    tri.append_faces([[(300, 0, 0), (400, 0, 50), (350, 80, 20)],
                      [(400, 0, 50), (450, 80, 0), (350, 80, 20)]])
    tri.optimize()


def meshes(doc, msp):
    mesh = msp.add_mesh()
    with mesh.edit_data() as data:
        data.vertices = [(0, 0, 0), (100, 0, 0), (100, 100, 30), (0, 100, 30),
                         (50, 50, 120), (200, 0, 0), (200, 100, 30)]
        data.faces = [(0, 1, 4), (1, 2, 4), (2, 3, 4), (3, 0, 4), (1, 5, 6, 2)]


def tilted(doc, msp):
    msp.add_circle((50, 60, 10), 40, dxfattribs={"extrusion": (1, 0, 0)})
    msp.add_circle((200, 200, 0), 50, dxfattribs={"extrusion": (0, 1, 1)})
    msp.add_arc((300, 100, 20), 60, 30, 200, dxfattribs={"extrusion": (0.3, -0.4, 0.8)})
    msp.add_circle((500, 300, 0), 30, dxfattribs={"extrusion": (1, 1, 0.2), "thickness": 40})
    msp.add_ellipse((600, 600, 50), major_axis=(80, 0, 60), ratio=0.5,
                    dxfattribs={"extrusion": (-0.6, 0, 0.8)})
    msp.add_lwpolyline([(0, 0), (100, 0), (100, 50)], dxfattribs={"extrusion": (0, -1, 0),
                                                               "elevation": 300})
    msp.add_solid([(700, 0), (800, 0), (700, 60)], dxfattribs={"extrusion": (0, 0.6, 0.8)})


def blocks(doc, msp):
    b = doc.blocks.new("TENT")
    b.add_3dface([(0, 0, 0), (40, 0, 0), (20, 0, 30), (20, 0, 30)])
    b.add_line((0, 0, 0), (0, 60, 0))
    b.add_line((20, 0, 30), (20, 60, 30))
    b.add_polyline3d([(40, 0, 0), (40, 60, 0), (20, 60, 30), (0, 60, 0)])
    msp.add_blockref("TENT", (100, 100, 20), dxfattribs={"xscale": 2, "yscale": 1.5, "zscale": 3})
    msp.add_blockref("TENT", (400, 100, 0), dxfattribs={"rotation": 30, "zscale": 0.5})
    outer = doc.blocks.new("CAMP")
    outer.add_blockref("TENT", (0, 0, 10), dxfattribs={"zscale": 2})
    outer.add_blockref("TENT", (60, 0, 0), dxfattribs={"rotation": 90})
    ref = msp.add_blockref("CAMP", (100, 400, 5), dxfattribs={"zscale": 1.5})
    ref.dxf.column_count = 3
    ref.dxf.column_spacing = 150


def tilted_blocks(doc, msp):
    b = doc.blocks.new("PANEL", base_point=(5, 0, 0))
    b.add_line((0, 0), (40, 0))
    b.add_circle((20, 15), 10)
    b.add_3dface([(0, 0, 0), (40, 0, 0), (40, 30, 5), (0, 30, 5)])
    b.add_lwpolyline([(0, 0), (0, 30), (40, 30)], dxfattribs={"thickness": 6})
    msp.add_blockref("PANEL", (100, 100, 10), dxfattribs={"extrusion": (1, 0, 0), "rotation": 30})
    msp.add_blockref("PANEL", (300, 200, 0), dxfattribs={"extrusion": (0.3, -0.5, 0.8),
                                                        "xscale": 2, "zscale": 3})
    rack = doc.blocks.new("RACK")
    rack.add_blockref("PANEL", (0, 0, 0))
    rack.add_blockref("PANEL", (60, 0, 20), dxfattribs={"extrusion": (0, -1, 0), "rotation": 45})
    ref = msp.add_blockref("RACK", (500, 500, 30), dxfattribs={"extrusion": (0, 1, 1)})
    ref.dxf.column_count = 2
    ref.dxf.column_spacing = 150


def tilted_curves(doc, msp):
    msp.add_spline(fit_points=[(0, 0, 0), (100, 50, 80), (200, 0, 40), (300, 80, 120)])
    msp.add_open_spline([(400, 0, 0), (450, 100, 100), (550, 100, 0), (600, 0, 150)], degree=3)
    closed = msp.add_open_spline([(700, 0, 0), (800, 0, 60), (800, 100, 0), (700, 100, 60)],
                                 degree=2)
    closed.closed = True
    hatch = msp.add_hatch(dxfattribs={"extrusion": (0, 1, 1), "elevation": (0, 0, 50)})
    hatch.paths.add_polyline_path([(0, 300, 0), (120, 300, 0.5), (120, 400, 0), (0, 400, 0)],
                                  is_closed=True)
    edges = hatch.paths.add_edge_path()
    edges.add_line((200, 300), (300, 300))
    edges.add_arc((300, 350), 50, -90, 90)
    edges.add_line((300, 400), (200, 300))
    arch = hatch.paths.add_edge_path()
    arch.add_spline(control_points=[(400, 300), (450, 420), (500, 300)], knot_values=[0, 0, 0, 1, 1, 1],
                    degree=2)
    arch.add_line((500, 300), (400, 300))
    hatch = msp.add_hatch(dxfattribs={"extrusion": (0.6, 0, -0.8), "elevation": (0, 0, -30)})
    hatch.paths.add_polyline_path([(400, 300), (500, 300), (450, 380)], is_closed=True)
    msp.add_point((700, 300, 20), dxfattribs={"thickness": 60, "extrusion": (1, 0, 1)})
    msp.add_point((750, 350, 0), dxfattribs={"thickness": 40, "extrusion": (0, -0.6, 0.8)})
    sign = doc.blocks.new("SIGN")
    board = sign.add_hatch()
    board.paths.add_polyline_path([(0, 0), (60, 0), (60, 30), (0, 30)], is_closed=True)
    sign.add_open_spline([(0, 0, 0), (20, 40, 30), (40, 40, -20), (60, 0, 10)], degree=3)
    side = sign.add_hatch(dxfattribs={"extrusion": (1, 0, 0), "elevation": (0, 0, 60)})
    side.paths.add_polyline_path([(0, 0, 0), (30, 0, 0.4), (30, 20, 0), (0, 20, 0)], is_closed=True)
    sign.add_point((30, 15, 5), dxfattribs={"thickness": 25, "extrusion": (0, 0.6, 0.8)})
    msp.add_blockref("SIGN", (200, 600, 20), dxfattribs={"extrusion": (0.3, -0.5, 0.8),
                                                       "rotation": 20, "xscale": 2, "yscale": 2,
                                                       "zscale": 2})


def staircase(doc, msp):
    for step in range(6):
        x, z = 40.0 * step, 30.0 * step
        msp.add_3dface([(x, 0, z), (x, 0, z + 30), (x, 200, z + 30), (x, 200, z)])
        msp.add_3dface([(x, 0, z + 30), (x + 40, 0, z + 30), (x + 40, 200, z + 30), (x, 200, z + 30)])
    msp.add_polyline3d([(0, 210, 90), (240, 210, 270)])
    # A pipe: a circle on a plane tilted by 45 degrees, its thickness along the axis.
    msp.add_circle((300, 100, 0), 25, dxfattribs={"extrusion": (1, 0, 1), "thickness": 300})
    pf = msp.add_polyface()
    box = [(600, 0, 0), (700, 0, 0), (700, 80, 0), (600, 80, 0),
           (600, 0, 60), (700, 0, 60), (700, 80, 60), (600, 80, 60)]
    for f in [(0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]:
        pf.append_face([box[i] for i in f])
    pf.optimize()
    # The top split into two triangles, the diagonal hidden in both.
    roof = msp.add_polyface()
    roof.append_faces([[(600, 100, 60), (700, 100, 60), (700, 180, 90)],
                       [(600, 100, 60), (700, 180, 90), (600, 180, 90)]])
    roof.optimize()
    for face in roof.faces():
        record = face[-1]
        if record.dxf.vtx0 == 1 and record.dxf.vtx1 == 2:
            record.dxf.vtx2 = -record.dxf.vtx2
        else:
            record.dxf.vtx0 = -record.dxf.vtx0
    mesh = msp.add_mesh()
    with mesh.edit_data() as data:
        data.vertices = [(800, 0, 0), (900, 0, 0), (900, 100, 0), (800, 100, 0), (850, 50, 80)]
        data.faces = [(0, 1, 4), (1, 2, 4), (2, 3, 4), (3, 0, 4), (3, 2, 1, 0)]
    chair = doc.blocks.new("CHAIR", base_point=(20, 20, 0))
    chair.add_3dface([(0, 0, 45), (40, 0, 45), (40, 40, 45), (0, 40, 45)])
    chair.add_3dface([(0, 40, 45), (40, 40, 45), (40, 40, 90), (0, 40, 90)])
    for x, y in ((0, 0), (40, 0), (40, 40), (0, 40)):
        chair.add_line((x, y, 0), (x, y, 45))
    msp.add_blockref("CHAIR", (400, 500, 150), dxfattribs={"rotation": 45, "zscale": 1.5})
    msp.add_blockref("CHAIR", (600, 500, 0), dxfattribs={"rotation": 120, "xscale": -1})
    msp.add_blockref("CHAIR", (800, 500, 50), dxfattribs={"extrusion": (0, -1, 1), "rotation": 30})


WRITTEN = [
    ("faces-and-lines", "3DFACEs with invisible edges, sloped lines, a band, a circle and a "
     "SOLID at the z of their points", faces_and_lines),
    ("polylines", "3D polylines, polygon meshes closed and open", polylines),
    ("polyfaces", "polyface meshes: a cube and two triangles", polyfaces),
    ("mesh", "a MESH of triangles and a quadrilateral", meshes),
    ("tilted", "circles, an arc, an ellipse, an LWPOLYLINE, a SOLID in tilted planes", tilted),
    ("blocks", "block references in space: z scales, insertion z, nested, an array", blocks),
    ("tilted-blocks", "block references on tilted planes, rotated, scaled, nested, an array",
     tilted_blocks),
    ("tilted-curves", "splines through space, hatches and thick points on tilted planes, and "
     "both in a block on one", tilted_curves),
    ("staircase", "a staircase of 3DFACEs, a pipe of a tilted circle with a thickness, a "
     "polyface box and roof with hidden diagonals, a MESH, a block inserted rotated, mirrored, "
     "in z and on a tilted plane", staircase),
]


def curve_chord(points):
    """A curve's edges turn like a circle's of SEGMENTS edges: they stray from it by at most
    the sagitta of a circle as large as the curve (the diagonal of its box in space)."""
    if not points:
        return 0.0
    return sagitta(math.dist([min(p[i] for p in points) for i in range(3)],
                             [max(p[i] for p in points) for i in range(3)]))


# Real drawings in space from Debian packages (tools/fetch_drawings_3d unpacks them), each with
# what it brings.
REAL = [
    ("usr/share/doc/wx3.2-examples/examples/samples/opengl/penguin/penguin.dxf.gz",
     "616 3DFACEs, stale extents"),
    ("usr/share/dx/samples/util/dxf/x29.dxf", "an aircraft of 1,021 3DFACEs"),
    ("usr/share/dx/samples/util/dxf/balloon.dxf", "two polygon meshes and a 2D polyline"),
    ("usr/share/games/acm/objects/aircraft/f117.dxf", "76 3DFACEs, no extents"),
    ("usr/share/assimp/models/DXF/PinkEggFromLW.dxf", "288 3DFACEs, no LAYER table"),
    ("usr/share/assimp/models/DXF/issue_2229.dxf", "four polyface meshes (R2000)"),
    ("usr/share/assimp/models/DXF/wuson.dxf", "a polyface mesh in a block, on a layer the table lacks"),
    ("usr/share/assimp/models/DXF/lineTest.dxf", "two 3DFACEs and a LINE in space"),
]


def flattened(entity):
    """(points, chord) pieces in world coordinates of one entity ezdxf reads."""
    kind = entity.dxftype()
    if kind == "LINE":
        a, b = entity.dxf.start, entity.dxf.end
        out = [([a, b], 0.0)]
        t = entity.dxf.get("thickness", 0.0)
        if t:
            n = entity.dxf.extrusion.normalize() * t
            out += [([b, b + n, a + n, a], 0.0)]
        return out
    if kind == "3DFACE":
        c = [entity.dxf.get("vtx%d" % i) for i in range(4)]
        return [([c[i], c[(i + 1) % 4]], 0.0) for i in range(4) if not entity.is_invisible_edge(i)]
    if kind in ("CIRCLE", "ARC"):
        points = list(entity.flattening(0.01))
        out = [(points, sagitta(entity.dxf.radius))]
        t = entity.dxf.get("thickness", 0.0)
        if t:
            n = entity.dxf.extrusion.normalize() * t
            out.append(([p + n for p in points], sagitta(entity.dxf.radius)))
        return out
    if kind == "ELLIPSE":
        return [(list(entity.flattening(0.01)), sagitta(entity.dxf.major_axis.magnitude))]
    if kind in ("LWPOLYLINE", "POLYLINE", "SOLID"):
        from ezdxf import path as ezpath
        points = list(ezpath.make_path(entity).flattening(0.01))
        if kind == "SOLID":
            points.append(points[0])
        out = [(points, 0.0)]
        t = entity.dxf.get("thickness", 0.0)
        if t:
            n = entity.dxf.extrusion.normalize() * t
            out.append(([p + n for p in points], 0.0))
            out.extend(([p, p + n], 0.0) for p in points)
        return out
    if kind == "SPLINE":
        points = list(entity.flattening(0.01))
        if entity.closed and points and points[0] != points[-1]:
            points.append(points[0])
        return [(points, curve_chord(points))]
    if kind == "HATCH":
        import ezdxf_geometry
        from ezdxf.math import Vec3
        out = []
        for path in entity.paths:
            points = [Vec3(p) for p in ezdxf_geometry.boundary_points(entity, path, 0.01)]
            if points and points[0] != points[-1]:
                points.append(points[0])
            out.append((points, curve_chord(points)))
        return out
    if kind == "POINT":
        # The marker, a square of one ORV unit at the point (two in an instance scaled by 2),
        # swept along the extrusion.
        p = entity.dxf.location
        n = entity.dxf.extrusion.normalize() * entity.dxf.get("thickness", 0.0)
        return [([p, p + n], 3.0 / unit_factor(entity.doc))]
    if kind == "MESH":
        from ezdxf.render import MeshBuilder
        m = MeshBuilder.from_mesh(entity)
        out = []
        for face in m.faces:
            for i in range(len(face)):
                out.append(([m.vertices[face[i]], m.vertices[face[(i + 1) % len(face)]]], 0.0))
        return out
    return []


def polyface_pieces(polyline):
    """The visible edges of a polyface mesh's face records: an edge runs from each corner to the
    next, hidden when the corner's position number is negative. (ezdxf's own 3DFACEs of a
    triangle record repeat its third corner and hide the edge from the repeated one, so that
    the third edge, hidden in the record, would show.)"""
    positions = [v.dxf.location for v in polyline.vertices if v.is_poly_face_mesh_vertex]
    for face in polyline.vertices:
        if not face.is_face_record:
            continue
        numbers = [face.dxf.get(name, 0) for name in ("vtx0", "vtx1", "vtx2", "vtx3")]
        numbers = [n for n in numbers if n]
        if not all(abs(n) <= len(positions) for n in numbers):
            continue
        for i, n in enumerate(numbers):
            if n > 0:
                following = numbers[(i + 1) % len(numbers)]
                yield [positions[n - 1], positions[abs(following) - 1]], 0.0


def world_pieces(entities):
    for e in entities:
        kind = e.dxftype()
        if kind == "INSERT":
            yield from world_pieces(e.multi_insert() if e.mcount > 1 else e.virtual_entities())
        elif kind == "POLYLINE" and e.is_poly_face_mesh:
            yield from polyface_pieces(e)
        elif kind == "POLYLINE" and e.is_2d_polyline:
            yield from flattened(e)
        elif kind == "POLYLINE":
            yield from world_pieces(e.virtual_entities())
        else:
            yield from flattened(e)


def unit_factor(doc):
    """The converter's unit factor for the drawing's header extents (automatic area, no zoom)."""
    m = max(abs(v) for name in ("$EXTMIN", "$EXTMAX") for v in list(doc.header[name])[:2])
    if m < 2500.0:
        return 2500.0 / m
    if m > 500000.0:
        return 2500.0 / m
    code = 7
    while code > 0 and not m < 2500.0 / AREA_FACTORS[code]:
        code -= 1
    return AREA_FACTORS[code]


def converted(tarnovex, dxf, orv):
    """None, or what went wrong converting the drawing with -M."""
    proc = subprocess.run([tarnovex, dxf, orv, "-M"], capture_output=True, timeout=120)
    if proc.returncode != 0:
        return "status %d: %s" % (proc.returncode, proc.stderr.decode().strip())
    return None


def report(name, what, pieces, segments, scale, shift):
    """Prints the verdict of one drawing; True when it agrees."""
    failures, worst_vertex, worst_cover = spatial_comparison.compare(pieces, segments, scale,
                                                                      shift, NEAR)
    verdict = "differ" if failures else "agree"
    print("%s: %s (%s): unit factor %.4g, %d edges, farthest vertex %.2f, farthest "
          "uncovered point %.2f" % (name, verdict, what, scale, len(segments), worst_vertex,
                                    worst_cover))
    for f in failures:
        print("  " + f)
    return not failures


def check_written(ezdxf, tarnovex, work):
    status = 0
    for name, what, build in WRITTEN:
        doc = ezdxf.new("R2010")
        build(doc, doc.modelspace())
        # ezdxf writes the model space's extents into the header.
        doc.modelspace().dxf.extmin = (0, 0, 0)
        doc.modelspace().dxf.extmax = (1000, 1000, 0)
        dxf = os.path.join(work, name + ".dxf")
        orv = os.path.join(work, name + ".orv")
        doc.saveas(dxf)
        fault = converted(tarnovex, dxf, orv)
        if fault:
            print("%s: %s" % (name, fault))
            status = 1
            continue
        written = ezdxf.readfile(dxf)
        pieces = list(world_pieces(written.modelspace()))
        segments = spatial_comparison.orv_segments(orv_records.read_orv(orv))
        if not report(name, what, pieces, segments, unit_factor(written), (0.0, 0.0)):
            status = 1
    return status


def check_real(ezdxf, tarnovex, root, work):
    """The real drawings under root; the map from drawing to ORV units is fitted, since their
    extents are missing, stale or far from the origin."""
    status = 0
    for path, what in REAL:
        name = os.path.basename(path).split(".")[0]
        dxf = os.path.join(root, path)
        if path.endswith(".gz"):
            dxf = os.path.join(work, name + ".dxf")
            with gzip.open(os.path.join(root, path), "rb") as packed, open(dxf, "wb") as out:
                out.write(packed.read())
        orv = os.path.join(work, name + ".orv")
        fault = converted(tarnovex, dxf, orv)
        if fault:
            print("%s: %s" % (path, fault))
            status = 1
            continue
        pieces = list(world_pieces(ezdxf.readfile(dxf).modelspace()))
        segments = spatial_comparison.orv_segments(orv_records.read_orv(orv))
        scale, shift = spatial_comparison.fit(pieces, segments)
        if not segments:
            print("%s: no ORV edge (%s)" % (path, what))
            status = 1
        elif not report(path, what, pieces, segments, scale, shift):
            status = 1
    return status


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--tarnovex", required=True)
    p.add_argument("--real", metavar="DIR", help="check the real drawings unpacked under DIR")
    p.add_argument("--work")
    a = p.parse_args()
    try:
        import ezdxf
    except ImportError:
        print("ezdxf is not installed for %s (Debian: python3-ezdxf)" % sys.executable)
        return SKIP
    work = a.work or tempfile.mkdtemp(prefix="tarnovex-ezdxf-3d-")
    os.makedirs(work, exist_ok=True)
    if not a.real:
        return check_written(ezdxf, a.tarnovex, work)
    missing = [path for path, _ in REAL if not os.path.isfile(os.path.join(a.real, path))]
    if missing:
        print("the real drawings are not under %s (tools/fetch_drawings_3d fetches them): %s" %
              (a.real, ", ".join(missing)))
        return SKIP
    return check_real(ezdxf, a.tarnovex, a.real, work)


if __name__ == "__main__":
    sys.exit(main())
