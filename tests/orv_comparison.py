"""Compares the records of an ORV file with the pieces another reader made of the drawing.

The converter maps a drawing point p to s * p + t (its unit factor and, for a drawing far from
the origin, the shift to the centre of the extents); the map is fitted here, first from the
bounding boxes, then by least squares on the ORV vertices and their nearest points on the
pieces. Then, in ORV units:

- every ORV vertex lies within `near` (2 units: the rounding and the fit) of a piece;
- every point of every piece lies within `near` plus the piece's chord error of an ORV edge
  or vertex: nothing is missing;
- the two bounding boxes agree within `near` plus the largest chord error;
- every ORV vertex carries the colour code of a piece it lies on, and every chain vertex its
  line-type code.

A piece's halo (a marker's reach, half a polyline's width) widens both tests for that piece.
A piece less than a unit wide and high may round to a point, which the converter drops: it need
not be drawn.
"""
import math

CELL = 32.0  # ORV units per side of a cell of the search grid


def point_segment_distance(px, py, x0, y0, x1, y1):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / length2))
    return math.hypot(px - (x0 + t * dx), py - (y0 + t * dy)), (x0 + t * dx, y0 + t * dy)


class SegmentGrid:
    """Segments (x0, y0, x1, y1, item) filed by the grid cells their bounding boxes cover."""

    def __init__(self, segments):
        self.cells = {}
        for segment in segments:
            x0, y0, x1, y1 = segment[:4]
            for cx in range(math.floor(min(x0, x1) / CELL), math.floor(max(x0, x1) / CELL) + 1):
                for cy in range(math.floor(min(y0, y1) / CELL), math.floor(max(y0, y1) / CELL) + 1):
                    self.cells.setdefault((cx, cy), []).append(segment)

    def within(self, px, py, reach):
        """(distance, item) of the segments that pass within `reach` of the point."""
        k = int(reach / CELL) + 1
        cx, cy = math.floor(px / CELL), math.floor(py / CELL)
        found = ((point_segment_distance(px, py, *segment[:4])[0], segment[4])
                 for i in range(cx - k, cx + k + 1) for j in range(cy - k, cy + k + 1)
                 for segment in self.cells.get((i, j), ()))
        return [(d, item) for d, item in found if d <= reach]

    def nearest(self, px, py, reach):
        """(distance, nearest point, item) of the nearest segment within about `reach`, or
        (inf, None, None)."""
        best = (math.inf, None, None)
        k = int(reach / CELL) + 1
        cx, cy = math.floor(px / CELL), math.floor(py / CELL)
        for i in range(cx - k, cx + k + 1):
            for j in range(cy - k, cy + k + 1):
                for segment in self.cells.get((i, j), ()):
                    d, q = point_segment_distance(px, py, *segment[:4])
                    if d < best[0]:
                        best = (d, q, segment[4])
        return best


def piece_segments(pieces, scale, shift):
    out = []
    for piece in pieces:
        pts = [(scale * x + shift[0], scale * y + shift[1]) for x, y in piece.points]
        if len(pts) == 1:
            pts = pts * 2
        for a, b in zip(pts, pts[1:]):
            out.append((a[0], a[1], b[0], b[1], piece))
    return out


