"""What ezdxf reads from a drawing, as the converter should draw it: flattened pieces.

A piece is a polyline of (x, y) points in drawing units (world coordinates, block references
expanded) with `chord`, how far the converter's own tessellation of it may stray from the true
curve at -C n segments of a full circle, and `halo`, how far the converter draws beside the
polyline on purpose (half the width of a wide polyline). A POINT is a piece of one point whose
halo is its marker's reach (markers are sized in ORV units). `colour` is the colour code its
records should carry, BYLAYER and BYBLOCK resolved as CAD programs do (layer "0" inside a block
takes the layer of the reference).

Drawn: the entity types the converter draws with -M; paper space, layers that are off or frozen
and every other entity type are left out, as the converter leaves them.
"""
import math

import ezdxf
from ezdxf import bbox as ezbbox
from ezdxf import path as ezpath

DRAWN = {"LINE", "CIRCLE", "ARC", "ELLIPSE", "LWPOLYLINE", "POLYLINE", "SOLID", "TRACE", "POINT",
         "3DFACE", "HATCH", "SPLINE"}


class Piece:
    def __init__(self, points, chord=0.0, halo=0.0, halo_orv=0.0, kind=""):
        self.points = [(float(p[0]), float(p[1])) for p in points]
        self.chord = chord  # drawing units
        self.halo = halo  # drawing units
        self.halo_orv = halo_orv  # ORV units
        self.kind = kind
        self.colour = 13  # the colour code of its ORV records
        self.style = 0  # the line-type code of its chain records


def sagitta(radius, segments):
    """How far a chord of one of `segments` equal steps of a full circle lies from the arc."""
    return abs(radius) * (1.0 - math.cos(math.pi / segments))


def bulge_radius(p, q, bulge):
    chord = math.dist(p[:2], q[:2])
    return chord * (1.0 + bulge * bulge) / (4.0 * abs(bulge)) if bulge else 0.0


def largest_bulge_radius(points_with_bulges, closed):
    """points_with_bulges: (x, y, bulge) in order; the bulge belongs to the segment after it."""
    n = len(points_with_bulges)
    radius = 0.0
    for i in range(n if closed else n - 1):
        p, q = points_with_bulges[i], points_with_bulges[(i + 1) % n]
        radius = max(radius, bulge_radius(p, q, p[2]))
    return radius


def ellipse_points(entity, distance):
    """Sampled evenly. A full ellipse of a block reference comes out of ezdxf with its end
    parameter a hair above its start (0 to 2 pi taken modulo 2 pi): that is a full turn too,
    and ezdxf's own flattening fails on it."""
    ellipse = entity.construction_tool()
    start = entity.dxf.start_param
    turn = (entity.dxf.end_param - start) % math.tau
    if turn < 1e-9 or turn > math.tau - 1e-9:
        turn = math.tau
    major = entity.dxf.major_axis.magnitude
    steps = max(16, min(8192, int(turn * math.sqrt(major / distance)) + 16))
    return ellipse.vertices([start + turn * i / steps for i in range(steps + 1)])


def curve_chord(points, segments):
    """A curve's edges turn like a circle's of `segments` edges: they stray from it by at most
    the sagitta of a circle as large as the curve (bounding box diagonal)."""
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    if not xs:
        return 0.0
    return sagitta(math.hypot(max(xs) - min(xs), max(ys) - min(ys)), segments)


def spline_edge_points(edge, distance):
    """ezdxf's paths take a spline edge for a clamped one; its B-spline itself evaluates an
    unclamped (periodic) knot vector on the curve's own parameter range."""
    from ezdxf.math import BSpline, fit_points_to_cad_cv
    if edge.control_points:
        curve = BSpline(edge.control_points, order=edge.degree + 1,
                        knots=edge.knot_values or None, weights=edge.weights or None)
    elif len(edge.fit_points) > 1:
        tangents = None
        if edge.start_tangent and edge.end_tangent:
            tangents = (edge.start_tangent, edge.end_tangent)
        curve = fit_points_to_cad_cv(edge.fit_points, tangents=tangents)
    else:
        return []
    return [(v.x, v.y) for v in curve.flattening(distance)]


