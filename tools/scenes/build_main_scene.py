#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes assets/scenes/main.json: the course, its scenery and the user-interface canvas.

The course is computed here (hole places, the slope, banks, covers, markers) so that every
number that has to agree with another (a hole's cup, its trigger, its flag, its particle
marker and its cover) comes from one place. Run it after changing the course or the screens:

    python3 tools/scenes/build_main_scene.py

The output is stable (sorted keys, one property per line) so its diffs stay readable.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from scene_kit import *  # noqa: E402,F401,F403
import main_canvas  # noqa: E402
import first_loading  # noqa: E402

# ---- The course ---------------------------------------------------------------------------
SLOPE_DEG = 3.0            # the green rises towards +Z, so a stopped ball rolls back to the tee
GREEN_X = 12.0             # width, X from -6 to 6
GREEN_Z0, GREEN_Z1 = -3.0, 50.0
HOLES = [(0.0, 18.0), (2.6, 30.0), (-2.4, 39.0)]   # (x, z) along the green, holes 1..3
CUP_RADIUS = 0.78
CUP_DEPTH = 0.9
BALL_RADIUS = 0.5
MISS_Z = {1: 24.0, 2: 44.0}
BANK_START = {1: 24.8, 2: 44.6}    # where each level's bank rises from the green
MUSHROOM_Z = 10.0
MUSHROOM_PARENT_X = -4.5           # the obstacle's local X runs -4..13: world -8.5..8.5
MUSHROOM_STEM_RADIUS = 0.75        # the stem the ball meets: picture and collider alike
# Hedges the mushroom slides into at each end of its sweep, standing off the green's sides: each
# is hollow, with an opening towards the green as wide and tall as the mushroom, so it turns back
# inside its hedge instead of sinking into leaves. Across the green (X) from the opening to the
# far wall, along it (Z) the cavity's half depth, the walls' thickness, up from the green.
HEDGE_INNER_X, HEDGE_OUTER_X = 6.25, 10.4
HEDGE_CAVITY_HALF_Z, HEDGE_WALL = 1.5, 0.45
HEDGE_CAVITY_TOP, HEDGE_TOP, HEDGE_FOOT = 2.3, 2.75, -2.0   # the foot stands in the field

GREEN_CENTRE_Z = (GREEN_Z0 + GREEN_Z1) / 2
SIN = math.sin(math.radians(SLOPE_DEG))
COS = math.cos(math.radians(SLOPE_DEG))


def on_green(x, z, y=0.0):
    """World point (tilt 0) of a point on the green at distance z along it, height y above it."""
    return [x, z * SIN + y * COS, z * COS - y * SIN]


def hole_trigger(n, x, z):
    # Inside the cup, reaching a little above the rim so that a ball crossing the cup dips into
    # it: a ball rolling over the middle of the cup counts, one passing its edge does not.
    return obj(f"holeTrigger{n}", position=[x, -CUP_DEPTH / 2 + 0.04, z - GREEN_CENTRE_Z],
               components=[cylinder_collider(radius=CUP_RADIUS - 0.22, height=CUP_DEPTH + 0.1,
                                             trigger=True)])


def flag(n, x, z):
    pole_h = 3.2
    return obj(f"flag{n}", position=[x, 0, z - GREEN_CENTRE_Z], children=[
        obj("pole", position=[0, pole_h / 2, 0], scale=[0.09, pole_h, 0.09],
            components=[mesh("cylinder", "#F4F1EA", specular=0.3)]),
        # The pole stands in the cup, where a shadow at its foot would be lost in the hole: the
        # flag's shadow is cast by the cloth, beside the cup and away from the sun.
        obj("cloth", position=[0.7, pole_h - 0.5, 0], scale=[1.3, 0.95, 0.04],
            components=[mesh("box", ["#E8463C", "#FFB21E", "#3E8BF0"][n - 1], shadow=0.0,
                             shadow_pitch=SLOPE_DEG, shadow_size=1.7, shadow_strength=1.0)]),
        obj("number", position=[0.7, pole_h - 0.5, -0.04], children=seven_segment(n, 0.66)),
    ])


SEGMENTS = {1: "bc", 2: "abged", 3: "abgcd", 4: "fgbc", 5: "afgcd", 6: "afgedc", 7: "abc",
            8: "abcdefg", 9: "abcdfg", 0: "abcdef"}


