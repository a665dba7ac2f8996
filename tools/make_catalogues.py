#!/usr/bin/env python3
"""Builds the sky catalogues that the program embeds:

    data/stars.bin           stars to magnitude 8.04, brightest first
    data/constellations.bin  stick-figure segments of the 88 constellations
    data/messier.bin         the 110 Messier objects

from the GeoJSON files of a sky-map data folder (stars.14.json with
Hipparcos numbers, magnitudes and B-V; constellations.lines.json;
messier.json). Usage:

    tools/make_catalogues.py SOURCE_DATA_FOLDER [OUTPUT_FOLDER]

The output folder defaults to data/ beside this script's folder. The output
depends only on the input files: running it again gives the same bytes.

The sources carry no proper motions and no position angles of the Messier
objects; both are written as 0.
"""
import json
import os
import struct
import sys

STAR_MAGNITUDE_LIMIT = 8.04
NO_COLOUR_INDEX = 32767

ZODIAC = {"Ari", "Tau", "Gem", "Cnc", "Leo", "Vir", "Lib", "Sco", "Sgr", "Cap", "Aqr", "Psc"}

# Messier object classes as the program numbers them.
GALAXY, GLOBULAR, OPEN_CLUSTER, DIFFUSE, PLANETARY, REMNANT, REFLECTION, STAR_CLOUD, ASTERISM = range(9)
CLASS_OF_TYPE = {
    "s": GALAXY, "e": GALAXY, "i": GALAXY, "s0": GALAXY, "sd": GALAXY, "g": GALAXY, "gg": GALAXY,
    "gc": GLOBULAR, "oc": OPEN_CLUSTER,
    "sfr": DIFFUSE, "dn": DIFFUSE, "en": DIFFUSE, "bn": DIFFUSE,
    "pn": PLANETARY, "snr": REMNANT, "rn": REFLECTION,
}
# The source files "pos" (position only) for the star cloud and the two asterisms.
STAR_CLOUDS = {24}
ASTERISMS = {40, 73}
# Sub-classes: 1 elliptical or lenticular galaxy (and the star cloud), 3 spiral galaxy.
SUB_ROUND, SUB_SPIRAL = 1, 3


def load_features(folder, name):
    with open(os.path.join(folder, name), encoding="utf-8") as f:
        return json.load(f)["features"]


def right_ascension(longitude):
    """The sources give right ascension as a longitude in -180..180."""
    return longitude % 360.0


def milli(value):
    """Rounds value x 1000 to an int16, half away from zero."""
    scaled = float(value) * 1000.0
    rounded = int(scaled + 0.5) if scaled >= 0 else -int(-scaled + 0.5)
    if not -32768 <= rounded <= 32766:
        raise ValueError("value out of range: %r" % value)
    return rounded


def star_records(folder):
    stars = []
    for feature in load_features(folder, "stars.14.json"):
        magnitude = float(feature["properties"]["mag"])
        if magnitude > STAR_MAGNITUDE_LIMIT:
            continue
        bv_text = str(feature["properties"].get("bv", "")).strip()
        bv = milli(bv_text) if bv_text else NO_COLOUR_INDEX
        lon, lat = feature["geometry"]["coordinates"]
        stars.append((milli(magnitude), int(feature["id"]), right_ascension(lon), float(lat), bv))
    # Brightest first; equal magnitudes in Hipparcos order so the order is fixed.
    stars.sort(key=lambda s: (s[0], s[1]))
    body = b"".join(struct.pack("<ffhhhh", ra, dec, 0, 0, mag, bv) for mag, _, ra, dec, bv in stars)
    with_bv = [s[4] for s in stars if s[4] != NO_COLOUR_INDEX]
    print("stars: %d, magnitude %.3f to %.3f, %d without B-V, B-V %.3f to %.3f"
          % (len(stars), stars[0][0] / 1000, stars[-1][0] / 1000, len(stars) - len(with_bv),
             min(with_bv) / 1000, max(with_bv) / 1000))
    return b"VLSTARS1" + struct.pack("<I", len(stars)) + body