def boundary_points(entity, path, distance):
    """A boundary path's points in world coordinates."""
    from ezdxf.entities.boundary_paths import EdgePath
    from ezdxf.math import OCS
    if path.type.name != "EDGE" or not any(e.type.name == "SPLINE" for e in path.edges):
        return list(ezpath.from_hatch_boundary_path(
            path, OCS(entity.dxf.extrusion), entity.dxf.elevation.z).flattening(distance))
    points = []
    for edge in path.edges:
        if edge.type.name == "SPLINE":
            points += spline_edge_points(edge, distance)
        else:
            one = EdgePath()
            one.edges = [edge]
            points += [(v.x, v.y) for v in ezpath.from_hatch_edge_path(one).flattening(distance)]
    ocs = OCS(entity.dxf.extrusion)
    z = entity.dxf.elevation.z
    return [ocs.to_wcs((x, y, z)) for x, y in points]


def hatch_pieces(entity, distance, segments):
    """Each boundary path as a closed polyline; pattern lines and fill are not drawn."""
    out = []
    for boundary in entity.paths:
        points = boundary_points(entity, boundary, distance)
        if points and points[0] != points[-1]:
            points.append(points[0])
        out.append(Piece(points, curve_chord(points, segments), kind="HATCH"))
    return out


def hidden_layers(doc):
    return {layer.dxf.name.upper() for layer in doc.layers if layer.is_off() or layer.is_frozen()}


LINE_TYPE_CODES = {"DOT": 1, "HIDDEN": 2, "DASHED": 3, "DASHDOT": 4, "DIVIDE": 5}


def orv_line_type(name):
    """The line-type code of ORV chain records: the five named types in any letter case, 0
    (continuous) for every other name."""
    return LINE_TYPE_CODES.get(name.upper(), 0)


def orv_colour(colour):
    """The colour code of ORV records: DXF colours 1 to 7 give 7 to 13, all others 13."""
    return colour + 6 if 1 <= colour <= 7 else 13


class Placement:
    """What a block reference hands its contents: its layer, for their layer "0", and its
    colour and line type, for their BYBLOCK (at the top level: colour 7 and DOT)."""

    def __init__(self, layer=None, colour=7, line_type="DOT"):
        self.layer = layer
        self.colour = colour
        self.line_type = line_type


def contents(ref):
    """The entities of the block that `ref` places, in world coordinates. ezdxf moves a
    nested array reference as a whole and then lays out its array unscaled and unmirrored;
    nested references are therefore taken from the block itself, their arrays laid out there,
    and each instance moved on its own."""
    for entity in ref.virtual_entities():
        if entity.dxftype() != "INSERT":
            yield entity
    block = ref.block()
    if block is None:
        return
    m = ref.matrix44()
    for nested in block.query("INSERT"):
        for instance in nested.multi_insert() if nested.mcount > 1 else [nested.copy()]:
            yield instance.transform(m)


def expanded(doc, entities, hidden, placement=Placement()):
    """(entity, resolved DXF colour, resolved line-type name) of the drawn entities, block
    references replaced by their (nested) contents."""
    for e in entities:
        layer = e.dxf.get("layer", "0")
        if placement.layer is not None and layer == "0":
            layer = placement.layer
        if layer.upper() in hidden:
            continue
        entry = doc.layers.get(layer) if doc.layers.has_entry(layer) else None
        colour = e.dxf.get("color", 256)
        if colour == 0:
            colour = placement.colour
        elif colour == 256:
            colour = abs(entry.dxf.color) if entry else 7
        line_type = e.dxf.get("linetype", "BYLAYER")
        if line_type.upper() == "BYBLOCK":
            line_type = placement.line_type
        elif line_type.upper() == "BYLAYER":
            line_type = entry.dxf.get("linetype", "CONTINUOUS") if entry else "CONTINUOUS"
        kind = e.dxftype()
        if kind == "INSERT":
            inner = Placement(layer, colour, line_type)
            for instance in e.multi_insert() if e.mcount > 1 else [e]:
                yield from expanded(doc, contents(instance), hidden, inner)
        elif kind in DRAWN:
            yield e, colour, line_type


