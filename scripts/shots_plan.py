#!/usr/bin/env python3
"""What scripts/shots shoots and the song it imports.

  shots_plan.py moments STREAMING   one line per moment of a run: "NAME LEVEL SECONDS", the track
                                    time to shoot at, found in the level tables of STREAMING
                                    (assets/streaming): the middle of the first piece of each kind
                                    (level 1 first, else the next level that has one), each level
                                    three seconds in and a second before its end (the finish gate),
                                    and the start of the densest three seconds of cubes of any level
  shots_plan.py song FILE           a 25 s click track with a tune (16-bit WAV, 22050 Hz) that the
                                    import makes a level of
"""
import csv
import math
import os
import struct
import sys

# Gallery name -> does a road row belong to it (the first one found is taken).
KINDS = [
    ("straight", lambda row, cubes: row["type"] == "straight" and row["speedup"] != "True" and cubes),
    ("speedup", lambda row, cubes: row["speedup"] == "True"),
    ("ramp", lambda row, cubes: row["type"] == "ramp"),
    ("flight", lambda row, cubes: row["type"] == "air"),  # its middle is the somersault's: upside down
    ("arc-left", lambda row, cubes: row["type"] == "arcLeft"),
    ("arc-right", lambda row, cubes: row["type"] == "arcRight"),
    ("bend-left", lambda row, cubes: row["type"] == "bendLeft"),
    ("bend-right", lambda row, cubes: row["type"] == "bendRight"),
    ("dip", lambda row, cubes: row["type"] == "dip"),
]
DENSE_WINDOW_MS = 3000


def read(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def moments(streaming):
    levels = read(os.path.join(streaming, "LevelData.csv"))
    tables = []
    for level in levels:
        roads = read(os.path.join(streaming, level["roadName"] + ".csv"))
        cubes = read(os.path.join(streaming, level["songName"] + ".csv"))
        tables.append((int(level["level"]), roads, [(float(c["time"]), c["type"]) for c in cubes]))
    for name, wanted in KINDS:
        found = None
        for level, roads, cubes in tables:
            for row in roads:
                start, length = float(row["time"]), float(row["lasttime"])
                pickups = any(start <= t < start + length and kind != "dead" for t, kind in cubes)
                if wanted(row, pickups):
                    found = (level, (start + length / 2) / 1000.0)
                    break
            if found:
                break
        if found:
            print(f"{name} {found[0]} {found[1]:.3f}")
        else:
            print(f"shots_plan: no level has a piece for {name}", file=sys.stderr)
    # Each level three seconds in (its own first theme) and a second before its end (its finish
    # gate ahead, in its last theme).
    for level, roads, _ in tables:
        print(f"opening-{level} {level} 3.000")
        print(f"finish-{level} {level} {max(0.0, float(roads[-1]['time']) - 1000) / 1000.0:.3f}")
    best = None
    for level, _, cubes in tables:
        times = sorted(t for t, _ in cubes)
        for i, t in enumerate(times):
            n = sum(1 for u in times[i:] if u < t + DENSE_WINDOW_MS)
            if best is None or n > best[0]:
                best = (n, level, t)
    if best:
        # A little before the first of them, so they all lie ahead of the skater.
        print(f"dense {best[1]} {max(0.0, best[2] - 300) / 1000.0:.3f}")


def song(path, seconds=25.0, bpm=120.0, rate=22050):
    """The browser test's click track: a drum on every beat, a hat between, a note every second beat."""
    out = [0.0] * int(seconds * rate)
    beat = 60.0 / bpm

    def add(at, length, voice):
        for i in range(int(at * rate), min(len(out), int((at + length) * rate))):
            out[i] += voice(i / rate - at)

    notes = [0, 3, 7, 5, 10, 7, 3, 5]
    t, n = 0.5, 0
    while t < seconds:
        add(t, 0.25, lambda x: 0.8 * math.exp(-x * 18) * math.sin(2 * math.pi * (55 + 90 * math.exp(-x * 30)) * x))
        add(t + beat / 2, 0.04, lambda x: 0.1 * math.exp(-x * 90) * math.sin(2 * math.pi * 7000 * x))
        if n % 2 == 0:
            f = 440 * 2 ** (notes[(n // 2) % 8] / 12)
            add(t, beat * 1.5, lambda x, f=f: 0.2 * math.exp(-x * 3) * math.sin(2 * math.pi * f * x))
        t += beat
        n += 1
    data = b"".join(struct.pack("<h", round(max(-1.0, min(1.0, v)) * 32767)) for v in out)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt ")
        f.write(struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16))
        f.write(b"data" + struct.pack("<I", len(data)) + data)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "moments":
        moments(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "song":
        song(sys.argv[2])
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
