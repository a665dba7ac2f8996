#!/usr/bin/env python3
"""Builds the sky catalogues that the program embeds:

    data/stars.bin           stars to magnitude 8.04, brightest first
    data/constellations.bin  stick-figure segments of the 88 constellations
    data/messier.bin         the 110 Messier objects

from the GeoJSON files of a sky-map data folder (stars.14.json with
Hipparcos numbers, magnitudes and B-V; constellations.lines.json;
messier.json). Those files carry no proper motions and no position angles;
they are taken, when given, from

    --motions FILE           a Hipparcos/Tycho star list in the fixed columns
                             "hhmmss.ss sddmmss.s pmRA pmDEC ..." (mas/yr, pmRA
                             already times cos dec), matched by position
    --position-angles FILE   an SQLite catalogue of deep-sky objects with a
                             table cat(name "M n", position_angle degrees)

and written as 0 otherwise. Usage:

    tools/make_catalogues.py SKY_MAP_DATA_FOLDER [--motions FILE]
                             [--position-angles FILE] [--out FOLDER]

The output folder defaults to data/ beside this script's folder. The output
depends only on the input files: running it again gives the same bytes.
"""
import argparse
import collections
import json
import math
import os
import re
import sqlite3
import struct
import sys

STAR_MAGNITUDE_LIMIT = 8.04
NO_COLOUR_INDEX = 32767
# A star of the motion list is the same star when it lies this close.
MOTION_MATCH_ARCSEC = 10.0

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


def sexagesimal(text, hours):
    """"hhmmss.ss" or "sddmmss.s" in degrees."""
    sign = -1.0 if text[0] == "-" else 1.0
    digits = text.lstrip("+-")
    value = int(digits[0:2]) + int(digits[2:4]) / 60.0 + float(digits[4:]) / 3600.0
    return sign * value * (15.0 if hours else 1.0)


def load_motions(path):
    """(ra, dec, pmRA, pmDec) of every star in the list, degrees and mas/yr."""
    motions = []
    with open(path, encoding="latin-1") as f:
        for line in f:
            if line.startswith("#") or len(line) < 38:
                continue
            motions.append((sexagesimal(line[0:9], True), sexagesimal(line[10:19].strip(), False),
                            float(line[20:29]), float(line[29:38])))
    return motions


class MotionIndex:
    """Nearest star of the motion list within MOTION_MATCH_ARCSEC, by half-degree cells."""

    def __init__(self, motions):
        self.cells = collections.defaultdict(list)
        for m in motions:
            self.cells[self.cell(m[0], m[1])].append(m)

    @staticmethod
    def cell(ra, dec):
        return int(ra * 2) % 720, int((dec + 90.0) * 2)

    def find(self, ra, dec):
        best, best_separation = None, MOTION_MATCH_ARCSEC
        cx, cy = self.cell(ra, dec)
        sd, cd = math.sin(math.radians(dec)), math.cos(math.radians(dec))
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                for m in self.cells.get(((cx + dx) % 720, cy + dy), ()):
                    c = sd * math.sin(math.radians(m[1])) + cd * math.cos(math.radians(m[1])) * math.cos(
                        math.radians(ra - m[0]))
                    separation = math.degrees(math.acos(min(1.0, c))) * 3600.0
                    if separation < best_separation:
                        best, best_separation = m, separation
        return best


def motion_milli(value):
    """Proper motion in mas/yr as an int16 (the fastest stars stay far inside it)."""
    rounded = int(round(value))
    if not -32768 <= rounded <= 32767:
        raise ValueError("proper motion out of range: %r" % value)
    return rounded


