# SPDX-License-Identifier: MIT
"""The landscape layout of the game's screens, widget by widget.

Every screen is designed in portrait at 720 x 1280 canvas units; in a window wider than tall the
canvases use a 1600 x 900 design instead (about 0.8 px a unit at 1280 x 720, against 0.56 before,
so the text is larger), and each widget named here takes the placement given for it through its
LandscapeLayout component. A widget not named keeps its portrait placement, which suits the
small, corner-anchored pieces. Values not given keep their portrait value, so one table reads as
what changes in landscape. Menus here sit side by side instead of stacked: the panel to the left,
its actions to the right, under the title; the score bar runs along the top with the tilt gauge
in its middle.
"""
from scene_kit import component

LANDSCAPE_REFERENCE = [1600, 900]

TOP_LEFT, TOP_RIGHT, TOP = [0.0, 1.0], [1.0, 1.0], [0.5, 1.0]
BOTTOM, CENTER, RIGHT = [0.5, 0.0], [0.5, 0.5], [1.0, 0.5]

# Where the side-by-side menus put their panel and its actions, from the foot of the screen: the
# actions slide out past the foot, and a panel held at the same height stays level with them in
# a window of any width (a 4:3 one is a taller canvas).
PANEL_X, ACTIONS_X, SIDE_BY_SIDE_Y = -280, 380, 330


def place(anchor=None, pos=None, size=None, pivot=None, anchor_max=None, font=None, drawn=True):
    out = {} if drawn else {"drawnInLandscape": False}
    if anchor is not None:
        out["anchorMin"] = list(anchor)
        out["anchorMax"] = list(anchor_max or anchor)
    if pos is not None:
        out["anchoredPosition"] = list(pos)
    if size is not None:
        out["sizeDelta"] = list(size)
    if pivot is not None:
        out["pivot"] = list(pivot)
    if font is not None:
        out["fontSize"] = font
    return out


def top_bar():
    rows = {"InGame/TopBar": place([0, 1], (0, -10), (-40, 140), (0.5, 1), anchor_max=[1, 1]),
            # The gauge sits in the bar's middle, clear of the course below; the bar is its
            # panel there, so its own is left out rather than darkening the bar a second time.
            "InGame/AngleBacking": place(TOP, (0, -80), (440, 140), drawn=False),
            "InGame/AngleArrow": place(TOP, (0, -80), (320, 120))}
    # Each group's entries: (label, value, corner, x, value's font size); the score to the left,
    # the rest to the right.
    entries = {
        "GroupTL": [("ScoreTextLabel", "ScoreText", TOP_LEFT, 140, 60),
                    ("MultiplierLabel", "MultiplierText", TOP_LEFT, 330, 52),
                    ("LivesLabel", "LivesBalls", TOP_RIGHT, -360, None),
                    ("BestLabel", "BestText", TOP_RIGHT, -120, 48)],
        "GroupIAR": [("ScoreTextLabel", "ScoreText", TOP_LEFT, 140, 60),
                     ("LastTextLabel", "LastText", TOP_RIGHT, -340, 52),
                     ("BestTextLabel", "BestText", TOP_RIGHT, -120, 52)],
        "GroupTS": [("ScoreTextLabel", "ScoreText", TOP_LEFT, 140, 60),
                    ("ShotsLeftTextLabel", "ShotsLeftText", TOP_RIGHT, -340, 52),
                    ("BestTextLabel", "BestText", TOP_RIGHT, -120, 52)],
    }
    for group, row in entries.items():
        for label, value, corner, x, font in row:
            rows[f"InGame/TopBar/{group}/{label}"] = place(corner, (x, -38), (220, 40), font=28)
            rows[f"InGame/TopBar/{group}/{value}"] = (
                place(corner, (x, -88), (240, 64), font=font) if font else place(corner, (x, -88)))
    return rows


def menus():
    side_panel = dict(anchor=BOTTOM, pos=(PANEL_X, SIDE_BY_SIDE_Y))
    side_action = dict(anchor=BOTTOM, pos=(ACTIONS_X, SIDE_BY_SIDE_Y))
    rows = {
        # The title over the menus: lower in the shorter canvas.
        "GameName": place(pos=(0, -290)),
        "MainMenu/StartGameBtn": place(pos=(0, 345), size=(520, 150), font=76),
        "MainMenu/ButtonsParent": place(pos=(0, 180)),
        # Two columns: the course on the left, the game on the right.
        # The last button keeps as much panel below it as the titles have above them.
        "ModeSelect/Group": place(pos=(0, -130), size=(1240, 560)),
        "ModeSelect/Group/LevelTitle": place(pos=(-300, 200), size=(560, 60), font=42),
        "ModeSelect/Group/1HoleBtn": place(pos=(-300, 75), size=(420, 110), font=44),
        "ModeSelect/Group/3HolesBtn": place(pos=(-300, -55), size=(420, 110), font=44),
        "ModeSelect/Group/ModeTitle": place(pos=(300, 200), size=(560, 60), font=42),
        "ModeSelect/Group/3LivesBtn": place(pos=(300, 75), size=(480, 110)),
        "ModeSelect/Group/InARowBtn": place(pos=(300, -55), size=(480, 110)),
        "ModeSelect/Group/TenShotsBtn": place(pos=(300, -185), size=(480, 110)),
        "About/TextGroup": place(size=(680, 440), **side_panel),
        "About/RateThisGame": place(**side_action, size=(500, 110)),
        "Settings/BG": place(size=(660, 440), **side_panel),
        "Settings/ResetBestScores": place(**side_action),
        "Stats/Group": place(size=(660, 420), **side_panel),
        "Stats/ResetBtn": place(**side_action),
    }
    for i, name in enumerate(["FacebookBtn", "TwitterBtn", "YouTubeBtn"]):
        rows[f"About/{name}"] = place(BOTTOM, (ACTIONS_X - 150 + 150 * i, SIDE_BY_SIDE_Y - 150))
    return rows


