#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes assets/scenes/playground.json: a small physics and drawing playground.

A green with one cup and its trigger, a ball dropped from above the cup into it, a wall at the
far end, a light and a camera. `plovarn --scene playground` shows it; the world tests load it.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from scene_kit import (box_collider, camera, cylinder_collider, light, mesh,  # noqa: E402
                       mesh_collider, obj, rigid_body, sphere_collider, audio_source, write_scene)

CUP = (0.0, 6.0)
CUP_RADIUS, CUP_DEPTH = 0.78, 0.9


def main():
    course = {"type": "MeshRenderer", "mesh": "course", "color": "#FFFFFF", "texture": "grass",
              "tiling": [0.25, 0.25], "courseSize": [8.0, 16.0], "courseSubdivisions": 32,
              "courseHoles": [CUP[0], CUP[1] - 6.0], "holeRadius": CUP_RADIUS, "holeDepth": CUP_DEPTH}
    objects = [
        obj("Camera", position=[0, 6, -6], rotation=[28, 0, 0],
            components=[camera(fov=60, near=0.3, far=200, sky_top="#4A9BEA", sky_bottom="#CFEBFF")]),
        obj("Sun", rotation=[50, -30, 0], components=[light()]),
        obj("Speaker", components=[audio_source(volume=1.0)]),
        obj("CourseRoot", children=[
            obj("Green", position=[0, 0, 6.0], components=[
                course, mesh_collider("course", friction=0.35, rolling_friction=0.0, bounciness=0.1)],
                children=[obj("cupTrigger", position=[0, -CUP_DEPTH / 2 + 0.04, 0],
                              components=[cylinder_collider(radius=CUP_RADIUS - 0.22,
                                                            height=CUP_DEPTH + 0.1, trigger=True)])]),
            obj("Wall", position=[0, 0.5, 13.5], scale=[8, 1, 0.2],
                components=[mesh("box", "#B9824F", texture="wood"), box_collider()]),
            obj("Ball", position=[CUP[0], 3.0, CUP[1]], components=[
                rigid_body(mass=1, drag=0.15, angular_drag=0.05, kinematic=False),
                sphere_collider(radius=0.5, friction=0.35, rolling_friction=0.0, bounciness=0.15)],
                children=[obj("ballMesh", components=[mesh("sphere", "#FFFFFF", specular=0.6, shadow=True)])]),
        ]),
        obj("Below", position=[0, -6, 6], components=[box_collider(size=[100, 2, 100], trigger=True)]),
    ]
    write_scene("playground", objects, "build_playground_scene.py",
                requires=["CourseRoot/Ball", "CourseRoot/Green/cupTrigger", "Camera"])


if __name__ == "__main__":
    main()