def seven_segment(digit, height):
    """A digit drawn with white bars, for the flags (facing the camera, -Z side)."""
    w, t = height * 0.55, height * 0.2
    h2 = height / 2
    bars = {"a": ([0, h2, 0], [w, t]), "g": ([0, 0, 0], [w, t]), "d": ([0, -h2, 0], [w, t]),
            "f": ([-w / 2, h2 / 2, 0], [t, h2]), "b": ([w / 2, h2 / 2, 0], [t, h2]),
            "e": ([-w / 2, -h2 / 2, 0], [t, h2]), "c": ([w / 2, -h2 / 2, 0], [t, h2])}
    return [obj(f"seg{c}", position=bars[c][0], scale=[bars[c][1][0], bars[c][1][1], 0.02],
                components=[mesh("box", "#FFFFFF", unlit=True)]) for c in SEGMENTS[digit]]


def cover(name, holes, seen=True):
    """Lids over cups that are not in play. The menus' lids are unseen: behind the menus every cup
    reads as the hole it is; a lid on a cup the player looks at would read as a green disc."""
    def parts():
        lid = [cylinder_collider(radius=0.5, height=1.0, friction=0.3, rolling_friction=0.0,
                                 bounciness=0.1)]
        return ([mesh("cylinder", "#5DB84A", texture="grass", tiling=[0.5, 0.5])] if seen else []) + lid
    return obj(name, children=[
        obj(f"cover{n}", position=on_green(x, z, 0.02), rotation=[-SLOPE_DEG, 0, 0],
            scale=[CUP_RADIUS * 2 + 0.3, 0.04, CUP_RADIUS * 2 + 0.3], components=parts())
        for n, (x, z) in holes])


def bank(level):
    """A curved bank across the green past the holes: segments rising ever steeper, like a quarter
    pipe, so a fast ball climbs it and comes back down instead of being launched; a tall board
    behind its lip stops anything that still flies. Built in the green's own frame."""
    z0 = BANK_START[level]
    seg_len, thick = 1.35, 0.8
    # The last two curl back over, so a ball that climbs all the way is turned back to the tee.
    angles = [10, 22, 36, 52, 68, 84, 100, 116]
    width = GREEN_X  # the rails stand flush with the curbs along the green
    parts = []
    at_y, at_z = 0.0, z0
    for i, deg in enumerate(angles):
        a = math.radians(deg)
        end_y, end_z = at_y + seg_len * math.sin(a), at_z + seg_len * math.cos(a)
        # The box's top face runs from the last point to the next; its body lies below it.
        cy = (at_y + end_y) / 2 - (thick / 2) * math.cos(a)
        cz = (at_z + end_z) / 2 + (thick / 2) * math.sin(a)
        parts.append(obj(f"bank{i}", position=[0, cy, cz], rotation=[-deg, 0, 0],
                         scale=[width, thick, seg_len + 0.02],
                         components=[mesh("box", "#8BD86F" if i % 2 == 0 else "#7ACB62"),
                                     box_collider(friction=0.3, rolling_friction=0.0, bounciness=0.1)]))
        at_y, at_z = end_y, end_z
    # The board behind reaches from the green to above the lip: nothing gets past the bank.
    board_top = at_y + 2.5
    back_z = max(at_z, z0 + sum(seg_len * math.cos(math.radians(d)) for d in angles if d <= 90)) + 0.9
    parts.append(obj("backboard", position=[0, board_top / 2 - 0.2, back_z], scale=[width, board_top + 0.4, 0.6],
                     components=[mesh("box", "#B9824F", texture="wood", tiling=[4, 1]),
                                 box_collider(friction=0.2, rolling_friction=0.0, bounciness=0.3)]))
    for side in (-1, 1):
        parts.append(obj("railLeft" if side < 0 else "railRight",
                         position=[side * (width / 2 + 0.25), board_top / 2 - 0.2, (z0 + back_z) / 2],
                         scale=[0.5, board_top + 0.4, back_z - z0 + 0.6],
                         components=[mesh("box", "#B9824F", texture="wood"),
                                     box_collider(friction=0.0, rolling_friction=0.0, bounciness=0.3)]))
    # Low curbs along the green's sides from before the miss line to the bank: a ball that has
    # run past the holes stays in play to be steered back.
    curb_z0 = MISS_Z[level] - 5.0
    for side in (-1, 1):
        parts.append(obj("curbLeft" if side < 0 else "curbRight",
                         position=[side * (GREEN_X / 2 + 0.15), 0.25, (curb_z0 + z0) / 2 + 0.3],
                         scale=[0.3, 0.5, z0 - curb_z0 + 0.6],
                         # Frictionless, so a ball that the tilt presses against it still rolls home.
                         components=[mesh("box", "#F4F1EA"),
                                     box_collider(friction=0.0, rolling_friction=0.0, bounciness=0.4)]))
    name = "col-1hole" if level == 1 else "col-3hole"
    return obj(name, rotation=[-SLOPE_DEG, 0, 0], children=parts)