def star_records(folder, motions):
    index = MotionIndex(motions) if motions else None
    matched = 0
    stars = []
    for feature in load_features(folder, "stars.14.json"):
        magnitude = float(feature["properties"]["mag"])
        if magnitude > STAR_MAGNITUDE_LIMIT:
            continue
        bv_text = str(feature["properties"].get("bv", "")).strip()
        bv = milli(bv_text) if bv_text else NO_COLOUR_INDEX
        lon, lat = feature["geometry"]["coordinates"]
        ra = right_ascension(lon)
        motion = index.find(ra, float(lat)) if index else None
        pm_ra, pm_dec = (motion_milli(motion[2]), motion_milli(motion[3])) if motion else (0, 0)
        matched += motion is not None
        stars.append((milli(magnitude), int(feature["id"]), ra, float(lat), pm_ra, pm_dec, bv))
    # Brightest first; equal magnitudes in Hipparcos order so the order is fixed.
    stars.sort(key=lambda s: (s[0], s[1]))
    body = b"".join(struct.pack("<ffhhhh", ra, dec, pm_ra, pm_dec, mag, bv)
                    for mag, _, ra, dec, pm_ra, pm_dec, bv in stars)
    with_bv = [s[6] for s in stars if s[6] != NO_COLOUR_INDEX]
    print("stars: %d, magnitude %.3f to %.3f, %d without B-V, B-V %.3f to %.3f, %d with proper motion"
          % (len(stars), stars[0][0] / 1000, stars[-1][0] / 1000, len(stars) - len(with_bv),
             min(with_bv) / 1000, max(with_bv) / 1000, matched))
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


def load_position_angles(path):
    """Position angles (degrees) of the Messier objects that have one."""
    angles = {}
    connection = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    try:
        for name, angle in connection.execute("SELECT name, position_angle FROM cat WHERE name LIKE 'M %'"):
            match = re.fullmatch(r"M (\d+)", name or "")
            if match and angle is not None:
                angles[int(match.group(1))] = float(angle)
    finally:
        connection.close()
    return angles


def messier_records(folder, position_angles):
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
        objects.append((number, kind, sub_kind, right_ascension(lon), float(lat), major, minor,
                        position_angles.get(number, 0.0), magnitude))
    objects.sort()
    numbers = [o[0] for o in objects]
    if numbers != list(range(1, 111)):
        raise ValueError("Messier numbers are not 1..110")
    body = b"".join(struct.pack("<BBBBffffff", n, k, s, 0, ra, dec, major, minor, pa, mag)
                    for n, k, s, ra, dec, major, minor, pa, mag in objects)
    counts = [sum(1 for o in objects if o[1] == k) for k in range(9)]
    print("messier: %d objects, classes 0..8: %s; sub-class 1: %d, 3: %d; %d with a position angle"
          % (len(objects), " ".join(str(c) for c in counts), sum(1 for o in objects if o[2] == SUB_ROUND),
             sum(1 for o in objects if o[2] == SUB_SPIRAL), sum(1 for o in objects if o[0] in position_angles)))
    for kind in (DIFFUSE, PLANETARY, REMNANT, REFLECTION, STAR_CLOUD, ASTERISM):
        print("  class %d: %s" % (kind, " ".join("M%d" % o[0] for o in objects if o[1] == kind)))
    return b"VLMESSR1" + struct.pack("<I", len(objects)) + body


def main(argv):
    parser = argparse.ArgumentParser(description="Builds the sky catalogues.")
    parser.add_argument("source", help="folder with stars.14.json, constellations.lines.json, messier.json")
    parser.add_argument("--motions", help="Hipparcos/Tycho star list with proper motions")
    parser.add_argument("--position-angles", help="SQLite deep-sky catalogue with position angles")
    parser.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))
    args = parser.parse_args(argv[1:])
    motions = load_motions(args.motions) if args.motions else []
    angles = load_position_angles(args.position_angles) if args.position_angles else {}
    os.makedirs(args.out, exist_ok=True)
    files = {
        "stars.bin": star_records(args.source, motions),
        "constellations.bin": constellation_records(args.source),
        "messier.bin": messier_records(args.source, angles),
    }
    for name, content in files.items():
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(content)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
