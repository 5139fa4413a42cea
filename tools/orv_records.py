"""Reads the vertex records of an ORV file, for the scripts that check conversions.

An ORV file is zero or more headers (a signature line, 40 more CR LF lines and a table of 60
words) and 8-byte records: x, height, y and the attribute word, little-endian 16-bit words.
The attribute's bits 8-10 hold the kind code: 2 chain start, 4 continue, 6 chain end; 3 face
first corner, 5 next corner (also the extrusion record), 7 the face's normal.
"""
import struct

SIGNATURE = b"ORVA_V1.0_(C)_Tallisen.Corp. 3D\x1a\r\n"
HEADER_LINES = 41
WORD_TABLE_BYTES = 120
RECORD_SIZE = 8

CHAIN_START, CHAIN_CONTINUE, CHAIN_END = 2, 4, 6
FACE_FIRST, FACE_NEXT, FACE_NORMAL = 3, 5, 7


class Header:
    def __init__(self, lines):
        self.area_code = int(lines[2].split(b",")[0])
        view = [int(v) for v in lines[5].split(b",")[:6]]
        self.view_centre = (view[0], view[2])
        self.view_size = view[1]


class OrvFile:
    """headers: the Header of each header in file order; records: (x, height, y, kind code,
    attribute) tuples in file order."""

    def __init__(self, data):
        self.headers = []
        self.records = []
        at = 0
        while at + RECORD_SIZE <= len(data):
            if data.startswith(SIGNATURE, at):
                lines = []
                for _ in range(HEADER_LINES):
                    end = data.index(b"\r\n", at)
                    lines.append(data[at:end])
                    at = end + 2
                self.headers.append(Header(lines))
                at += WORD_TABLE_BYTES
                continue
            x, height, y, attribute = struct.unpack_from("<hhhH", data, at)
            self.records.append((x, height, y, (attribute >> 8) & 7, attribute))
            at += RECORD_SIZE
        if at != len(data):
            raise ValueError(f"ORV file cut inside a record at offset {at}")

    def points(self):
        """The (x, y) of every chain vertex and face corner; extrusion and normal records,
        which hold no position, are left out."""
        return [(x, y) for x, y, _colour, _style in self.coloured_points()]

    def coloured_points(self):
        """The (x, y, colour code, line-type code) of every chain vertex and face corner; a
        face corner's line-type code is None (faces carry the edge flag there)."""
        out = []
        face_corners = []
        for x, _height, y, kind, attribute in self.records:
            if kind in (CHAIN_START, CHAIN_CONTINUE, CHAIN_END):
                out.append((x, y, attribute & 15, (attribute >> 4) & 15))
            elif kind in (FACE_FIRST, FACE_NEXT):
                face_corners.append((x, y, attribute & 15, None))
            elif kind == FACE_NORMAL:
                # The last FaceNext before the normal is the extrusion record.
                out.extend(face_corners[:-1])
                face_corners = []
        return out

    def segments(self):
        """The (x0, y0, x1, y1) of every drawn edge: chain edges and face outline edges."""
        out = []
        chain = None
        face = []
        for x, _height, y, kind, _attribute in self.records:
            if kind == CHAIN_START:
                chain = (x, y)
            elif kind in (CHAIN_CONTINUE, CHAIN_END) and chain is not None:
                out.append((chain[0], chain[1], x, y))
                chain = (x, y) if kind == CHAIN_CONTINUE else None
            elif kind in (FACE_FIRST, FACE_NEXT):
                face.append((x, y))
            elif kind == FACE_NORMAL:
                corners = face[:-1]
                for i, (x0, y0) in enumerate(corners):
                    x1, y1 = corners[(i + 1) % len(corners)]
                    out.append((x0, y0, x1, y1))
                face = []
        return out


def read_orv(path):
    with open(path, "rb") as f:
        return OrvFile(f.read())


def span(points):
    """The larger of the x range and the y range of the points; 0 for none."""
    if not points:
        return 0
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return max(max(xs) - min(xs), max(ys) - min(ys))
