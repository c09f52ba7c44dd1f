#!/usr/bin/python3
"""The page's font: the interface's font cut down to the letters the browser build needs, so the
page downloads a small part of it. The build runs it into the generated asset folder:

  page_font.py SOURCE.ttf OUT.ttf [TEXTS...]

Keeps the glyphs of the scripts common song names are written in (Latin with the accents of
Europe's languages, Vietnamese and pinyin, Greek, Cyrillic, the combining accents of names
written decomposed; not the rarer Latin letters of Latin Extended-B and -Additional), punctuation,
currency and music signs, U+FFFD (what the game draws for broken UTF-8), and every letter of the
game's own texts: TEXTS are files or folders of them, read as the screens' templates ("text"
values of .json files), tables (every cell of .csv files) and code (the string literals of .cpp
and .h files). A letter of those texts that the font itself lacks is named on one line and
left out (the font could never draw it).
Keeps the missing-glyph box with its outline, so a letter outside the kept scripts shows a box,
never nothing; keeps pair kerning, which the engine reads; drops hinting (the engine's
rasteriser does not run it), glyph substitution (the engine does not shape) and math tables.
Needs Debian's python3-fonttools (scripts/setup installs it).
"""
import csv
import json
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Ranges of code points kept whole, first and last.
KEPT_RANGES = [
    (0x0020, 0x007E),  # Basic Latin
    (0x00A0, 0x017F),  # Latin-1 and Latin Extended-A
    (0x01A0, 0x01A1),  # Vietnamese horned o
    (0x01AF, 0x01B0),  # Vietnamese horned u
    (0x01CD, 0x01DC),  # pinyin's vowels with tone marks
    (0x0218, 0x021B),  # Romanian s and t with a comma below
    (0x0300, 0x036F),  # combining accents
    (0x0370, 0x03FF),  # Greek
    (0x0400, 0x04FF),  # Cyrillic
    (0x1E80, 0x1E85),  # Welsh w with accents
    (0x1E9E, 0x1E9E),  # capital sharp s
    (0x1EA0, 0x1EF9),  # Vietnamese vowels with tone marks
    (0x2000, 0x206F),  # general punctuation: dashes, quotes, the ellipsis
    (0x20A0, 0x20CF),  # currency signs
    (0x2116, 0x2116),  # numero sign
    (0x2122, 0x2122),  # trade mark sign
    (0x2669, 0x266F),  # music signs
    (0xFFFD, 0xFFFD),  # the replacement character
]

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def texts_of_file(path):
    """The texts a template, table or source file holds."""
    with open(path, encoding="utf-8") as f:
        body = f.read()
    if path.endswith(".json"):
        found = []

        def walk(node):
            if isinstance(node, dict):
                for key, value in node.items():
                    if key == "text" and isinstance(value, str):
                        found.append(value)
                    else:
                        walk(value)
            elif isinstance(node, list):
                for value in node:
                    walk(value)

        walk(json.loads(body))
        return found
    if path.endswith(".csv"):
        return [cell for row in csv.reader(body.splitlines()) for cell in row]
    if path.endswith((".cpp", ".h")):
        return LITERAL.findall(body)
    if path.endswith((".html", ".js")):
        return [body]
    return []


def texts_of(paths):
    for path in paths:
        if os.path.isdir(path):
            for folder, _, files in sorted(os.walk(path)):
                for name in sorted(files):
                    yield from texts_of_file(os.path.join(folder, name))
        else:
            yield from texts_of_file(path)


def kept_code_points(texts):
    kept = set()
    for first, last in KEPT_RANGES:
        kept.update(range(first, last + 1))
    for text in texts:
        kept.update(ord(c) for c in text if ord(c) >= 0x20)
    return kept


def main(argv):
    if len(argv) < 3:
        sys.stderr.write("usage: page_font.py SOURCE.ttf OUT.ttf [TEXTS...]\n")
        return 2
    source, out, text_paths = argv[1], argv[2], argv[3:]
    try:
        texts = list(texts_of(text_paths))
        font = TTFont(source)
    except (OSError, ValueError) as e:
        sys.stderr.write("page_font: %s\n" % e)
        return 1
    wanted = kept_code_points(texts)
    has = font.getBestCmap()
    lacking = sorted({ord(c) for t in texts for c in t if ord(c) >= 0x20} - set(has))
    if lacking:
        print("page_font: %s has no glyph for %d letter(s) of the texts (left out): %s" %
              (os.path.basename(source), len(lacking), " ".join("U+%04X" % c for c in lacking)))

    options = subset.Options()
    options.notdef_outline = True  # the missing-glyph box keeps its outline
    options.hinting = False
    options.layout_features = ["kern"]
    options.drop_tables += ["GSUB", "MATH", "FFTM"]
    options.glyph_names = False
    options.name_IDs = [1, 2, 4, 6]  # family, style, full and PostScript names
    options.name_languages = [0x409]
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=sorted(wanted & set(has)))
    cutter.subset(font)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    font.save(out)
    print("page_font: %s: %d glyphs, %d bytes" % (out, len(font.getGlyphOrder()), os.path.getsize(out)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