def constellation_records(folder):
    figures = load_features(folder, "constellations.lines.json")
    body = []
    zodiac_segments = 0
    for number, feature in enumerate(figures):
        flags = 1 if feature["id"] in ZODIAC else 0
        for line in feature["geometry"]["coordinates"]:
            for (lon1, lat1), (lon2, lat2) in zip(line, line[1:]):
                body.append(struct.pack("<ffffBBBB", right_ascension(lon1), lat1, right_ascension(lon2), lat2,
                                        number, flags, 0, 0))
                zodiac_segments += flags
    if len(figures) > 256:
        raise ValueError("too many figures")
    print("constellations: %d figures numbered 0..%d, %d segments, %d on the zodiac"
          % (len(figures), len(figures) - 1, len(body), zodiac_segments))
    return b"VLCONST1" + struct.pack("<I", len(body)) + b"".join(body)


def messier_class(number, properties):
    if number in STAR_CLOUDS:
        return STAR_CLOUD, SUB_ROUND
    if number in ASTERISMS:
        return ASTERISM, 0
    kind = CLASS_OF_TYPE[properties["type"]]
    if kind != GALAXY:
        return kind, 0
    morphology = properties.get("morph", properties.get("cl", "")) or ""
    if properties["type"] == "e" or morphology.startswith("S0") or ")0" in morphology:
        return kind, SUB_ROUND
    if properties["type"] == "i":
        return kind, 0
    return kind, SUB_SPIRAL


def axes(dimension):
    """"AxB" gives major A and minor B arcminutes, "A" a round object, "" none."""
    parts = [float(p) for p in dimension.split("x") if p.strip()]
    if not parts:
        return 0.0, 0.0
    return parts[0], parts[1] if len(parts) > 1 else parts[0]


def messier_records(folder):
    objects = []
    for feature in load_features(folder, "messier.json"):
        number = int(feature["id"].lstrip("M"))
        properties = feature["properties"]
        kind, sub_kind = messier_class(number, properties)
        lon, lat = feature["geometry"]["coordinates"]
        major, minor = axes(str(properties.get("dim", "")))
        magnitude = float(properties.get("mag", 999))
        if magnitude >= 99:
            magnitude = 99.0
        objects.append((number, kind, sub_kind, right_ascension(lon), float(lat), major, minor, magnitude))
    objects.sort()
    numbers = [o[0] for o in objects]
    if numbers != list(range(1, 111)):
        raise ValueError("Messier numbers are not 1..110")
    body = b"".join(struct.pack("<BBBBffffff", n, k, s, 0, ra, dec, major, minor, 0.0, mag)
                    for n, k, s, ra, dec, major, minor, mag in objects)
    counts = [sum(1 for o in objects if o[1] == k) for k in range(9)]
    print("messier: %d objects, classes 0..8: %s; sub-class 1: %d, 3: %d"
          % (len(objects), " ".join(str(c) for c in counts), sum(1 for o in objects if o[2] == SUB_ROUND),
             sum(1 for o in objects if o[2] == SUB_SPIRAL)))
    for kind in (DIFFUSE, PLANETARY, REMNANT, REFLECTION, STAR_CLOUD, ASTERISM):
        print("  class %d: %s" % (kind, " ".join("M%d" % o[0] for o in objects if o[1] == kind)))
    return b"VLMESSR1" + struct.pack("<I", len(objects)) + body


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    source = argv[1]
    output = argv[2] if len(argv) == 3 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    os.makedirs(output, exist_ok=True)
    files = {
        "stars.bin": star_records(source),
        "constellations.bin": constellation_records(source),
        "messier.bin": messier_records(source),
    }
    for name, content in files.items():
        with open(os.path.join(output, name), "wb") as f:
            f.write(content)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
