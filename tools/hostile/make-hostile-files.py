#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the hostile plans, pictures, drawings and language files the
program must refuse or read within its bounds, at their full size. The test
suite and the fuzz corpora keep small forms of each; these are for trying
the program and camsite-calc by hand, and for measuring.

    tools/hostile/make-hostile-files.py OUTPUT-FOLDER [TEMPLATE.camplan]

TEMPLATE is any plan saved by the program (by default the seed plan of the
plan reader's fuzz corpus); the plans here are made from copies of it with
the sqlite3 module. The JPEGs need cjpeg (Debian: libjpeg-turbo-progs).
"""

import os
import shutil
import sqlite3
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def plan_copy(template, out, name):
    path = os.path.join(out, name)
    shutil.copyfile(template, path)
    return path


def run_sql(path, sql):
    db = sqlite3.connect(path)
    db.executescript(sql)
    db.commit()
    db.close()


def camera_columns(path):
    db = sqlite3.connect(path)
    names = [row[1] for row in db.execute("PRAGMA table_info(cameras)")]
    db.close()
    return [n for n in names if n != "seq"]


def numbers(count):
    return ("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d) " % count)


def large_plan(template, out, name, cameras, lines, polygons, icons):
    """A plan with the given number of each item, spread over 4 km."""
    path = plan_copy(template, out, name)
    others = camera_columns(path)
    moved = [c if c not in ("x", "y") else ("(i % 100) * 40.0" if c == "x" else "(i / 100) * 40.0")
             for c in others]
    sql = "DELETE FROM cameras WHERE seq > (SELECT min(seq) FROM cameras);"
    sql += "DELETE FROM lines; DELETE FROM polygon_vertices; DELETE FROM icons;"
    if cameras > 1:
        sql += numbers(cameras - 1) + "INSERT INTO cameras(seq, %s) SELECT i + 1000000, %s FROM n, cameras " \
               "WHERE seq = (SELECT min(seq) FROM cameras);" % (", ".join(others), ", ".join(moved))
    sql += numbers(lines) + "INSERT INTO lines SELECT i, (i % 200) * 20.0, (i / 200) * 20.0, " \
                            "(i % 200) * 20.0 + 15, (i / 200) * 20.0 + 5, '#1060c0', 2 FROM n;"
    sql += numbers(polygons) + "INSERT INTO polygon_vertices SELECT i, v, (i % 100) * 40.0 + v * 20, " \
                               "(i / 100) * 40.0 + (v % 2) * 20 FROM n, (SELECT 0 AS v UNION ALL SELECT 1 " \
                               "UNION ALL SELECT 2);"
    sql += numbers(icons) + "INSERT INTO icons SELECT i, 1 + i % 3, (i % 200) * 20.0 + 10, " \
                            "(i / 200) * 20.0 + 10, 'M' || i FROM n;"
    run_sql(path, sql)
    return path


def plans(template, out):
    # A column that makes 900 MB of text out of nothing when read.
    run_sql(plan_copy(template, out, "generated-column.camplan"),
            "ALTER TABLE cameras ADD COLUMN notes TEXT GENERATED ALWAYS AS "
            "(hex(zeroblob(450000000))) VIRTUAL;")
    run_sql(plan_copy(template, out, "generated-column-900.camplan"),
            "ALTER TABLE cameras ADD COLUMN notes TEXT GENERATED ALWAYS AS "
            "(hex(zeroblob(900000000))) VIRTUAL;")
    db = sqlite3.connect(template)
    picture_sql = db.execute("SELECT sql FROM sqlite_schema WHERE name = 'picture'").fetchone()[0]
    db.close()
    generated = picture_sql.replace("data BLOB NOT NULL",
                                    "data BLOB NOT NULL GENERATED ALWAYS AS (zeroblob(900000000)) VIRTUAL")
    run_sql(plan_copy(template, out, "generated-picture.camplan"),
            "CREATE TABLE p2 AS SELECT * FROM picture; DROP TABLE picture; " + generated + ";"
            "INSERT INTO picture(id, format, x, y, page, render_width, render_height, dots_per_metre, file_name) "
            "SELECT id, format, x, y, page, render_width, render_height, dots_per_metre, file_name FROM p2;"
            "DROP TABLE p2;")
    # At the limits the program supports, and one item past each.
    large_plan(template, out, "at-the-limits.camplan", 5000, 20000, 5000, 20000)
    large_plan(template, out, "cameras-5001.camplan", 5001, 0, 0, 0)
    large_plan(template, out, "lines-20001.camplan", 1, 20001, 0, 0)
    large_plan(template, out, "polygons-5001.camplan", 1, 0, 5001, 0)
    large_plan(template, out, "icons-20001.camplan", 1, 0, 0, 20001)
    large_plan(template, out, "far-past-the-limits.camplan", 10000, 100000, 50000, 100000)


def gray_ppm(width, height):
    header = b"P5\n%d %d\n255\n" % (width, height)
    row = bytes((x * 7) & 0xFF for x in range(width))
    return header + row * height


def jpeg_segments(data):
    """(marker, bytes) of each segment; a scan keeps its coded data."""
    out = []
    i = 2
    while i < len(data):
        assert data[i] == 0xFF
        marker = data[i + 1]
        if marker == 0xD9:
            out.append((marker, data[i:i + 2]))
            break
        length = struct.unpack(">H", data[i + 2:i + 4])[0]
        end = i + 2 + length
        if marker == 0xDA:
            while not (data[end] == 0xFF and data[end + 1] not in (0x00,) and not 0xD0 <= data[end + 1] <= 0xD7):
                end += 1
        out.append((marker, data[i:end]))
        i = end
    return out


def many_scan_jpeg(path, side, scans):
    """A grey progressive JPEG of side x side in `scans` scans: a valid
    progression of 64 scans, its last scan repeated to make up the count
    (decoders go on past such a repeat with a warning)."""
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "scans.txt")
        # cjpeg writes at most 100 scans: the DC, then each AC
        # coefficient in a scan of its own.
        with open(script, "w") as f:
            f.write("0: 0 0 0 0;\n")
            for k in range(1, 64):
                f.write("0: %d %d 0 0;\n" % (k, k))
        ppm = os.path.join(tmp, "in.pgm")
        with open(ppm, "wb") as f:
            f.write(gray_ppm(side, side))
        jpeg = subprocess.run(["cjpeg", "-grayscale", "-scans", script, ppm], check=True,
                              stdout=subprocess.PIPE).stdout
    segments = jpeg_segments(jpeg)
    last_scan = [s for m, s in segments if m == 0xDA][-1]
    have = sum(1 for m, _ in segments if m == 0xDA)
    body = b"".join(s for m, s in segments if m != 0xD9)
    with open(path, "wb") as f:
        f.write(b"\xff\xd8" + body + last_scan * max(0, scans - have) + b"\xff\xd9")


def photo_jpeg(tmp, side=480):
    ppm = os.path.join(tmp, "photo.ppm")
    with open(ppm, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (side, side))
        for y in range(side):
            f.write(bytes(((x * 3 + y) & 0xFF, (x ^ y) & 0xFF, (y * 5) & 0xFF)[c] for x in range(side)
                          for c in range(3)))
    return subprocess.run(["cjpeg", ppm], check=True, stdout=subprocess.PIPE).stdout


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def small_png(width, height):
    raw = b"".join(b"\x00" + bytes((x * 16) & 0xFF for x in range(width * 3)) for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + png_chunk(b"IDAT", zlib.compress(raw)) + png_chunk(b"IEND", b""))


def rle_bmp(width, height, rows):
    codes = bytearray()
    for y in range(rows):
        for x in range(0, width, 255):
            codes += bytes((min(255, width - x), (y * 3) & 0xFF))
        codes += b"\x00\x00"
    palette = b"".join(struct.pack("<I", i * 0x010101) for i in range(256))
    offset = 14 + 40 + len(palette)
    header = b"BM" + struct.pack("<IHHI", offset + len(codes), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, len(codes), 0, 0, 256, 0)
    return header + info + palette + bytes(codes)


def pictures(out):
    many_scan_jpeg(os.path.join(out, "scans-1000.jpg"), 8192, 1000)
    many_scan_jpeg(os.path.join(out, "scans-20000.jpg"), 8192, 20000)
    with tempfile.TemporaryDirectory() as tmp:
        photo = photo_jpeg(tmp)
    third = photo[:len(photo) // 3] + b"\xff\xd9"
    at = photo.index(b"JFIF\x00")
    with open(os.path.join(out, "cut-jfif-2.01.jpg"), "wb") as f:
        f.write(third[:at + 5] + b"\x02\x01" + third[at + 7:])
    with open(os.path.join(out, "cut-stray-byte.jpg"), "wb") as f:
        f.write(third[:2] + b"\x00" + third[2:])
    with open(os.path.join(out, "rle-8000-data-missing.bmp"), "wb") as f:
        f.write(rle_bmp(8000, 8000, 5))
    # 400 compressed text chunks of 7.9 MB each, before the picture.
    png = small_png(16, 16)
    text = zlib.compress(b"a" * 7900000, 9)
    chunk = png_chunk(b"zTXt", b"Comment\x00\x00" + text)
    idat = png.index(b"IDAT") - 4
    with open(os.path.join(out, "text-chunks.png"), "wb") as f:
        f.write(png[:idat] + chunk * 400 + png[idat:])


def drawings(out):
    svg = (b'<svg xmlns="http://www.w3.org/2000/svg" width="100mm" height="50mm" viewBox="0 0 100 50">'
           b'<rect width="50" height="50" fill="#c80000"/>')
    # 1.5 GB of white space in a compressed drawing.
    packer = zlib.compressobj(9, zlib.DEFLATED, 31)
    with open(os.path.join(out, "bomb.svgz"), "wb") as f:
        f.write(packer.compress(svg))
        block = b" " * (64 << 20)
        for _ in range(24):
            f.write(packer.compress(block))
        f.write(packer.compress(b"</svg>"))
        f.write(packer.flush())
    with open(os.path.join(out, "strip-1e9-by-500.svg"), "wb") as f:
        f.write(b'<svg xmlns="http://www.w3.org/2000/svg" width="1e9" height="500">'
                b'<rect width="1e9" height="500" fill="#c80000"/></svg>')


def language_files(out):
    with open(os.path.join(ROOT, "language", "ENU.xml"), "rb") as f:
        english = f.read()
    first = english.index(b"<string>") + len(b"<string>")
    with open(os.path.join(out, "invalid-utf8.xml"), "wb") as f:
        f.write(english[:first] + b"\xff\xfe\xc0\x80" + english[first:])
    laughs = b'<?xml version="1.0"?>\n<!DOCTYPE l [<!ENTITY a "aaaaaaaaaa">'
    for i in range(1, 10):
        laughs += b'<!ENTITY %c "%s">' % (ord("a") + i, (b"&%c;" % (ord("a") + i - 1)) * 10)
    laughs += b"]>\n<language><string>&j;</string></language>\n"
    with open(os.path.join(out, "billion-laughs.xml"), "wb") as f:
        f.write(laughs)
    open(os.path.join(out, "empty.xml"), "wb").close()
    with open(os.path.join(out, "binary.xml"), "wb") as f:
        f.write(bytes((i * 7919) & 0xFF for i in range(4096)))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    template = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "tests", "fuzz", "corpus", "planreader",
                                                                  "plan.camplan")
    os.makedirs(out, exist_ok=True)
    plans(template, out)
    pictures(out)
    drawings(out)
    language_files(out)
    print("written to", out)


if __name__ == "__main__":
    main()
