#!/usr/bin/env python3
"""Draws resources/UTMzones.png, the world map of UTM zones on the "Zone Map" page.

Run by hand when the picture should change; the build only compiles the PNG in.
Land, coastlines and country borders come from the Natural Earth countries layer
that Debian's qgis-common ships as a GeoPackage (public domain). The map is
equirectangular, 20/3 pixels per degree (2400 x 1200 for the globe), inside a
margin that carries the zone numbers and band letters. The zones are Gridwell's
own: 6 degrees wide everywhere, with the Norway and Svalbard areas shaded and the
meridians Gridwell projects on there marked. --list-zones prints the zone cells
and the areas the map is drawn from, for the test that holds them against the
conversion module; it needs none of the packages below.

Pipeline: GeoPackage (read with sqlite3) -> SVG -> rsvg-convert -> pngquant
(palette) -> optipng.
"""

import argparse
import os
import shutil
import sqlite3
import struct
import subprocess
import sys
import tempfile

DEFAULT_GPKG = "/usr/share/qgis/resources/data/world_map.gpkg"
DEFAULT_OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                           "..", "resources", "UTMzones.png")

PX_PER_DEG = 20.0 / 3.0
MARGIN = 28
MAP_W = round(360 * PX_PER_DEG)
MAP_H = round(180 * PX_PER_DEG)
WIDTH = MAP_W + 2 * MARGIN
HEIGHT = MAP_H + 2 * MARGIN

# The data set was clipped to +-179.9 and -89.9 to keep polygons off the
# antimeridian; points that far out are put back on the globe's edge, and edges
# along that cut are not stroked, for they are no coastline.
CLIP_LON = 179.89
CLIP_LAT = -89.89

SOUTH_EDGE = -80   # UTM's southern limit; UPS beyond
NORTH_EDGE = 84    # UTM's northern limit; UPS beyond
BAND_LETTERS = "CDEFGHJKLMNPQRSTUVWX"

SEA = "#d6e6f0"
LAND = "#f1ede2"
COAST = "#7d98ab"
BORDER = "#b9ae98"
POLAR_SHADE = "#55606b"
GRID = "#8c3b2f"
GRID_STRONG = "#5e2118"
AREA = "#c2187a"
MARGIN_BG = "#fbfaf6"
TEXT = "#2b2b2b"
FONT = "DejaVu Sans"


def x_of(lon):
    return MARGIN + (lon + 180.0) * PX_PER_DEG


def y_of(lat):
    return MARGIN + (90.0 - lat) * PX_PER_DEG


# --- GeoPackage geometry -------------------------------------------------

def wkb_body(blob):
    """Strips the GeoPackage binary header and returns the WKB that follows."""
    if blob[:2] != b"GP":
        raise ValueError("not a GeoPackage geometry blob")
    flags = blob[3]
    envelope = {0: 0, 1: 32, 2: 48, 3: 48, 4: 64}.get((flags >> 1) & 7)
    if envelope is None:
        raise ValueError("bad GeoPackage envelope code")
    return blob[8 + envelope:]


def read_polygons(wkb):
    """Returns the polygons of a 2-D WKB Polygon or MultiPolygon as lists of
    rings, each ring a list of (lon, lat)."""
    polygons = []

    def read(pos):
        order = "<" if wkb[pos] == 1 else ">"
        (kind,) = struct.unpack_from(order + "I", wkb, pos + 1)
        pos += 5
        if kind == 3:
            (nrings,) = struct.unpack_from(order + "I", wkb, pos)
            pos += 4
            rings = []
            for _ in range(nrings):
                (npts,) = struct.unpack_from(order + "I", wkb, pos)
                pos += 4
                flat = struct.unpack_from(order + "%dd" % (2 * npts), wkb, pos)
                pos += 16 * npts
                rings.append(list(zip(flat[0::2], flat[1::2])))
            polygons.append(rings)
        elif kind == 6:
            (nparts,) = struct.unpack_from(order + "I", wkb, pos)
            pos += 4
            for _ in range(nparts):
                pos = read(pos)
        else:
            raise ValueError("unsupported WKB geometry type %d" % kind)
        return pos

    read(0)
    return polygons


