#!/usr/bin/python3
"""Cross-checks converted drawings against what ezdxf, an independent DXF reader, reads.

  ezdxf_crosscheck.py --tarnovex BIN --written [--work DIR] [-v]
  ezdxf_crosscheck.py --tarnovex BIN --library DIR [--all] [--work DIR] [-v]

--written: small drawings that this script writes with ezdxf, one per kind of geometry.
--library: a few real drawings of the Debian package librecad-data, unpacked under DIR (the
folder with library/ and patterns/; tools/fetch_library fetches it); with --all every drawing
under DIR, where a drawing that neither the converter nor ezdxf reads counts as "both refuse".

Each drawing is converted with -M and its ORV records are compared with ezdxf's flattened
geometry (orv_comparison.py). Exit status 0 when all agree, 1 when one does not, and 77 (a
skipped test) when ezdxf or the library is not there.
"""
import argparse
import collections
import concurrent.futures
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tools"))
sys.path.insert(0, HERE)
import orv_records  # noqa: E402

SKIP = 77
SEGMENTS = 24  # the converter's default segments of a full circle

# Real drawings, each with what it brings.
LIBRARY = [
    ("library/plan/architect/Complete-Lib-E.dxf", "15 block references: lines, arcs, ellipses, circles"),
    ("library/plan/architect/Bathroom-toilet-E.dxf", "lines, arcs, elliptic arcs"),
    ("library/plan/vegetation/v32.dxf", "closed polylines (LWPOLYLINE)"),
    ("library/elektro/transistor/vt31.dxf", "a block reference with lines and points, a circle"),
    ("library/plan/architect/Table-coffee-E.dxf", "a full ellipse"),
    ("library/elektro/power/pe4.dxf", "polylines, elliptic arcs; no extents"),
    ("library/elektro/dev/dev15.dxf", "lines, arcs, a polyline; no extents"),
    ("library/plan/vegetation/v23.dxf", "two circles and a HATCH of two edge paths"),
    ("library/elektro/power/pe20.dxf", "HATCH edge paths with circular and elliptic arcs"),
    ("library/kinetics/kin39.dxf", "SPLINE entities of degree 2"),
    ("library/plan/air_water/aw21.dxf", "cubic SPLINE entities"),
]


def block(doc, name, fill):
    fill(doc.blocks.new(name))


def symbol(b):
    b.add_line((0, 0), (40, 0))
    b.add_arc((40, 10), 10, -90, 90)
    b.add_circle((15, 12), 6)
    b.add_lwpolyline([(0, 0, 0), (0, 20, -0.6), (30, 20, 0)], format="xyb")


def written_line(doc, msp):
    msp.add_line((10, 20), (110, 70))
    msp.add_line((110, 70), (-30, 45))


def written_circle(doc, msp):
    msp.add_circle((50, 50), 40)
    msp.add_circle((130, 20), 7.5)


def written_arc(doc, msp):
    msp.add_arc((0, 0), 30, 20, 200)
    msp.add_arc((80, 10), 12, 300, 60)


