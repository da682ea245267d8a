#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The literal check on a fixture tree: it names every path and key written in a game file, in
full, as a tail or as a bare name, and passes comments, the tables, registered field names,
component type names, numbers and other texts."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
EXPECTED = [
    'game/Play.cpp:3: scene path "Canvas/AllParent/Pause/ResumeBtn" (game/ScenePaths.h)',
    'game/Play.cpp:4: scene path "Pause/ResumeBtn" (game/ScenePaths.h)',
    'game/Play.cpp:5: scene path "outCol" (game/ScenePaths.h)',
    'game/Play.cpp:6: saved key "TL_best" (data/SavedKeys.h)',
]
run = subprocess.run([sys.executable, os.path.join(HERE, "check_literals.py"),
                      os.path.join(HERE, "fixture")], capture_output=True, text=True)
found = [line.strip() for line in run.stdout.splitlines()[1:]]
if run.returncode != 1 or found != EXPECTED:
    print("exit", run.returncode, "\n" + run.stdout + run.stderr)
    print("expected:\n  " + "\n  ".join(EXPECTED))
    sys.exit(1)
print("the fixture's four literals are named, nothing else")