def pieces_of(entity, distance, segments, point_size):
    kind = entity.dxftype()
    if kind == "LINE":
        return [Piece([entity.dxf.start, entity.dxf.end], kind=kind)]
    if kind in ("CIRCLE", "ARC"):
        return [Piece(entity.flattening(distance), sagitta(entity.dxf.radius, segments), kind=kind)]
    if kind == "ELLIPSE":
        major = entity.dxf.major_axis.magnitude
        return [Piece(ellipse_points(entity, distance), sagitta(major, segments), kind=kind)]
    if kind == "POINT":
        return [Piece([entity.dxf.location], halo_orv=0.75 * point_size + 1.0, kind=kind)]
    if kind in ("SOLID", "TRACE"):
        outline = list(ezpath.make_path(entity).flattening(distance))
        return [Piece(outline + outline[:1], kind=kind)]
    if kind == "3DFACE":
        corners = [entity.dxf.get("vtx%d" % i) for i in range(4)]
        return [Piece([corners[i], corners[(i + 1) % 4]], kind=kind)
                for i in range(4) if not entity.is_invisible_edge(i)]
    if kind == "LWPOLYLINE":
        vertices = list(entity.get_points("xyseb"))
        radius = largest_bulge_radius([(v[0], v[1], v[4]) for v in vertices], entity.closed)
        width = max([entity.dxf.const_width] + [max(v[2], v[3]) for v in vertices])
        return [Piece(ezpath.make_path(entity).flattening(distance), sagitta(radius, segments),
                      halo=width / 2.0, kind=kind)]
    if kind == "POLYLINE":
        if not entity.is_2d_polyline:
            return []
        vertices = [(v.dxf.location.x, v.dxf.location.y, v.dxf.bulge) for v in entity.vertices]
        radius = largest_bulge_radius(vertices, entity.is_closed)
        width = max([entity.dxf.default_start_width, entity.dxf.default_end_width] +
                    [max(v.dxf.start_width, v.dxf.end_width) for v in entity.vertices])
        return [Piece(ezpath.make_path(entity).flattening(distance), sagitta(radius, segments),
                      halo=width / 2.0, kind=kind)]
    if kind == "SPLINE":
        points = list(entity.flattening(distance))
        if entity.closed and points and points[0] != points[-1]:
            points.append(points[0])
        return [Piece(points, curve_chord(points, segments), kind=kind)]
    if kind == "HATCH":
        return hatch_pieces(entity, distance, segments)
    return []


def read_pieces(path, segments):
    """The pieces of the drawing in `path`, flattened to within a 20,000th of its size."""
    doc = ezdxf.readfile(path)
    hidden = hidden_layers(doc)
    drawn = list(expanded(doc, doc.modelspace(), hidden))
    entities = [e for e, _, _ in drawn]
    point_size = doc.header.get("$PDSIZE", 0.0)
    point_size = point_size if point_size > 0 else 10.0
    box = ezbbox.extents(entities)
    if not box.has_data:
        return []
    size = max(box.size.x, box.size.y, 1e-9)
    pieces = []
    for e, colour, line_type in drawn:
        for p in pieces_of(e, size / 20000.0, segments, point_size):
            p.colour = orv_colour(colour)
            # Point markers are drawn continuous whatever the entity's line type.
            p.style = 0 if p.kind == "POINT" else orv_line_type(line_type)
            pieces.append(p)
    return [p for p in pieces if p.points]
