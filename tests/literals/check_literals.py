#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails, naming each file and line, when game code writes a scene path or a saved key as a text
literal outside the two tables that own them (game/ScenePaths.*, data/SavedKeys.h).

A scene path is any object path of the game's scenes (from a root, or the tail of one from a
'/' on) and the name of any object the code may look up by itself; a saved key is any key of
data/SavedKeys.h. The names a component's fields are registered under (Field, ClassField) are
the registry's own and may equal a key.

usage: check_literals.py ROOT [--scan DIR ...] [--scenes FILE ...]
"""
import argparse
import json
import os
import re
import sys

GAME_DIRS = ["game", "ui", "data", "boot", "engage", "fx", "console", "app"]
TABLES = {"game/ScenePaths.cpp", "game/ScenePaths.h", "data/SavedKeys.h"}
SCENES = ["assets/scenes/main.json", "assets/scenes/loader.json"]


def literals(source):
    """(line, text) of every string literal, comments skipped."""
    out, i, line, n = [], 0, 1, len(source)
    while i < n:
        c = source[i]
        if c == "\n":
            line += 1
            i += 1
        elif source.startswith("//", i):
            while i < n and source[i] != "\n":
                i += 1
        elif source.startswith("/*", i):
            end = source.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += source.count("\n", i, end)
            i = end
        elif c == "'":
            i += 1
            while i < n and source[i] != "'":
                i += 2 if source[i] == "\\" else 1
            i += 1
        elif c == '"':
            start, j, text = line, i + 1, []
            while j < n and source[j] != '"':
                if source[j] == "\\":
                    text.append(source[j:j + 2])
                    j += 2
                else:
                    text.append(source[j])
                    j += 1
            out.append((start, "".join(text), source[max(0, i - 12):i]))
            i = j + 1
        else:
            i += 1
    return out


def scene_paths(files):
    paths, names, types = set(), set(), set()

    def walk(objs, prefix):
        for o in objs:
            p = prefix + o["name"]
            paths.add(p)
            names.add(o["name"])
            types.update(c.get("type", "") for c in o.get("components", []))
            walk(o.get("children", []), p + "/")

    for f in files:
        with open(f, encoding="utf-8") as fh:
            walk(json.load(fh).get("objects", []), "")
    # Every path of two names or more, from a root or from any name on.
    long_paths = set()
    for p in paths:
        parts = p.split("/")
        for k in range(0, len(parts) - 1):
            long_paths.add("/".join(parts[k:]))
    # A name alone that is also a component type's ("Logo") or a number (a row "0") says nothing.
    plain = {n for n in names if n in types or n.isdigit()}
    return long_paths, names - plain


def saved_keys(root):
    with open(os.path.join(root, "data/SavedKeys.h"), encoding="utf-8") as fh:
        return set(re.findall(r'Saved\w+\s+k\w+\{"([^"]+)"', fh.read()))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("root")
    ap.add_argument("--scan", nargs="*", default=GAME_DIRS)
    ap.add_argument("--scenes", nargs="*", default=SCENES)
    a = ap.parse_args()
    paths, names = scene_paths([os.path.join(a.root, s) for s in a.scenes])
    keys = saved_keys(a.root)
    found, files = [], 0
    for d in a.scan:
        for dirpath, _, filenames in os.walk(os.path.join(a.root, d)):
            for fn in sorted(filenames):
                if not fn.endswith((".cpp", ".h")):
                    continue
                full = os.path.join(dirpath, fn)
                rel = os.path.relpath(full, a.root)
                if rel in TABLES:
                    continue
                files += 1
                with open(full, encoding="utf-8") as fh:
                    src = fh.read()
                for line, text, before in literals(src):
                    t = text.rstrip("/")
                    if t in paths or t in names:
                        found.append(f"  {rel}:{line}: scene path \"{text}\" (game/ScenePaths.h)")
                    elif t in keys and not re.search(r"Field\(\s*$", before):
                        found.append(f"  {rel}:{line}: saved key \"{text}\" (data/SavedKeys.h)")
    if found:
        print("scene paths or saved keys written outside their tables:")
        print("\n".join(found))
        return 1
    print(f"{files} files: every scene path and saved key comes from its table")
    return 0


if __name__ == "__main__":
    sys.exit(main())