def in_game():
    rows = {}
    # The tutorial's cards hang on the grass to the right of the course, clear of the green, the
    # ball, the aim and the holes, and below the praise that springs up over the holes (their
    # height follows their words).
    for i in range(5):
        rows[f"InGame/Tutorial/Screen{i}"] = place(RIGHT, (-260, 90), (480, 200), pivot=(0.5, 1))
    rows["InGame/TermDisplayParent"] = place(pos=(0, 150), size=(1000, 200))
    # The steer-back line takes the award text's place once it has gone.
    rows["InGame/SteerHint"] = place(pos=(0, 150), size=(1000, 90))
    rows["InGame/SteerHint/Label"] = place(size=(1000, 90), font=50)
    rows["InGame/TermDisplayParent/TermDisplay"] = place(size=(1000, 160), font=60)
    return rows


def boxes():
    rows = {
        # Pause: the title over a two by two grid of buttons.
        "Pause/Box": place(pos=(0, -40), size=(1100, 700)),  # as `box` below
        "Pause/Box/Title": place(pos=(0, 250)),
        # Game over: the result on the left, what next on the right, both sliding in from the
        # foot so they stay level in any window.
        "GameOver/Box": place(BOTTOM, (-330, 450)),
        "GameOver/Buttons": place(pos=(400, 450)),
        "ReplayBadge": place(pos=(0, -70)),
        "MessageBox/Box": place(pos=(0, -70), size=(900, 420)),
        "MessageBox/Box/Buttons": place(size=(820, 120)),
        "MessageBox/Box/Buttons/Btn1": place(pos=(-200, 0), size=(360, 110)),
        "MessageBox/Box/Buttons/Btn2": place(pos=(200, 0), size=(360, 110)),
        "RateGameMsg/BG/Box": place(pos=(0, -70), size=(1000, 500)),
        "RateGameMsg/BG/Box/Stars": place(pos=(0, 180)),
        "RateGameMsg/BG/Box/Message": place(pos=(0, 60), size=(900, 150)),
        "RateGameMsg/BG/Box/RateNow": place(pos=(-230, -160), size=(420, 110)),
        "RateGameMsg/BG/Box/Later": place(pos=(230, -160), size=(420, 110)),
        # The console: the full width for the output, the command line under it.
        "Console/BG/Title": place(pos=(0, -50)),
        "Console/BG/Group": place(pos=(0, -95), size=(1240, 700)),
        "Console/BG/Group/DebugDataField": place(size=(1200, 540)),
        "Console/BG/Group/InputCmdField": place(pos=(-55, -580), size=(1090, 96)),
        "Console/BG/Group/EnterBtn": place(pos=(552, -628)),
    }
    # The buttons pop about the panel's centre, as in portrait.
    from main_canvas import pivot_on, rect
    box = rect(CENTER, (0, -40), (1100, 700))
    for i, name in enumerate(["ResumeBtn", "RestartBtn", "HelpBtn", "MainMenuBtn", "WatchLastShotBtn"]):
        # Two by two, the replay's button centred under them.
        x = 0 if i == 4 else -250 + 500 * (i % 2)
        r = pivot_on(box, rect(CENTER, (x, 90 - 160 * (i // 2)), (460, 120)))
        rows[f"Pause/{name}"] = place(pos=r["anchoredPosition"], size=r["sizeDelta"], pivot=r["pivot"])
    return rows


def main():
    """The game scene's canvas (read once its portrait design is built)."""
    return {**top_bar(), **menus(), **in_game(), **boxes()}


FIRST_LOADING = {
    "Name": place(pos=(0, 290)),
    "ConsentGroup/Box": place(pos=(0, -110), size=(1100, 460)),
    "ConsentGroup/Box/Icon": place(pos=(0, 175)),
    "ConsentGroup/Box/Title": place(pos=(0, 110)),
    "ConsentGroup/Box/Notice": place(pos=(0, 0), size=(1000, 140)),
    "ConsentGroup/StartBtn": place(pos=(-230, -260)),
    "ConsentGroup/PrivacyPolicyBtn": place(pos=(230, -260), size=(440, 110)),
}

LOADER = {
    "Logo": place(pos=(0, 40)),
    "LoadError": place(pos=(0, -40), size=(1300, 600)),
}


def find(root, path):
    node = root
    for name in path.split("/"):
        match = [c for c in node.get("children") or [] if c["name"] == name]
        if len(match) != 1:
            raise SystemExit(f"landscape layout: no single \"{name}\" on the way to \"{path}\"")
        node = match[0]
    return node


def rect_fields(node):
    rects = [c for c in node["components"] if c["type"] == "RectTransform"]
    if not rects:
        raise SystemExit(f"landscape layout: \"{node['name']}\" is not a widget")
    return {k: list(rects[0][k]) for k in ("anchorMin", "anchorMax", "pivot", "anchoredPosition",
                                           "sizeDelta")}


def apply(root, table):
    """Gives each widget named in `table` (paths below `root`) its landscape placement: the
    values given, the rest as in portrait. A font size given for a button goes to its label."""
    for path, values in table.items():
        node = find(root, path)
        values = dict(values)
        font = values.pop("fontSize", None)
        fields = rect_fields(node)
        fields.update(values)
        if font is not None and not any(c["type"] == "Text" for c in node["components"]):
            label = find(node, "Text")
            label["components"].append(component("LandscapeLayout", **rect_fields(label), fontSize=font))
        elif font is not None:
            fields["fontSize"] = font
        node["components"].append(component("LandscapeLayout", **fields))
    return root