def load_countries(path):
    if not os.path.exists(path):
        sys.exit("%s not found: install qgis-common (apt-get install qgis-common)" % path)
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    try:
        return [read_polygons(wkb_body(blob))
                for (blob,) in db.execute("SELECT geom FROM countries WHERE geom IS NOT NULL")]
    finally:
        db.close()


# --- Geometry to pixels ---------------------------------------------------

def snap(pt):
    lon, lat = pt
    if lon >= CLIP_LON:
        lon = 180.0
    elif lon <= -CLIP_LON:
        lon = -180.0
    if lat <= CLIP_LAT:
        lat = -90.0
    return lon, lat


def on_cut(a, b):
    """True for an edge that runs along the data set's clipping frame."""
    return (a[0] == b[0] and abs(a[0]) == 180.0) or (a[1] == b[1] == -90.0)


def thin(points, min_px=0.4):
    """Pixel coordinates of points, dropping those nearer than min_px to the last kept."""
    out = []
    for lon, lat in points:
        p = (x_of(lon), y_of(lat))
        if out and abs(p[0] - out[-1][0]) < min_px and abs(p[1] - out[-1][1]) < min_px:
            continue
        out.append(p)
    if len(points) > 1 and len(out) > 1:
        last = (x_of(points[-1][0]), y_of(points[-1][1]))
        if out[-1] != last:
            out[-1] = last
    return out


def path_data(polylines, close):
    parts = []
    for line in polylines:
        if len(line) < 2:
            continue
        coords = " ".join("%.1f,%.1f" % p for p in line)
        parts.append("M" + coords + ("Z" if close else ""))
    return "".join(parts)


def split_edges(countries):
    """Splits every ring into runs of coastline and runs of border.

    An edge that two countries share is a border; one that a single country
    has is coastline. Edges along the clipping frame belong to neither."""
    def key(a, b):
        return (a, b) if a <= b else (b, a)

    uses = {}
    for polygons in countries:
        for rings in polygons:
            for ring in rings:
                ring = [snap(p) for p in ring]
                for a, b in zip(ring, ring[1:]):
                    k = key(a, b)
                    uses[k] = uses.get(k, 0) + 1

    drawn = set()

    def edge_kind(a, b):
        k = key(a, b)
        if on_cut(a, b) or k in drawn:
            return None
        if uses[k] == 1:
            return "coast"
        drawn.add(k)  # the neighbour's ring has it too: draw it once
        return "border"

    coast, border = [], []
    for polygons in countries:
        for rings in polygons:
            for ring in rings:
                ring = [snap(p) for p in ring]
                run, run_kind = [], None
                for a, b in zip(ring, ring[1:]):
                    if a == b:
                        continue
                    kind = edge_kind(a, b)
                    if kind != run_kind:
                        if run_kind is not None:
                            (coast if run_kind == "coast" else border).append(run)
                        run, run_kind = [a], kind
                    run.append(b)
                if run_kind is not None:
                    (coast if run_kind == "coast" else border).append(run)
    return coast, border


# --- UTM grid -------------------------------------------------------------
#
# The grid drawn is Gridwell's own, as geodesy/GeoGrid.h numbers it: 6-degree zones everywhere, none
# widened or narrowed. Standard UTM moves the zone boundaries around southern Norway (32V over 3 to
# 12 E) and Svalbard (31X, 33X, 35X, 37X); Gridwell keeps the 6-degree zone's number there and only
# projects the point on another meridian, so the map shades those areas and marks their meridians.
# tests/tools/tst_zonemap.cpp reads both lists (--list-zones) and compares them with GeoGrid.