def mushroom():
    # Slides along its parent's X; a kinematic body, so it pushes the ball as a moving wall.
    dots = []
    for i, (ax, ay) in enumerate([(0, 90), (72, 35), (144, 40), (216, 35), (288, 40),
                                  (36, 10), (108, 12), (180, 10), (252, 12), (324, 10)]):
        th, ph = math.radians(ax), math.radians(ay)
        r = 0.95  # half sunk into the cap: spots, not studs
        p = [r * math.cos(ph) * math.sin(th), r * math.sin(ph), r * math.cos(ph) * math.cos(th)]
        dots.append(obj(f"dot{i}", position=p, scale=[0.28, 0.28, 0.28],
                        components=[mesh("sphere", "#FFFFFF", specular=0.2)]))
    return obj("level-3hole", position=[MUSHROOM_PARENT_X, MUSHROOM_Z * SIN, MUSHROOM_Z * COS],
               rotation=[-SLOPE_DEG, 0, 0], children=[
        obj("mushroom", position=[-2.0, 0, 0], components=[
            rigid_body(mass=10, kinematic=True),
            # The stem is what a rolling ball meets; the cap is above a ball's height.
            cylinder_collider(radius=MUSHROOM_STEM_RADIUS, height=2.6, center=[0, 1.3, 0], friction=0.2,
                              bounciness=0.5)],
            children=[
                obj("stem", position=[0, 0.6, 0],
                    scale=[MUSHROOM_STEM_RADIUS * 2, 1.2, MUSHROOM_STEM_RADIUS * 2],
                    components=[mesh("cylinder", "#F3E6CC", specular=0.1)]),
                obj("cap", position=[0, 1.35, 0], scale=[2.3, 1.3, 2.3],
                    components=[mesh("sphere", "#E23B32", specular=0.35, shadow=0.0,
                                     shadow_pitch=SLOPE_DEG)]),
                obj("capDots", position=[0, 1.35, 0], scale=[1.15, 0.65, 1.15], children=dots),
            ]),
    ])