def bounds(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def vanishes(piece, scale):
    x0, y0, x1, y1 = bounds(piece.points)
    return piece.halo_orv == 0 and scale * max(x1 - x0, y1 - y0) < 1.0


def fit_from_bounds(pieces, vertices):
    dx0, dy0, dx1, dy1 = bounds([p for piece in pieces for p in piece.points])
    ox0, oy0, ox1, oy1 = bounds(vertices)
    drawing_size = (dx1 - dx0) + (dy1 - dy0)
    scale = ((ox1 - ox0) + (oy1 - oy0)) / drawing_size if drawing_size > 0 else 1.0
    return scale, ((ox0 + ox1 - scale * (dx0 + dx1)) / 2, (oy0 + oy1 - scale * (dy0 + dy1)) / 2)


def refine_fit(pieces, vertices, scale, shift, reach):
    """Least squares of s * p + t = v over the ORV vertices v and their nearest piece points p
    within `reach` (markers and wide polylines, drawn beside their pieces, take no part)."""
    grid = SegmentGrid(piece_segments(pieces, scale, shift))
    pairs = []
    for vx, vy in vertices:
        d, q, piece = grid.nearest(vx, vy, reach)
        if d <= reach and piece.halo == 0 and piece.halo_orv == 0:
            pairs.append((((q[0] - shift[0]) / scale, (q[1] - shift[1]) / scale), (vx, vy)))
    if len(pairs) < 3:
        return scale, shift
    n = len(pairs)
    px = sum(p[0][0] for p in pairs) / n
    py = sum(p[0][1] for p in pairs) / n
    vx = sum(p[1][0] for p in pairs) / n
    vy = sum(p[1][1] for p in pairs) / n
    num = sum((p[0] - px) * (v[0] - vx) + (p[1] - py) * (v[1] - vy) for p, v in pairs)
    den = sum((p[0] - px) ** 2 + (p[1] - py) ** 2 for p, _ in pairs)
    if den == 0:
        return scale, shift
    scale = num / den
    return scale, (vx - scale * px, vy - scale * py)


class Comparison:
    """The figures of one comparison; `failures` lists what is out of tolerance."""

    def __init__(self, pieces, orv, near=2.0):
        self.failures = []
        vertices = orv.points()
        edges = orv.segments()
        self.vertices = len(vertices)
        if not vertices or not pieces:
            if vertices or pieces:
                self.failures.append("ORV vertices %d, pieces %d" % (len(vertices), len(pieces)))
            self.scale, self.shift, self.worst_vertex, self.worst_cover, self.box_error = 0, (0, 0), 0, 0, 0
            return
        # A piece that spans less than a unit in x and in y may round to a point, which the
        # converter does not draw: it takes no part in the fit, the cover and the boxes.
        drawn = pieces
        for _ in range(3):
            scale, shift = fit_from_bounds(drawn, vertices)
            drawn = [p for p in pieces if not vanishes(p, scale)] or pieces
        # Vertices far from any piece (what is drawn wrong) would pull the fit towards them.
        for reach in (4 * CELL, CELL, 4 * near, 4 * near):
            scale, shift = refine_fit(pieces, vertices, scale, shift, reach)
        self.scale, self.shift = scale, shift

        grid = SegmentGrid(piece_segments(pieces, scale, shift))
        self.worst_vertex = 0.0
        self.strays = 0
        for vx, vy in vertices:
            d, _, piece = grid.nearest(vx, vy, 4 * CELL)
            beside = scale * piece.halo + piece.halo_orv if piece else 0.0
            self.worst_vertex = max(self.worst_vertex, min(d - beside, 1e9))
            if d > near + beside:
                self.strays += 1
                if self.strays <= 5:
                    self.failures.append("ORV vertex (%d, %d) is %.1f units from the drawing" %
                                         (vx, vy, d))
        if self.strays > 5:
            self.failures.append("... %d ORV vertices away from the drawing" % self.strays)

        # Where pieces of several colours or line types meet, a vertex may carry any of them.
        self.miscoloured = 0
        widest_halo = max(scale * p.halo + p.halo_orv for p in pieces)
        for vx, vy, colour, style in orv.coloured_points():
            near_pieces = [p for d, p in grid.within(vx, vy, near + widest_halo)
                           if d <= near + scale * p.halo + p.halo_orv]
            if not near_pieces:
                continue
            wrong = []
            if colour not in {p.colour for p in near_pieces}:
                wrong.append("colour code %d, the %s there %s" % (
                    colour, near_pieces[0].kind, sorted({p.colour for p in near_pieces})))
            if style is not None and style not in {p.style for p in near_pieces}:
                wrong.append("line-type code %d, the %s there %s" % (
                    style, near_pieces[0].kind, sorted({p.style for p in near_pieces})))
            if wrong:
                self.miscoloured += 1
                if self.miscoloured <= 5:
                    self.failures.append("ORV vertex (%d, %d) has the %s" % (vx, vy, "; ".join(wrong)))
        if self.miscoloured > 5:
            self.failures.append("... %d ORV vertices in another colour or line type" %
                                 self.miscoloured)

        orv_grid = SegmentGrid([(x0, y0, x1, y1, None) for x0, y0, x1, y1 in edges] +
                               [(x, y, x, y, None) for x, y in vertices])
        self.worst_cover = 0.0
        self.missing = 0
        for piece in drawn:
            allowed = near + scale * (piece.chord + piece.halo) + piece.halo_orv
            for x, y in piece.points:
                px, py = scale * x + shift[0], scale * y + shift[1]
                d, _, _ = orv_grid.nearest(px, py, allowed)
                self.worst_cover = max(self.worst_cover, min(d, 1e9))
                if d > allowed:
                    self.missing += 1
                    if self.missing <= 5:
                        self.failures.append("%s point (%.1f, %.1f) drawn nowhere near: %.1f units" %
                                             (piece.kind, px, py, d))
        if self.missing > 5:
            self.failures.append("... %d points drawn nowhere near" % self.missing)

        widest = max(scale * (p.chord + p.halo) + p.halo_orv for p in drawn)
        mapped = [(scale * x + shift[0], scale * y + shift[1]) for p in drawn for x, y in p.points]
        self.box_error = max(abs(a - b) for a, b in zip(bounds(mapped), bounds(vertices)))
        if self.box_error > near + widest:
            self.failures.append("bounding boxes differ by %.1f units: drawing %s, ORV %s" %
                                 (self.box_error, bounds(mapped), bounds(vertices)))

    def summary(self):
        origin = (-self.shift[0] / self.scale, -self.shift[1] / self.scale) if self.scale else (0, 0)
        return ("scale %.6g, ORV origin at (%.6g, %.6g), %d vertices, farthest vertex %.2f, "
                "farthest uncovered point %.2f, bounding boxes within %.2f" %
                (self.scale, origin[0], origin[1], self.vertices, self.worst_vertex,
                 self.worst_cover, self.box_error))