def band_south(index):
    return SOUTH_EDGE + 8 * index


def band_north(index):
    return NORTH_EDGE if BAND_LETTERS[index] == "X" else band_south(index) + 8


def zone_cells():
    """The grid as drawn: (zone, band letter, west, east, south, north) for every cell, degrees."""
    return [(zone, letter, -186 + 6 * zone, -180 + 6 * zone, band_south(i), band_north(i))
            for i, letter in enumerate(BAND_LETTERS) for zone in range(1, 61)]


# The longitude spans of the Norway and Svalbard areas and the central meridian Gridwell projects
# their points on (GeoGrid::SpecialAreaMeridians): (south, north, west, east, meridian), degrees.
# The Svalbard area reaches up to the polar cap at 84 N.
SPECIAL_AREAS = [
    (56, 64, 0, 3, 1.5),
    (56, 64, 3, 12, 7.5),
    (72, NORTH_EDGE, 0, 9, 4.5),
    (72, NORTH_EDGE, 9, 21, 15),
    (72, NORTH_EDGE, 21, 33, 27),
    (72, NORTH_EDGE, 33, 42, 37.5),
]


def list_zones():
    """The zone cells and the special areas, one a line, as --list-zones prints them."""
    lines = ["zone %d %s %g %g %g %g" % cell for cell in zone_cells()]
    lines += ["area %g %g %g %g %g" % area for area in SPECIAL_AREAS]
    return "\n".join(lines) + "\n"


def grid_svg():
    out = [special_areas_svg("fill")]
    lines = []
    for _, _, west, east, south, north in zone_cells():
        lines.append("M%.1f,%.1fV%.1f" % (x_of(west), y_of(north), y_of(south)))
    lines.append("M%.1f,%.1fV%.1f" % (x_of(180), y_of(NORTH_EDGE), y_of(SOUTH_EDGE)))
    for i in range(len(BAND_LETTERS) + 1):
        lat = NORTH_EDGE if i == len(BAND_LETTERS) else band_south(i)
        lines.append("M%.1f,%.1fH%.1f" % (x_of(-180), y_of(lat), x_of(180)))
    out.append('<path d="%s" fill="none" stroke="%s" stroke-width="1" stroke-opacity="0.75"/>'
               % ("".join(lines), GRID))

    # Ticks in the margins mark where the numbers and letters change.
    ticks = []
    for lon in range(-180, 181, 6):
        x = x_of(lon)
        ticks.append("M%.1f,%dv%d" % (x, MARGIN - 8, 8))
        ticks.append("M%.1f,%dv%d" % (x, MARGIN + MAP_H, 8))
    for i in range(len(BAND_LETTERS) + 1):
        lat = NORTH_EDGE if i == len(BAND_LETTERS) else band_south(i)
        y = y_of(lat)
        ticks.append("M%d,%.1fh%d" % (MARGIN - 8, y, 8))
        ticks.append("M%d,%.1fh%d" % (MARGIN + MAP_W, y, 8))
    out.append('<path d="%s" fill="none" stroke="%s" stroke-width="1"/>' % ("".join(ticks), GRID))
    out.append(special_areas_svg("lines"))
    return "\n".join(out)


