#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes assets/scenes/loader.json: the first scene, our logo over a black cover with the
progress bar of the game scene's background load (the Logo component drives it).

    python3 tools/scenes/build_loader_scene.py

The logo is drawn from the built-in shapes and a text: a green disc with the flag and a ball on
its lip (the mark), and the game's name under it.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import landscape_layout  # noqa: E402
from scene_kit import component, obj, write_scene  # noqa: E402
from main_canvas import CENTER, GOLD, ORANGE, WHITE, image, rect, stretch, text, ui  # noqa: E402

BACKGROUND = "#14402A"
GLOW = "#1F6B40"
DISC = "#3FA45B"
BAR_BACK = "#FFFFFF33"


def mark():
    return ui("Mark", rect(CENTER, (0, 120), (300, 300)), [], [
        ui("Rim", rect(CENTER, (0, 0), (300, 300)), [image("Circle", WHITE)]),
        ui("Disc", rect(CENTER, (0, 0), (264, 264)), [image("Circle", DISC)]),
        ui("Cup", rect(CENTER, (0, -62), (120, 40)), [image("Pill", "#0E2A1B", "Sliced")]),
        ui("Flag", rect(CENTER, (18, 30), (150, 150)), [image("Flag", GOLD, preserveAspect=True)]),
        ui("Ball", rect(CENTER, (-70, -70), (64, 64)), [image("GolfBall", WHITE, preserveAspect=True)]),
    ])


def logo():
    return ui("Logo", rect(CENTER, (0, 60), (640, 560)), [component("CanvasGroup", alpha=0.0)], [
        mark(),
        text("Name", "PLOVARN", rect(CENTER, (0, -140), (640, 150)), size=120, color=WHITE, outline=6.0),
        text("Tagline", "PUTT - TILT - STEER", rect(CENTER, (0, -235), (640, 50)), size=30,
             color="#FFFFFFB3", outline=0.0),
    ])


def loading_group():
    # The fill is a filled image cut from the left, so a fill amount of 0..1 is the bar's length.
    progress = ui("LoadingProgress", stretch(), [
        image("Pill", ORANGE, "Filled", fillMethod="Horizontal", fillOrigin="Left", fillAmount=0.0)])
    return ui("LoadingGroup", rect([0.5, 0.0], (0, 190), (460, 30)), [], [
        ui("LoadingBack", stretch(), [image("Pill", BAR_BACK, "Sliced")], [progress]),
    ])


def canvas():
    parent = ui("Parent", stretch(), [], [
        ui("Background", stretch(), [image("", BACKGROUND)]),
        ui("Glow", rect(CENTER, (0, 160), (1100, 1100)), [image("Circle", GLOW)]),
        logo(),
        loading_group(),
        ui("BlackFade", stretch(), [image("", "#000000"), component("CanvasGroup", alpha=1.0)]),
        # Empty until the game scene fails to load; then it says why, over everything.
        text("LoadError", "", rect(CENTER, (0, -60), (640, 700)), size=34, color=WHITE, outline=0.0),
    ])
    landscape_layout.apply(parent, landscape_layout.LOADER)
    return obj("Canvas", components=[component("Canvas", referenceResolution=[720, 1280],
                                               landscapeReferenceResolution=landscape_layout.LANDSCAPE_REFERENCE,
                                               matchWidthOrHeight=0.5, expand=True), stretch()],
               children=[parent])


def main():
    write_scene("loader", [obj("Loader", components=[component("Logo")]), canvas()],
                "build_loader_scene.py")


if __name__ == "__main__":
    main()
