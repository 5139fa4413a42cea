"""Compares the edges of an ORV file with the edges of a drawing in space, in three dimensions.

The drawing's edges are (points, chord) pieces in drawing units; the ORV edges are those of
every chain and face outline (a face with an extrusion also its raised outline and the edges
between). The map from drawing to ORV units is p -> scale * p + shift, the shift in x and y
only (the converter moves a drawing far from the origin in x and y, never in height). Every
ORV vertex must lie within `near` (plus a curve's chord error) of a drawing edge, and every
point of every drawing edge within that of an ORV edge.
"""
import math

import orv_records

CELL = 8.0  # ORV units per side of a cube of the search grid


def orv_segments(orv):
    """(x, y, z) pairs of every chain edge and face outline edge, in drawing order."""
    out = []
    at = None
    face = []
    for x, h, y, kind, _ in orv.records:
        p = (x, y, h)
        if kind == orv_records.CHAIN_START:
            at = p
        elif kind in (orv_records.CHAIN_CONTINUE, orv_records.CHAIN_END) and at is not None:
            out.append((at, p))
            at = p if kind == orv_records.CHAIN_CONTINUE else None
        elif kind in (orv_records.FACE_FIRST, orv_records.FACE_NEXT):
            face.append(p)
        elif kind == orv_records.FACE_NORMAL:
            corners, extrusion = face[:-1], face[-1]
            lift = extrusion[0] - extrusion[2]  # up in the x word, down in the height word
            levels = [corners] + ([[(c[0], c[1], c[2] + lift) for c in corners]] if lift else [])
            for level in levels:
                out.extend((level[i], level[(i + 1) % len(level)]) for i in range(len(level)))
            if lift:
                out.extend((c, (c[0], c[1], c[2] + lift)) for c in corners)
            face = []
    return out


def distance(p, a, b):
    """How far p lies from the segment a-b."""
    dx, dy, dz = b[0] - a[0], b[1] - a[1], b[2] - a[2]
    px, py, pz = p[0] - a[0], p[1] - a[1], p[2] - a[2]
    length2 = dx * dx + dy * dy + dz * dz
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, (px * dx + py * dy + pz * dz) / length2))
    return math.sqrt((px - t * dx) ** 2 + (py - t * dy) ** 2 + (pz - t * dz) ** 2)


class SegmentGrid:
    """Segments (a, b, chord) filed by the cubes of the grid that points along them, a cube's
    side apart, fall in: a point within `reach` of a segment is within reach plus a cube's
    side of one of those points."""

    def __init__(self, segments):
        self.cells = {}
        for segment in segments:
            a, b = segment[0], segment[1]
            steps = int(math.dist(a, b) / CELL) + 1
            cubes = {tuple(math.floor((a[i] + k / steps * (b[i] - a[i])) / CELL) for i in range(3))
                     for k in range(steps + 1)}
            for cube in cubes:
                self.cells.setdefault(cube, []).append(segment)

    def nearest(self, p, reach):
        """The least distance minus chord of the segments within about `reach` of p, or inf."""
        k = int(reach / CELL) + 1
        c = [math.floor(v / CELL) for v in p]
        best = math.inf
        seen = set()
        for i in range(c[0] - k, c[0] + k + 1):
            for j in range(c[1] - k, c[1] + k + 1):
                for m in range(c[2] - k, c[2] + k + 1):
                    for segment in self.cells.get((i, j, m), ()):
                        if id(segment) in seen:
                            continue
                        seen.add(id(segment))
                        best = min(best, distance(p, segment[0], segment[1]) - segment[2])
        return best


def drawing_segments(pieces, scale, shift=(0.0, 0.0)):
    out = []
    for points, chord in pieces:
        mapped = [(scale * p[0] + shift[0], scale * p[1] + shift[1], scale * p[2]) for p in points]
        out.extend((a, b, scale * chord) for a, b in zip(mapped, mapped[1:]))
    return out


def fit(pieces, segments):
    """The scale and x, y shift that map the drawing's bounding box onto the ORV edges'."""
    drawing = [p for points, _ in pieces for p in points]
    orv = [p for segment in segments for p in segment]
    if not drawing or not orv:
        return 1.0, (0.0, 0.0)
    d0 = [min(p[i] for p in drawing) for i in range(2)]
    d1 = [max(p[i] for p in drawing) for i in range(2)]
    o0 = [min(p[i] for p in orv) for i in range(2)]
    o1 = [max(p[i] for p in orv) for i in range(2)]
    size = (d1[0] - d0[0]) + (d1[1] - d0[1])
    scale = ((o1[0] - o0[0]) + (o1[1] - o0[1])) / size if size > 0 else 1.0
    return scale, tuple((o0[i] + o1[i] - scale * (d0[i] + d1[i])) / 2 for i in range(2))


def compare(pieces, segments, scale, shift=(0.0, 0.0), near=1.5):
    """(failures, worst vertex distance, worst cover distance) in ORV units."""
    drawing = drawing_segments(pieces, scale, shift)
    widest = max((chord for _, _, chord in drawing), default=0.0)
    drawn = SegmentGrid(drawing)
    failures = []
    worst_vertex = 0.0
    for a, b in segments:
        for p in (a, b):
            best = drawn.nearest(p, near + widest)
            worst_vertex = max(worst_vertex, best)
            if best > near and len(failures) < 5:
                best = min(distance(p, q0, q1) - chord for q0, q1, chord in drawing)
                failures.append("ORV vertex %s is %.1f units from the drawing" % (p, best))
    written = SegmentGrid([(a, b, 0.0) for a, b in segments])
    worst_cover = 0.0
    for q0, q1, chord in drawing:
        for k in range(5):
            t = k / 4.0
            p = [q0[i] + t * (q1[i] - q0[i]) for i in range(3)]
            best = written.nearest(p, near + chord)
            worst_cover = max(worst_cover, best - chord)
            if best > near + chord and len(failures) < 10:
                best = min((distance(p, a, b) for a, b in segments), default=math.inf)
                failures.append("drawing point (%.1f, %.1f, %.1f) drawn nowhere near: %.1f" %
                                (p[0], p[1], p[2], best))
    return failures, worst_vertex, worst_cover