def written_mirrored_arc(doc, msp):
    msp.add_arc((20, 5), 15, 10, 120, dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_line((0, 0), (40, 0))


def written_lwpolyline(doc, msp):
    msp.add_lwpolyline([(0, 0, 0), (100, 0, 0.5), (100, 60, -1), (0, 60, 0.2)], format="xyb",
                       close=True)
    msp.add_lwpolyline([(150, 0, 0), (170, 30, 1), (190, 30, 0)], format="xyb")


def written_polyline(doc, msp):
    msp.add_polyline2d([(0, 0, 0), (50, 0, -0.4), (50, 40, 0), (0, 40, 0.7)], format="xyb",
                       close=True)


def written_ellipse(doc, msp):
    msp.add_ellipse((20, 10), major_axis=(60, 25), ratio=0.4)
    msp.add_ellipse((150, 10), major_axis=(0, 30), ratio=0.5, start_param=0.3, end_param=5.0)


def written_solid(doc, msp):
    msp.add_solid([(0, 0), (100, 0), (0, 50), (100, 50)])
    msp.add_line((0, 60), (100, 60), dxfattribs={"thickness": 30})


def written_3dface(doc, msp):
    msp.add_3dface([(0, 0, 0), (80, 0, 10), (80, 50, 20), (0, 50, 5)])
    face = msp.add_3dface([(100, 0, 0), (160, 10, 0), (130, 60, 30), (130, 60, 30)])
    face.set_edge_visibility(1, False)


def written_insert(doc, msp):
    block(doc, "SYMBOL", symbol)
    msp.add_blockref("SYMBOL", (200, 100), dxfattribs={"rotation": 30, "xscale": 2, "yscale": 2})
    msp.add_blockref("SYMBOL", (0, 0), dxfattribs={"rotation": -75, "xscale": 1.5, "yscale": 0.5})
    msp.add_blockref("SYMBOL", (-120, 40), dxfattribs={"xscale": -1, "yscale": 1})


def written_nested_array(doc, msp):
    block(doc, "SYMBOL", symbol)
    block(doc, "PAIR", lambda b: (b.add_blockref("SYMBOL", (0, 0)),
                                  b.add_blockref("SYMBOL", (100, 0), dxfattribs={"rotation": 90})))
    ref = msp.add_blockref("PAIR", (10, 10), dxfattribs={"xscale": 0.5, "yscale": 0.5})
    ref.dxf.column_count = 3
    ref.dxf.row_count = 2
    ref.dxf.column_spacing = 90
    ref.dxf.row_spacing = 60


def written_rotated_arrays(doc, msp):
    block(doc, "SYMBOL", symbol)
    steps = {"column_count": 3, "row_count": 2, "column_spacing": 80, "row_spacing": 50}
    msp.add_blockref("SYMBOL", (10, 10), dxfattribs=dict(rotation=30, **steps))
    steps = {"column_count": 2, "row_count": 2, "column_spacing": 60, "row_spacing": 40}
    block(doc, "TURNED", lambda b: b.add_blockref("SYMBOL", (0, 0), dxfattribs=dict(
        rotation=-20, **steps)))
    block(doc, "STRAIGHT", lambda b: b.add_blockref("SYMBOL", (0, 0), dxfattribs=steps))
    msp.add_blockref("TURNED", (400, 0), dxfattribs={"rotation": 45, "xscale": 0.5, "yscale": 0.5})
    msp.add_blockref("STRAIGHT", (-100, 300), dxfattribs={"rotation": 10, "xscale": -1})


def written_mirrored_nesting(doc, msp):
    block(doc, "SYMBOL", symbol)
    block(doc, "TILTED", lambda b: b.add_blockref("SYMBOL", (10, 5), dxfattribs={
        "rotation": 25, "xscale": -1}))
    block(doc, "TILTED-ARRAY", lambda b: b.add_blockref("SYMBOL", (0, 0), dxfattribs={
        "rotation": -20, "column_count": 2, "row_count": 2, "column_spacing": 60,
        "row_spacing": 40}))
    msp.add_blockref("TILTED", (0, 0), dxfattribs={"xscale": -1})
    msp.add_blockref("TILTED", (200, 0), dxfattribs={"rotation": 30, "xscale": -2, "yscale": 2})
    msp.add_blockref("TILTED-ARRAY", (400, 0), dxfattribs={"yscale": -1, "rotation": 10})
    msp.add_blockref("TILTED", (0, 200), dxfattribs={"extrusion": (0, 0, -1)})


def written_hatch(doc, msp):
    h = msp.add_hatch(color=1)
    h.paths.add_polyline_path([(0, 0, 0), (100, 0, 0.5), (100, 60, -1), (0, 60, 0.2)],
                              is_closed=True)
    p = msp.add_hatch(color=2).paths.add_edge_path()
    p.add_line((200, 0), (300, 0))
    p.add_arc((300, 50), 50, -90, 90)
    p.add_ellipse((250, 100), major_axis=(50, 0), ratio=0.4, start_angle=0, end_angle=180)
    p.add_spline(control_points=[(200, 100), (170, 70), (230, 30), (200, 0)], degree=3)
    p = msp.add_hatch(color=3).paths.add_edge_path()
    p.add_line((400, 0), (500, 0))
    p.add_arc((500, 50), 50, 90, 270, ccw=False)
    p.add_line((500, 100), (400, 100))
    p.add_ellipse((400, 50), major_axis=(0, 50), ratio=0.5, start_angle=0, end_angle=180)
    p = msp.add_hatch(color=7).paths.add_edge_path()
    p.add_ellipse((700, 50), major_axis=(100, 0), ratio=0.3, start_angle=0, end_angle=180,
                  ccw=False)
    p.add_line((800, 50), (600, 50))
    # Partial elliptic arcs of turned axes both ways, closed by a line.
    for i, ccw in enumerate((True, False)):
        p = msp.add_hatch(color=i + 1).paths.add_edge_path()
        e = p.add_ellipse((700 + 150 * i, 250), major_axis=(60, 20 - 60 * i), ratio=0.4,
                          start_angle=30, end_angle=120, ccw=ccw)
        ends = (e.construction_tool().start_point, e.construction_tool().end_point)
        if not ccw:
            ends = ends[::-1]
        p.add_line((ends[1].x, ends[1].y), (ends[0].x, ends[0].y))
    p = msp.add_hatch(color=4).paths.add_edge_path()
    p.add_spline(fit_points=[(0, 200), (50, 260), (100, 200), (150, 250)])
    p.add_line((150, 250), (0, 200))
    h = msp.add_hatch(color=5, dxfattribs={"extrusion": (0, 0, -1), "elevation": (0, 0, 5)})
    h.paths.add_polyline_path([(200, 200, 0), (300, 200, 0.4), (300, 260, 0)], is_closed=True)
    h = msp.add_hatch(color=6)
    p = h.paths.add_edge_path()
    w = math.sqrt(0.5)
    p.add_spline(control_points=[(500, 200), (500, 300), (400, 300)], knot_values=[0, 0, 0, 1, 1, 1],
                 weights=[1, w, 1], degree=2)
    p.add_line((400, 300), (500, 200))
    h.paths.add_polyline_path([(450, 230, 0), (470, 230, 0), (460, 250, 0)], is_closed=True)


def written_spline(doc, msp):
    from ezdxf.math import closed_uniform_bspline
    msp.add_spline([(0, 400), (50, 450), (100, 380), (150, 430)])
    msp.add_open_spline([(200, 400), (250, 480), (300, 380), (350, 450), (400, 400)], degree=3)
    w = math.sqrt(0.5)
    msp.add_rational_spline([(500, 400), (500, 500), (400, 500)], weights=[1, w, 1], degree=2)
    closed = msp.add_spline()
    closed.apply_construction_tool(
        closed_uniform_bspline([(600, 400), (700, 400), (700, 500), (600, 500)], order=4))
    closed.closed = True


def extents(doc, low, high):
    doc.header["$EXTMIN"] = (low[0], low[1], 0)
    doc.header["$EXTMAX"] = (high[0], high[1], 0)


def written_far_from_origin(doc, msp):
    msp.add_circle((50000, 80000), 40)
    msp.add_line((49900, 79950), (50100, 80050))
    msp.add_arc((50080, 79990), 15, 0, 270)
    extents(doc, (49900, 79950), (50100, 80050))


def written_stale_extents(doc, msp):
    # At the scale of these extents the line would end far outside the ORV range.
    msp.add_line((0, 0), (900, 600))
    msp.add_circle((60, 30), 30)
    extents(doc, (0, 0), (100, 50))


def written_layer_names(doc, msp):
    doc.layers.add("Walls", color=1)
    doc.layers.add("Hidden").off()
    msp.add_line((0, 0), (100, 0), dxfattribs={"layer": "walls"})
    msp.add_circle((50, 30), 20, dxfattribs={"layer": "WALLS"})
    msp.add_circle((500, 500), 20, dxfattribs={"layer": "HIDDEN"})
    msp.add_line((0, 0), (400, 400), dxfattribs={"layer": "hidden"})


def written_colours(doc, msp):
    for name in ("DASHED", "Hidden", "DASHDOT", "DOT"):
        doc.linetypes.add(name, [0.6, 0.5, -0.1])
    doc.layers.add("Red", color=1, linetype="DASHED")
    doc.layers.add("Green", color=3)
    block(doc, "MARK", lambda b: (
        b.add_line((0, 0), (40, 0), dxfattribs={"color": 0, "linetype": "BYBLOCK"}),
        b.add_circle((20, 15), 10),
        b.add_arc((20, 15), 14, 0, 180, dxfattribs={"color": 5, "linetype": "hidden"}),
        b.add_line((0, 30), (40, 30), dxfattribs={"layer": "Green"})))
    msp.add_blockref("MARK", (0, 0), dxfattribs={"layer": "Red", "color": 4, "linetype": "DASHDOT"})
    msp.add_blockref("MARK", (60, 0), dxfattribs={"layer": "green"})
    msp.add_line((0, -10), (100, -10), dxfattribs={"color": 6, "linetype": "ByBlock"})
    msp.add_line((0, -20), (100, -20), dxfattribs={"layer": "RED"})


WRITTEN = [
    ("line", "two lines", written_line),
    ("circle", "two circles", written_circle),
    ("arc", "two arcs, one through 0 degrees", written_arc),
    ("mirrored-arc", "an arc with the extrusion (0, 0, -1)", written_mirrored_arc),
    ("lwpolyline", "LWPOLYLINE with bulges of both signs, closed and open", written_lwpolyline),
    ("polyline", "a closed POLYLINE with bulges", written_polyline),
    ("ellipse", "a full and a partial ELLIPSE", written_ellipse),
    ("solid", "a SOLID and a thick line", written_solid),
    ("3dface", "a 3DFACE in space and a triangle with an invisible edge", written_3dface),
    ("insert", "block references rotated, scaled unevenly and mirrored", written_insert),
    ("nested-array", "an array of a block of two block references", written_nested_array),
    ("rotated-arrays", "a rotated array; arrays in rotated, scaled and mirrored block references",
     written_rotated_arrays),
    ("mirrored-nesting", "rotated block references and arrays inside mirroring ones",
     written_mirrored_nesting),
    ("hatch", "HATCH polyline paths with bulges, edge paths of every edge kind, mirrored",
     written_hatch),
    ("spline", "SPLINE through fit points, open, rational and closed", written_spline),
    ("far-from-origin", "a part drawn at (50000, 80000), with its extents",
     written_far_from_origin),
    ("stale-extents", "header extents smaller than the geometry", written_stale_extents),
    ("colours", "colours and line types BYBLOCK, BYLAYER and of layer 0 inside block references",
     written_colours),
    ("layer-names", "layer names in other letter cases, a layer that is off",
     written_layer_names),
]


def convert(tarnovex, dxf, orv):
    proc = subprocess.run([tarnovex, dxf, orv, "-M"], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=120)
    if proc.returncode != 0:
        return "status %d: %s" % (proc.returncode, proc.stderr.decode(errors="replace").strip())
    return None


def check(tarnovex, dxf, orv):
    """(verdict, lines): "agree", "differ", or "both refuse" when neither the converter nor
    ezdxf reads the drawing; lines tell the figures and what differs."""
    import ezdxf
    import ezdxf_geometry
    import orv_comparison
    fault = convert(tarnovex, dxf, orv)
    if fault:
        try:
            ezdxf.readfile(dxf)
        except ezdxf.DXFError as error:
            return "both refuse", [fault, "ezdxf: %s" % error]
        return "differ", [fault]
    comparison = orv_comparison.Comparison(ezdxf_geometry.read_pieces(dxf, SEGMENTS),
                                           orv_records.read_orv(orv))
    return ("differ" if comparison.failures else "agree",
            [comparison.summary()] + comparison.failures)


def check_case(case):
    tarnovex, work, name, what, dxf = case
    orv = os.path.join(work, name.replace("/", "_") + ".orv")
    return (name, what) + check(tarnovex, dxf, orv)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--tarnovex", required=True)
    which = p.add_mutually_exclusive_group(required=True)
    which.add_argument("--written", action="store_true")
    which.add_argument("--library")
    p.add_argument("--work", help="folder for the drawings and ORV files (default: a new one)")
    p.add_argument("--all", action="store_true", help="with --library: every drawing under it")
    p.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    p.add_argument("-v", "--verbose", action="store_true", help="the figures of every drawing")
    a = p.parse_args()
    try:
        import ezdxf
    except ImportError:
        print("ezdxf is not installed for %s (Debian: python3-ezdxf)" % sys.executable)
        return SKIP
    if a.library is not None and not os.path.isdir(os.path.join(a.library, "library")):
        print("no library of drawings under %s (tools/fetch_library fetches it)" % a.library)
        return SKIP
    work = a.work or tempfile.mkdtemp(prefix="tarnovex-ezdxf-")
    os.makedirs(work, exist_ok=True)

    cases = []
    if a.written:
        for name, what, build in WRITTEN:
            doc = ezdxf.new("R2010")
            build(doc, doc.modelspace())
            dxf = os.path.join(work, name + ".dxf")
            doc.saveas(dxf)
            cases.append((name, what, dxf))
    elif a.all:
        for parent, _dirs, files in sorted(os.walk(a.library)):
            for f in sorted(files):
                if f.lower().endswith(".dxf"):
                    dxf = os.path.join(parent, f)
                    cases.append((os.path.relpath(dxf, a.library), "", dxf))
    else:
        cases = [(rel, what, os.path.join(a.library, rel)) for rel, what in LIBRARY]

    jobs = [(a.tarnovex, work, name, what, dxf) for name, what, dxf in cases]
    with concurrent.futures.ProcessPoolExecutor(a.jobs) as pool:
        results = list(pool.map(check_case, jobs, chunksize=4))
    verdicts = collections.Counter()
    for name, what, verdict, lines in results:
        verdicts[verdict] += 1
        if a.all and verdict == "agree" and not a.verbose:
            continue
        print("%-11s %s%s" % (verdict, name, " (%s)" % what if what else ""))
        for line in lines[:12] if (verdict != "agree" or a.verbose) else []:
            print("    " + line)
    print("%d drawings: %s" % (len(cases), ", ".join("%d %s" % (n, v) for v, n in sorted(verdicts.items()))))
    return 1 if verdicts["differ"] else 0

if __name__ == "__main__":
    sys.exit(main())
