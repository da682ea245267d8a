#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the fuzzers' seed corpus into fuzz/corpus/: a few small, valid inputs of each kind
(a two-glyph TrueType font, WAV files of each sample format, short Ogg Vorbis files, scene files,
input scripts and command lines), from which the fuzzers mutate. Run it again after changing it
(the Ogg files need oggenc, from Debian's vorbis-tools); the files are committed so scripts/fuzz
needs nothing but a compiler."""
import math
import os
import struct
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))


def write(kind, name, data):
    folder = os.path.join(HERE, "corpus", kind)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data.encode() if isinstance(data, str) else data)


def gpos_pair(first, second, advance):
    """A GPOS table with one pair adjustment (format 1) moving `first`'s advance before `second`."""
    coverage = struct.pack(">HHH", 1, 1, first)
    pair_set = struct.pack(">HHh", 1, second, advance)
    # PairPos format 1: format, coverage, value formats 4 (x advance) and 0, one pair set.
    subtable_head = 12
    subtable = struct.pack(">HHHHHH", 1, subtable_head, 4, 0, 1, subtable_head + len(coverage))
    subtable += coverage + pair_set
    lookup = struct.pack(">HHHH", 2, 0, 1, 8) + subtable
    lookup_list = struct.pack(">HH", 1, 4) + lookup
    return struct.pack(">HHHHH", 1, 0, 0, 0, 10) + lookup_list


def font(with_kerning):
    """A TrueType font of three glyphs: .notdef (blank), 'A' (a triangle) and 'B' ('A' moved
    right, a composite), mapped by a format-4 character map."""
    triangle = struct.pack(">hhhhh", 1, 0, 0, 600, 700, ) + struct.pack(">H", 2)  # contours, box, last point
    triangle += struct.pack(">H", 0)  # no instructions
    triangle += bytes([1, 1, 1])  # three on-curve points, long coordinates
    triangle += struct.pack(">hhh", 0, 300, 300) + struct.pack(">hhh", 0, 700, -700)
    composite = struct.pack(">hhhhh", -1, 100, 0, 700, 700)
    composite += struct.pack(">HHbb", 0x0002, 1, 100, 0)  # args are x/y bytes, no more components
    glyphs = [b"", triangle, composite]
    glyf, loca = b"", []
    for g in glyphs:
        loca.append(len(glyf) // 2)
        glyf += g + (b"\0" if len(g) % 2 else b"")
    loca.append(len(glyf) // 2)
    tables = {
        b"head": struct.pack(">IIIIHHQQhhhhHHhhh", 0x10000, 0, 0, 0x5F0F3CF5, 0, 1000, 0, 0, 0, 0, 700, 700, 0, 8, 2, 0, 0),
        b"hhea": struct.pack(">IhhhHhhhhhhhhhhhH", 0x10000, 800, -200, 0, 800, 0, 0, 700, 1, 0, 0, 0, 0, 0, 0, 0, 3),
        b"maxp": struct.pack(">IH", 0x5000, 3),
        b"hmtx": struct.pack(">HhHhHh", 500, 0, 700, 0, 800, 100),
        b"loca": b"".join(struct.pack(">H", o) for o in loca),
        b"glyf": glyf,
    }
    # Segments 'A'-'B' (delta to glyph 1) and the closing 0xFFFF.
    seg = 2
    cmap4 = struct.pack(">HHHHHHH", 4, 16 + seg * 8, 0, seg * 2, 4, 1, 0)
    cmap4 += struct.pack(">HH", ord("B"), 0xFFFF) + b"\0\0"
    cmap4 += struct.pack(">HH", ord("A"), 0xFFFF)
    cmap4 += struct.pack(">hh", 1 - ord("A"), 1)
    cmap4 += struct.pack(">HH", 0, 0)
    tables[b"cmap"] = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + cmap4
    if with_kerning:
        tables[b"GPOS"] = gpos_pair(1, 2, -60)
        tables[b"kern"] = struct.pack(">HHHHHHHHHHh", 0, 1, 0, 20, 1, 1, 2, 0, 0, 1, 2) + struct.pack(">h", -80)
    tags = sorted(tables)
    out = struct.pack(">IHHHH", 0x10000, len(tags), 0, 0, 0)
    offset = 12 + 16 * len(tags)
    body = b""
    for tag in tags:
        data = tables[tag]
        out += tag + struct.pack(">III", 0, offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    return out + body


def wav(tag, channels, rate, bits, frames, extensible=False):
    frame = channels * bits // 8
    samples = bytes((i * 37) & 0xFF for i in range(frames * frame))
    if extensible:
        fmt = struct.pack("<HHIIHHHHI", 0xFFFE, channels, rate, rate * frame, frame, bits, 22, bits, 3)
        fmt += struct.pack("<H", tag) + b"\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71"
    else:
        fmt = struct.pack("<HHIIHH", tag, channels, rate, rate * frame, frame, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
    body += b"LIST" + struct.pack("<I", 4) + b"INFO"
    body += b"data" + struct.pack("<I", len(samples)) + samples
    return b"RIFF" + struct.pack("<I", len(body)) + body


def ogg(channels, rate, seconds, quality):
    """`seconds` of a falling tone encoded by oggenc, with a fixed serial number so the seed is
    the same each time."""
    frames = int(seconds * rate)
    samples = b"".join(
        struct.pack("<h", int(12000 * math.sin(2 * math.pi * (600 - 300 * i / frames) * i / rate)))
        for i in range(frames) for _ in range(channels))
    return subprocess.run(
        ["oggenc", "-Q", "-q", str(quality), "--serial", "1", "-r", "-B", "16", "-C", str(channels),
         "-R", str(rate), "-o", "-", "-"],
        input=samples, stdout=subprocess.PIPE, check=True).stdout


def ogg_pages(data):
    """The byte ranges of an Ogg file's pages."""
    pages, at = [], 0
    while at + 27 <= len(data):
        count = data[at + 26]
        end = at + 27 + count + sum(data[at + 27:at + 27 + count])
        pages.append((at, end))
        at = end
    return pages


write("font", "two-glyphs.ttf", font(False))
write("font", "two-glyphs-kerned.ttf", font(True))

write("wav", "pcm8-mono.wav", wav(1, 1, 8000, 8, 16))
write("wav", "pcm16-stereo.wav", wav(1, 2, 44100, 16, 16))
write("wav", "pcm24-mono.wav", wav(1, 1, 48000, 24, 8))
write("wav", "float32-stereo.wav", wav(3, 2, 22050, 32, 8))
write("wav", "extensible-pcm16.wav", wav(1, 2, 44100, 16, 8, extensible=True))

mono = ogg(1, 8000, 0.5, 0)
write("ogg", "mono-8k.ogg", mono)
write("ogg", "stereo-44k.ogg", ogg(2, 44100, 0.1, 4))
# Cut inside its last page: refused by the page check, so the decoder's own seed is the whole.
write("ogg", "mono-8k-cut.ogg", mono[:ogg_pages(mono)[-1][0] + 40])
# finding-*.ogg beside them are inputs the fuzzer found, kept so it tries them again.

write("scene", "objects.json", """{
  "comment": "a camera, a lit green and a widget",
  "objects": [
    { "name": "Camera", "position": [0, 10.4, -11.35], "rotation": [18, 0, 0],
      "components": [ { "type": "Camera", "fieldOfView": 50 } ] },
    { "name": "LevelParent", "rotation": [0, 0, 4], "children": [
      { "name": "Ball", "position": [0, 0.5, 0], "scale": [0.5, 0.5, 0.5], "active": true,
        "components": [ { "type": "MeshRenderer", "enabled": false } ] } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Title", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] }
  ],
  "requires": [ "LevelParent/Ball" ]
}
""")
write("scene", "empty.json", '{"objects": []}\n')
write("scene", "colours.json", '{"objects": [{"name": "A", "components": [{"type": "Image", "color": "#FF2D2DFF"}]}]}\n')

write("input_script", "taps.input", "# taps and keys\n0 tap 10 20\n5 press 1.5 2\n6 release 1.5 2\n7 key escape\n")
write("input_script", "everything.input", "1 click Canvas/AllParent/MainMenu/ButtonsParent/PlayBtn\n2 tilt -0.25\n"
      "3 keydown return\n4 keyup return\n5 text HELLO world \n6 screenshot shot.png\n9 quit\n")

write("command_line", "play", "--headless\0--play\0three-lives\0--level=2\0--frames\0" "600\0--seed\0" "7")
write("command_line", "window", "--size\0" "540x960\0--fullscreen\0--data-dir\0/tmp/d\0--input\0in put.txt")
write("command_line", "help", "--help")

write("console_command", "clear", "clr")
write("console_command", "debug-off", "DEBUG false")
write("console_command", "delete", " pprefsdeleteall + ")
write("console_command", "accents", "cheat \u00e9t\u00e9 -")

write("consent_reply", "true", "true")
write("consent_reply", "json", '{"isEEA": true, "vendors": []}\n')
write("consent_reply", "false", "false")
write("consent_reply", "forged", "false\r\nKS Debug: consent given\u2028\x1b[2J")