def special_areas_svg(part):
    """The areas' spans: part "fill" shades them, neighbouring spans in two tints, under the zone
    lines, so that a zone boundary inside a span stays in view; part "lines" outlines each span
    (a span edge inside a zone, at 3 or 9 E, shows where the meridian changes) and dashes its
    meridian across it."""
    out = []
    for k, (south, north, west, east, meridian) in enumerate(SPECIAL_AREAS):
        box = (x_of(west), y_of(north), (east - west) * PX_PER_DEG, (north - south) * PX_PER_DEG)
        if part == "fill":
            out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill-opacity="%.2f"/>'
                       % (box + (0.16 if k % 2 == 0 else 0.30,)))
        else:
            out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f"/>' % box)
            out.append('<path d="M%.1f,%.1fV%.1f" stroke-width="2" stroke-dasharray="5,3"/>'
                       % (x_of(meridian), y_of(north), y_of(south)))
    if part == "fill":
        return '<g fill="%s" stroke="none">%s</g>' % (AREA, "".join(out))
    # The zone boundaries that cross a span, darker than elsewhere: the shade would hide them, and
    # they are what the zone number is read by.
    inside = []
    for south, north, west, east, _ in SPECIAL_AREAS:
        for _, _, cell_west, _, cell_south, cell_north in zone_cells():
            if west < cell_west < east and south <= cell_south and cell_north <= north:
                inside.append("M%.1f,%.1fV%.1f" % (x_of(cell_west), y_of(cell_north), y_of(cell_south)))
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="1.5"/>' % ("".join(inside), GRID_STRONG)
            + '<g fill="none" stroke="%s" stroke-width="1.5">%s</g>' % (AREA, "".join(out)))


def halo_text(x, y, text, size, colour, weight="bold", anchor="middle"):
    """Text with a light outline under it, legible over land, sea and lines."""
    common = ('x="%.1f" y="%.1f" font-family="%s" font-size="%d" font-weight="%s" '
              'text-anchor="%s" dominant-baseline="central"' % (x, y, FONT, size, weight, anchor))
    return ('<text %s fill="none" stroke="#ffffff" stroke-width="3.5" stroke-linejoin="round" '
            'stroke-opacity="0.9">%s</text><text %s fill="%s">%s</text>'
            % (common, text, common, colour, text))


def meridian_label(meridian):
    return "%g\u00b0 E" % meridian


def labels_svg():
    out = ['<g font-family="%s" font-size="14" font-weight="bold" fill="%s" '
           'text-anchor="middle" dominant-baseline="central">' % (FONT, TEXT)]
    for zone, letter, west, east, _, _ in zone_cells():
        if letter == BAND_LETTERS[0]:
            x = x_of((west + east) / 2)
            out.append('<text x="%.1f" y="%.1f">%d</text>' % (x, MARGIN / 2, zone))
            out.append('<text x="%.1f" y="%.1f">%d</text>' % (x, HEIGHT - MARGIN / 2, zone))
    for i, letter in enumerate(BAND_LETTERS):
        y = y_of((band_south(i) + band_north(i)) / 2)
        out.append('<text x="%.1f" y="%.1f">%s</text>' % (MARGIN / 2, y, letter))
        out.append('<text x="%.1f" y="%.1f">%s</text>' % (WIDTH - MARGIN / 2, y, letter))
    out.append("</g>")
    # Each meridian's degrees beside its dashed line: inside the Svalbard area near its southern
    # edge; the Norway area is too narrow for that, so its two stand above and below it.
    for k, (south, north, _, _, meridian) in enumerate(SPECIAL_AREAS):
        if north - south >= 10:
            y = y_of(south) - 10
        else:
            y = y_of(south) + 10 if k % 2 == 0 else y_of(north) - 10
        out.append(halo_text(x_of(meridian), y, meridian_label(meridian), 12, AREA))
    out.append(legend_svg())
    return "\n".join(out)


# The legend stands in the polar strip right above the Svalbard area, so that it is in view
# whenever the areas are.
LEGEND = [
    "Shaded: the Norway and Svalbard areas. A point there keeps the zone number of its 6\u00b0 column,",
    "but Gridwell projects it on the dashed meridian marked, not on the zone\u2019s central meridian.",
]
LEGEND_WEST = -35


