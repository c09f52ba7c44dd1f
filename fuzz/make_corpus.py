#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora under fuzz/corpus/<target>/ from the tests' fixtures
and from the cases the tests spell out inline. Run again after a fixture changes; the output
is committed, so the fuzz runs need nothing but the repository. The sound targets' seeds come
from the program write_sound_seeds instead (see fuzz/CMakeLists.txt)."""
import hashlib
import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CORPUS = os.path.join(HERE, "corpus")


def put(target, data, name=None):
    if isinstance(data, str):
        data = data.encode()
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    name = name or hashlib.sha1(data).hexdigest()[:16]
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def fixtures(folder, ext):
    base = os.path.join(ROOT, folder)
    for dirpath, _, files in sorted(os.walk(base)):
        for f in sorted(files):
            if f.endswith(ext):
                path = os.path.join(dirpath, f)
                yield os.path.relpath(path, base).replace(os.sep, "_"), open(path, "rb").read()


# Save streams: one class record in a library, members of every kind the reader takes.
def lps(text):
    b = text.encode()
    out = bytearray()
    n = len(b)
    while True:
        byte = n & 0x7F
        n >>= 7
        out.append(byte | (0x80 if n else 0))
        if not n:
            return bytes(out) + b


def stream(library, cls, members):
    out = bytearray(b"\x00" + struct.pack("<iiii", 1, -1, 1, 0))
    if library:
        out += b"\x0c" + struct.pack("<i", 2) + lps(library) + b"\x05"
    else:
        out += b"\x04"
    out += struct.pack("<i", 1) + lps(cls) + struct.pack("<i", len(members))
    for name, _, _ in members:
        out += lps(name)
    out += bytes(0 for _ in members)  # every member a primitive
    out += bytes(code for _, code, _ in members)
    if library:
        out += struct.pack("<i", 2)
    for _, code, value in members:
        out += struct.pack({8: "<i", 1: "<?", 11: "<f", 6: "<d"}[code], value)
    return bytes(out + b"\x0b")


LIB = "Beatskate, Version=1.2.0.0, Culture=neutral, PublicKeyToken=null"
STREAMS = {
    "game_data": stream(LIB, "GameData", [("Level", 8, 2)]),
    "every_kind": stream(LIB, "GameData", [("Level", 8, 2), ("Sound", 1, True), ("Speed", 11, 1.25), ("Best", 6, 98.5)]),
    "system_class": stream("", "System.Drawing.Point", [("x", 8, 3)]),
    "no_members": stream("", "E", []),
}


def main():
    for target in ["fuzz_nrbf", "fuzz_base64", "fuzz_numbers", "fuzz_prefs", "fuzz_content", "fuzz_csv", "fuzz_tables",
                   "fuzz_assets"]:
        shutil.rmtree(os.path.join(CORPUS, target), ignore_errors=True)
    for name, data in STREAMS.items():
        put("fuzz_nrbf", data, name)

    import base64
    for text in ["", "Zg==", "Zm8=", "Zm9v", "Zm9vYg==", "Zm9vYmE=", "Zm9vYmFy", "//79/Pv6", "Zg", "Zg=", "Zm9vY",
                 "Zg==Zg==", "Z==="]:
        put("fuzz_base64", text)
    for data in STREAMS.values():
        put("fuzz_base64", base64.b64encode(data))

    for text in ["1,000.5", " -2.5e3 ", "+1.5", ".5", "5.", "1E+2", "2e-1", "1,234,567", "\t3\r\n", "0.1",
                 "16777217", "3.4028235e38", "1e-45", "0.000000000000000000000000000000000000000000000000001",
                 "Infinity", "-INFINITY", " nan ", "-0.0", "-1e-400", "1e39", "-1,000,000.25e-2", "1e309", "",
                 "1.2.3", ",5", "1,,0", "1.5,0", "1e+", "0x10", "1e99999999999999999999", "0.0001e99999999999",
                 "42", " -7 ", "+5", "007", "2147483647", "-2147483648", "2147483648"]:
        put("fuzz_numbers", text)

    envelope = '{"format":"beatskate-prefs","version":1,"values":%s}'
    for text in [envelope % '{}', envelope % '{"GameData":"AAEAAAD/////AQAAAAAAAAA=","a":"b"}',
                 envelope % '{"":"","\\u00e9":"\\ud83d\\ude00","n":"line\\nbreak"}',
                 '{\n  "format": "beatskate-prefs",\n  "version": 1,\n  "values": {\n    "k": "v"\n  }\n}\n',
                 '{"format":"beatskate-prefs"}', envelope % '{"ok":"x","bad":1}', envelope % '{"gone":null}',
                 '{"format":"beatskate-prefs","version":2,"values":{}}', '{"format":"other","version":1,"values":{}}',
                 '{"format":"beatskate-prefs","version":1,"values":{"a":"b', '{"a":"b"}', '[]', '']:
        put("fuzz_prefs", text)
    # Found before: a number beyond double range escaped the store as a raised failure.
    put("fuzz_prefs", envelope % '{"GameData":1e400}', "number_overflow")

    for name, data in fixtures("tests/engine/resources/fixtures", ".json"):
        put("fuzz_content", data, name)
    # Faults found before: a number beyond double range, nesting past the loader's limit.
    put("fuzz_content", '{"name": "a", "position": [1e400, 0, 0]}', "number_overflow")
    put("fuzz_content", '{"type": "ResFixture.ResSetting", "fields": {"Level": -1e999}}', "setting_number_overflow")
    put("fuzz_content", '{"name":"n"' + ',"children":[{"name":"n"' * 300 + "}]" * 300 + "}", "deep_nesting")

    for name, data in fixtures("tests/game/fixtures/assets/streaming", ".csv"):
        put("fuzz_csv", data, name)
        put("fuzz_tables", data, name)
    put("fuzz_csv", "h\n a , b ,c \n\n1,2.5,True\n\r\nx,,false\n", "edges")
    for name, data in fixtures("tests/game/fixtures/assets/Data", ".json"):
        put("fuzz_tables", data, name)

    # Asset files, each behind the byte that picks its kind (the table in fuzz_assets.cpp).
    png = tiny_png()
    assets = [(0, "material", '{"shader": "lit", "blend": "alpha", "floats": {"_IsSpeed": 0}, '
                              '"colours": {"_Color": [1, 0, 0, 1], "_Fog": "#80ff00ff"}, "textures": {"_MainTex": "T"}}'),
              (1, "texture", png), (6, "sprite", png),
              (4, "primitive_box", '{"primitive": "box", "size": [1, 2, 3]}'),
              (4, "primitive_sphere", '{"primitive": "sphere"}')]
    for name, data in fixtures("tests/engine/render/fixtures", ".gltf"):
        assets.append((3, name, data))
        assets.append((10, "model_" + name, data))
    assets.append((11, "curve", '{"keys": [[0, 1], [0.5, 2, 0, 0], {"time": 1, "value": 0}]}'))
    for name, data in fixtures("tests/engine/anim/fixtures/Anim", ".json"):
        assets.append((12, "clip_" + name, data))
        assets.append((13, "controller_" + name, data))
    for target, selector in (("fuzz_ogg", 7), ("fuzz_wav", 8)):
        folder = os.path.join(CORPUS, target)
        for f in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            assets.append((selector, f, open(os.path.join(folder, f), "rb").read()))
    for selector, name, data in assets:
        put("fuzz_assets", bytes([selector]) + (data.encode() if isinstance(data, str) else data), name)


def tiny_png():
    """A 2x2 RGBA PNG."""
    import zlib

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    rows = b"".join(b"\x00" + bytes([255, 0, 0, 255, 0, 255, 0, 128]) for _ in range(2))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    main()