def hedges():
    """A hedge at each side of the green where the mushroom's sweep ends, so it slides into cover
    instead of off the course: a roof, a wall in front and behind, a wall at the far end and a
    shaded floor, open towards the green. Scenery only: a ball that leaves the green there is out
    of play, as it always was, and falls away rather than bouncing back onto the green."""
    length = HEDGE_OUTER_X - HEDGE_INNER_X
    cavity_x = length - HEDGE_WALL
    half_z = HEDGE_CAVITY_HALF_Z + HEDGE_WALL
    wall_h = HEDGE_TOP - HEDGE_FOOT
    leaves = "#2F8A36"

    def block(name, x0, x1, y0, y1, z0, z1, color=leaves, textured=True):
        # x measured from the opening outwards; the leaves' pattern keeps about one repeat
        # every two units along the block's longest side.
        size = [x1 - x0, y1 - y0, z1 - z0]
        tiling = [max(size[0], size[2]) / 2, max(size[1], 1.0) / 2.6]
        look = mesh("box", color, texture="leaves", tiling=tiling) if textured else mesh("box", color)
        return obj(name, position=[(x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2], scale=size,
                   components=[look])

    parts = [
        block("roof", 0, length, HEDGE_CAVITY_TOP, HEDGE_TOP, -half_z, half_z),
        block("front", 0, length, HEDGE_FOOT, HEDGE_CAVITY_TOP, -half_z, -HEDGE_CAVITY_HALF_Z),
        block("back", 0, length, HEDGE_FOOT, HEDGE_CAVITY_TOP, HEDGE_CAVITY_HALF_Z, half_z),
        block("end", cavity_x, length, HEDGE_FOOT, HEDGE_CAVITY_TOP, -HEDGE_CAVITY_HALF_Z,
              HEDGE_CAVITY_HALF_Z),
        # The floor inside, level with the green and in the hedge's shade.
        block("floor", 0, cavity_x, HEDGE_FOOT, -0.01, -HEDGE_CAVITY_HALF_Z, HEDGE_CAVITY_HALF_Z,
              color="#1E4A22", textured=False),
    ]
    hedges = []
    for side in (-1, 1):
        # The left hedge is the mirror image: its blocks placed on the other side rather than
        # by a negative scale, so every face keeps its outward normal.
        mirrored = [dict(p, position=[side * p["position"][0]] + p["position"][1:]) for p in parts]
        hedges.append(obj("hedgeLeft" if side < 0 else "hedgeRight",
                          position=[side * HEDGE_INNER_X, 0, MUSHROOM_Z - GREEN_CENTRE_Z],
                          children=mirrored))
    return hedges


def fringe(surface_z):
    """The green stands on a block down to the field: lit side faces set it apart from the rough.
    The sides stand outside the green and the base lies below the cups, so nothing fills a cup."""
    length, height, side = GREEN_Z1 - GREEN_Z0, 1.6, 0.3
    base_top = -CUP_DEPTH - 0.05
    edge = "#3E8236"
    parts = [obj("base", position=[0, base_top - (height + base_top) / 2 - 0.0, 0],
                 scale=[GREEN_X, height + base_top, length], components=[mesh("box", edge)])]
    for s in (-1, 1):
        parts.append(obj("sideLeft" if s < 0 else "sideRight",
                         position=[s * (GREEN_X + side) / 2, -height / 2 - 0.005, 0],
                         scale=[side, height, length + 2 * side], components=[mesh("box", edge)]))
        parts.append(obj("front" if s < 0 else "back", position=[0, -height / 2 - 0.005, s * (length + side) / 2],
                         scale=[GREEN_X, height, side], components=[mesh("box", edge)]))
    return obj("Fringe", position=[0, 0, surface_z], children=parts)


def course():
    surface_z = GREEN_CENTRE_Z
    green = obj("Green", rotation=[-SLOPE_DEG, 0, 0], children=[
        obj("Surface", position=[0, 0, surface_z], components=[
            course_mesh(size_x=GREEN_X, size_z=GREEN_Z1 - GREEN_Z0,
                        holes=[[x, z - surface_z] for x, z in HOLES],
                        hole_radius=CUP_RADIUS, hole_depth=CUP_DEPTH),
            mesh_collider("course", friction=0.35, rolling_friction=0.0, bounciness=0.1),
        ], children=[hole_trigger(n + 1, x, z) for n, (x, z) in enumerate(HOLES)]
                 + [flag(n + 1, x, z) for n, (x, z) in enumerate(HOLES)] + hedges()),
        fringe(surface_z),
        # A tee mat: a clear dark square the ball sits on, not a pale disc.
        obj("Tee", position=[0, 0.012, 0], scale=[1.5, 0.02, 1.5],
            components=[mesh("box", "#2C6B33")]),
    ])
    ball = obj("Ball", position=[0, BALL_RADIUS, 0], components=[
        rigid_body(mass=1, drag=0.1, angular_drag=0.05, kinematic=True),
        sphere_collider(radius=BALL_RADIUS, friction=0.35, rolling_friction=0.0, bounciness=0.15),
        component("BallScript"),
    ], children=[
        obj("ballMesh", scale=[1, 1, 1], components=[
            # Dimpled, as the title's ball: a plain white sphere lit from the front reads as a disc.
            mesh("sphere", "#FFFFFF", texture="dimples", specular=0.6, shadow=0.0, shadow_pitch=SLOPE_DEG,
                 shadow_strength=0.55)]),
        obj("trail", components=[trail(width=0.55, time=0.45, color="#FFFFFFAA")]),
    ])
    aim = obj("aim", children=[
        # Pitched up with the green, so the marker lies on the rising surface as it swings.
        obj("arrow", position=[0, 0.09 + 2.6 * SIN, 2.6 * COS], rotation=[-SLOPE_DEG, 0, 0],
            scale=[0.35, 0.04, 3.0], components=[mesh("box", "#FFD23Fdd", transparent=True, unlit=True)]),
        obj("arrowHead", position=[0, 0.09 + 4.3 * SIN, 4.3 * COS], rotation=[90 - SLOPE_DEG, 0, 0],
            scale=[0.9, 0.5, 0.04], components=[mesh("cone", "#FFD23F", unlit=True)]),
    ])
    particle_pos = [obj(f"particlePos{n + 1}", position=on_green(x, z, 0.3))
                    for n, (x, z) in enumerate(HOLES)]
    miss = obj("missedTrigger", position=on_green(0, MISS_Z[1], 1.0),
               components=[box_collider(size=[60, 8, 0.6], trigger=True)])
    particle_hole = obj("particleHole", position=on_green(*HOLES[0], 0.3), components=[
        # Opaque and saturated so it shows on the green; a returning putt makes it bigger.
        particles(count=70, lifetime=[0.6, 1.2], speed=[3, 7], gravity=6, size=[0.4, 0.08],
                  colors=["#FFD21F", "#FF5A1FCC"], additive=False, shape="hemisphere")])
    # Room for a returning putt's burst, three times the ordinary one.
    particle_hole["components"][0]["maxParticles"] = 240
    return obj("LevelParent", children=[
        green, ball, aim,
        cover("holeCoverForMenu", [(i + 1, h) for i, h in enumerate(HOLES)], seen=False),
        cover("holeCoverForLevel1", [(2, HOLES[1]), (3, HOLES[2])]),
        bank(1), bank(2), mushroom(), particle_hole, *particle_pos, miss,
    ])


def scenery():
    import random
    rnd = random.Random(7)
    items = []
    # Rolling hills beyond the green and to its sides: the tops of spheres sunk into the ground
    # (y = -1.4), cut half a unit under it, so their buried part is never drawn.
    for i, (x, z, sx, sy, sz, col) in enumerate([
            (-40, 95, 70, 22, 40, "#7CC36A"), (35, 110, 80, 28, 45, "#6DB65C"),
            (0, 140, 120, 40, 50, "#8FCB78"), (-60, 40, 30, 10, 60, "#79BE66"),
            (60, 45, 30, 12, 60, "#79BE66")]):
        hill = mesh("dome", col)
        hill["domeBase"] = round((-1.4 - 0.5 + sy * 0.35) / sy, 4)
        items.append(obj(f"hill{i}", position=[x, -sy * 0.35, z], scale=[sx, sy, sz],
                         components=[hill]))
    # Trees along the sides.
    for i in range(22):
        side = -1 if i % 2 == 0 else 1
        x = side * rnd.uniform(10.5, 22)
        z = rnd.uniform(-6, 70)
        h = rnd.uniform(2.2, 3.6)
        # Standing on the field (y = -1.4), the trunk reaching up to the crown.
        items.append(obj(f"tree{i}", position=[x, -1.4, z], children=[
            obj("trunk", position=[0, (h * 0.6 + 1.2) / 2, 0], scale=[0.45, h * 0.6 + 1.2, 0.45],
                components=[mesh("cylinder", "#8A5A35")]),
            obj("crown", position=[0, h * 0.75 + 1.2, 0], scale=[h * 0.8, h * 0.9, h * 0.8],
                # Dark enough to read on the rough's own dark mottling from high up.
                components=[mesh("sphere", rnd.choice(["#3E9B3A", "#4BAA45", "#2F8A35"]), shadow=-1.4,
                                 shadow_strength=0.8)]),
        ]))
    # The rough the course sits on: darker than the green and without its mowing stripes.
    items.append(obj("ground", position=[0, -1.4, 40], scale=[400, 1, 400],
                     components=[mesh("plane", "#4F8F3F", texture="rough", tiling=[40, 40])]))
    return obj("Scenery", children=items)


def drifting_clouds():
    """Soft clouds on a sheet far behind the course, scrolled slowly across the sky."""
    return obj("Clouds", position=[0, 62, 330], scale=[900, 150, 0.1], components=[
        mesh("box", "#FFFFFFE6", texture="clouds", tiling=[3, 0.5], transparent=True, unlit=True),
        component("scrollTexture", scrollDir=[0.012, 0.0], moveSharedMaterial=False)])


def world():
    return [
        obj("MainScriptObj", components=[
            component("MainScript", musicArray=["Music/track1", "Music/track2", "Music/track3"]),
            audio_source(volume=1.0)]),
        obj("music", components=[audio_source(volume=0.6)]),
        obj("Camera", position=[0, 10.4, -11.35], rotation=[18, 0, 0], components=[
            camera(fov=60, near=0.3, far=400, sky_top="#4A9BEA", sky_bottom="#CFEBFF"),
            blur(strength=6.0, enabled=False)]),
        # A bright day: a warm sun from behind the camera and a generous sky light, so the faces
        # of the banks that look back at the player are never in gloom.
        obj("Sun", rotation=[48, -30, 0], components=[light(intensity=0.8, ambientSky="#97A6BA",
                                                            ambientGround="#77746A")]),
        course(),
        obj("outCol", position=[0, -8, 20], components=[box_collider(size=[300, 4, 300], trigger=True)]),
        scenery(),
        drifting_clouds(),
    ]


def main():
    write_scene("main", world() + [main_canvas.canvas(), first_loading.overlay()], "build_main_scene.py")


if __name__ == "__main__":
    main()