def legend_svg():
    x = x_of(LEGEND_WEST)
    top = y_of(90)
    step = (y_of(NORTH_EDGE) - top) / (len(LEGEND) + 1)
    out = ['<rect x="%.1f" y="%.1f" width="18" height="12" fill="%s" fill-opacity="0.30" '
           'stroke="%s" stroke-width="1.5"/>' % (x, top + step - 6, AREA, AREA)]
    for i, line in enumerate(LEGEND):
        out.append('<text x="%.1f" y="%.1f" font-family="%s" font-size="13" fill="%s" '
                   'dominant-baseline="central">%s</text>'
                   % (x + 26, top + step * (i + 1), FONT, TEXT, line))
    return "\n".join(out)


# --- Whole picture --------------------------------------------------------

def build_svg(countries):
    coast, border = split_edges(countries)
    land = []
    for polygons in countries:
        rings = [thin([snap(p) for p in ring]) for rings in polygons for ring in rings]
        land.append('<path d="%s"/>' % path_data(rings, close=True))

    svg = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
        % (WIDTH, HEIGHT, WIDTH, HEIGHT),
        '<rect width="%d" height="%d" fill="%s"/>' % (WIDTH, HEIGHT, MARGIN_BG),
        '<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>' % (MARGIN, MARGIN, MAP_W, MAP_H, SEA),
        '<g fill="%s" fill-rule="evenodd" stroke="none">%s</g>' % (LAND, "".join(land)),
        '<path d="%s" fill="none" stroke="%s" stroke-width="0.8" stroke-linejoin="round"/>'
        % (path_data([thin(r) for r in border], close=False), BORDER),
        '<path d="%s" fill="none" stroke="%s" stroke-width="0.9" stroke-linejoin="round"/>'
        % (path_data([thin(r) for r in coast], close=False), COAST),
        # UPS covers the caps beyond UTM's limits.
        '<g fill="%s" fill-opacity="0.13">' % POLAR_SHADE
        + '<rect x="%d" y="%d" width="%d" height="%.1f"/>' % (MARGIN, MARGIN, MAP_W, y_of(NORTH_EDGE) - MARGIN)
        + '<rect x="%d" y="%.1f" width="%d" height="%.1f"/>'
        % (MARGIN, y_of(SOUTH_EDGE), MAP_W, MARGIN + MAP_H - y_of(SOUTH_EDGE))
        + "</g>",
        grid_svg(),
        '<rect x="%d" y="%d" width="%d" height="%d" fill="none" stroke="%s" stroke-width="1"/>'
        % (MARGIN, MARGIN, MAP_W, MAP_H, TEXT),
        labels_svg(),
        "</svg>",
    ]
    return "\n".join(svg)


def run(*cmd):
    if shutil.which(cmd[0]) is None:
        sys.exit("%s not found: see tools/README.md for the packages this tool needs" % cmd[0])
    subprocess.run(cmd, check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--gpkg", default=DEFAULT_GPKG, help="Natural Earth countries GeoPackage")
    parser.add_argument("--out", default=DEFAULT_OUT, help="PNG to write")
    parser.add_argument("--svg", help="also keep the intermediate SVG here")
    parser.add_argument("--list-zones", action="store_true",
                        help="print the zone cells and the shaded areas the map draws, and stop")
    args = parser.parse_args()
    if args.list_zones:
        sys.stdout.write(list_zones())
        return

    svg = build_svg(load_countries(args.gpkg))
    with tempfile.TemporaryDirectory() as tmp:
        svg_path = args.svg or os.path.join(tmp, "map.svg")
        with open(svg_path, "w", encoding="utf-8") as f:
            f.write(svg)
        full = os.path.join(tmp, "full.png")
        run("rsvg-convert", "-f", "png", "-o", full, svg_path)
        small = os.path.join(tmp, "small.png")
        run("pngquant", "--quality=70-95", "--speed=1", "--strip", "--output", small, full)
        run("optipng", "-quiet", "-o5", small)
        os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
        shutil.copyfile(small, args.out)
    print("%s: %d x %d, %d bytes" % (args.out, WIDTH, HEIGHT, os.path.getsize(args.out)))


if __name__ == "__main__":
    main()
