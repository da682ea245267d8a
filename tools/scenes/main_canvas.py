# SPDX-License-Identifier: MIT
"""The user-interface canvas of the game scene: every screen under Canvas/AllParent.

Designed at 720 x 1280 canvas units (portrait); landscape_layout.py holds what changes in a
window wider than tall. Widgets that leave and enter with the screen
transitions are anchored to the screen edge they slide past and carry a UIAnimator.
"""
import landscape_layout
from scene_kit import component, obj, particles

# One palette for every screen.
WHITE = "#FFFFFF"
ORANGE = "#FF8A2B"
LABEL_DARK = "#2B3445"
PANEL = "#1C2736D9"
PANEL_LIGHT = "#FFFFFF26"
GOLD = "#FFD23F"
GREEN = "#3FD17A"
RED = "#FF5A4E"
SHADOW = "#0000004D"

CENTER, TOP, BOTTOM = [0.5, 0.5], [0.5, 1.0], [0.5, 0.0]
TOP_LEFT, TOP_RIGHT = [0.0, 1.0], [1.0, 1.0]
BOTTOM_LEFT, BOTTOM_RIGHT = [0.0, 0.0], [1.0, 0.0]


def rect(anchor=CENTER, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), anchor_max=None):
    return component("RectTransform", anchorMin=list(anchor),
                     anchorMax=list(anchor_max if anchor_max else anchor),
                     anchoredPosition=list(pos), sizeDelta=list(size), pivot=list(pivot))


def stretch():
    return rect([0, 0], (0, 0), (0, 0), anchor_max=[1, 1])


def animator(**flags):
    return component("UIAnimator", **flags)


def ui(name, r, comps=(), children=(), active=True, rotation=None, scale=None, position=None):
    return obj(name, components=[r] + list(comps), children=list(children) or None, active=active,
               rotation=rotation, scale=scale, position=position)


def text(name, value, r, size=40, color=WHITE, align="MiddleCenter", outline=3.0, extra=()):
    # Only a text that is itself a control (a link) takes the pointer.
    takes_input = any(c.get("type") == "Button" for c in extra)
    return ui(name, r, [component("Text", text=value, fontSize=size, color=color, alignment=align,
                                  outlineWidth=outline, raycastTarget=takes_input)] + list(extra))


def image(sprite, color=WHITE, kind="Simple", **more):
    more.setdefault("raycastTarget", False)
    c = component("Image", sprite=sprite, color=color, imageType=kind)
    c.update(more)
    return c


def no_shadow_on_light(label, primary):
    # Dark words on a white button need no drop shadow: on white it reads as a doubled outline.
    if not primary:
        label["components"][1]["shadowColor"] = "#00000000"
    return label


def pill_button(name, label, r, primary=False, size=44, anim=None, icon=None, selected_look=False):
    children = []
    label_color = WHITE if primary else LABEL_DARK
    if icon:
        children.append(ui("Icon", rect(CENTER, (-r["sizeDelta"][0] / 2 + 58, 0), (50, 50)),
                           [image(icon, label_color, preserveAspect=True, raycastTarget=False)]))
    # With an icon the label keeps to the space right of it.
    pad = 92 if icon else 0
    children.append(no_shadow_on_light(
        text("Text", label, rect([0, 0], (pad / 2, 4), (-pad - 24, 0), anchor_max=[1, 1]),
             size=size, color=label_color, outline=0.0, extra=[]), primary))
    comps = [image("Pill", ORANGE if primary else WHITE, "Sliced", raycastTarget=True),
             # A level button that is the selected one is not clickable; it shows lit, not greyed.
             component("Button", disabledColor=GOLD) if selected_look else component("Button")]
    if anim:
        comps.append(animator(**anim))
    return ui(name, r, comps, children)


def round_button(name, icon, r, primary=False, anim=None, label=None):
    icon_color = WHITE if primary else LABEL_DARK
    comps = [image("Circle", ORANGE if primary else WHITE, raycastTarget=True), component("Button")]
    if anim:
        comps.append(animator(**anim))
    inner = ([ui("Icon", rect(CENTER, (0, 0), (r["sizeDelta"][0] * 0.55, r["sizeDelta"][1] * 0.55)),
                 [image(icon, icon_color, preserveAspect=True, raycastTarget=False)])] if icon else
             [no_shadow_on_light(text("Text", label, rect([0, 0], (0, 2), (0, 0), anchor_max=[1, 1]),
                                      size=r["sizeDelta"][1] * 0.5, color=icon_color, outline=0.0), primary)])
    return ui(name, r, comps, inner)


def card(name, r, children, anim=None, color=PANEL, group=False):
    comps = [image("RoundedRect", color, "Sliced")]
    if group:
        comps.append(component("CanvasGroup"))
    if anim:
        comps.append(animator(**anim))
    return ui(name, r, comps, children)


def back_button():
    return round_button("BackBtn", "Back", rect(BOTTOM_LEFT, (85, 78), (110, 110)),
                        anim=dict(animX=True))


def screen(name, children, active=True):
    return ui(name, stretch(), [], children, active=active)


# ---- The screens --------------------------------------------------------------------------
def main_menu():
    buttons = [round_button(n, icon, rect(CENTER, (x, 0), (118, 118)))
               for n, icon, x in [("AboutBtn", "Info", -170), ("StatsBtn", "Chart", 0),
                                  ("SettingsBtn", "Gear", 170)]]
    # More games: shown from the third start on, under the row so the row stays centred.
    buttons.append(more_games_button())
    return screen("MainMenu", [
        with_play_hint(pill_button("StartGameBtn", "PLAY", rect(BOTTOM, (0, 360), (440, 140)), primary=True,
                                   size=68, anim=dict(animY=True, animScaleX=True, animScaleY=True))),
        ui("ButtonsParent", rect(BOTTOM, (0, 170), (600, 130)), [animator(animY=True)], buttons),
    ])


def mode_select():
    one = pill_button("1HoleBtn", "1 HOLE", rect(CENTER, (-150, 190), (270, 104)), size=40, selected_look=True)
    one["children"].append(ui("Selected", rect(TOP_RIGHT, (-8, -8), (58, 58)),
                              [image("Circle", GREEN, raycastTarget=False)],
                              [ui("Check", rect(CENTER, (0, 0), (34, 34)),
                                  [image("Check", WHITE, preserveAspect=True, raycastTarget=False)])]))
    three = pill_button("3HolesBtn", "3 HOLES", rect(CENTER, (150, 190), (270, 104)), size=40, selected_look=True)
    group = card("Group", rect(CENTER, (0, -150), (640, 700)), [
        text("LevelTitle", "CHOOSE A COURSE", rect(CENTER, (0, 290), (600, 60)), size=38),
        one, three,
        text("ModeTitle", "CHOOSE A GAME", rect(CENTER, (0, 85), (600, 60)), size=38),
        pill_button("3LivesBtn", "3 LIVES", rect(CENTER, (0, -20), (480, 104)), primary=True, size=44),
        pill_button("InARowBtn", "IN A ROW", rect(CENTER, (0, -145), (480, 104)), primary=True, size=44),
        pill_button("TenShotsBtn", "10 SHOTS", rect(CENTER, (0, -270), (480, 104)), primary=True, size=44),
    ], anim=dict(animAlpha=True, animScaleX=True, animScaleY=True), group=True)
    return screen("ModeSelect", [group, back_button()])


def about():
    link = lambda name, label, y: text(name, label, rect(CENTER, (0, y), (560, 70)), size=38,
                                       color=GOLD, extra=[component("Button")])
    return screen("About", [
        card("TextGroup", rect(CENTER, (0, -10), (620, 440)), [
            text("Tagline", "PUTT, TILT AND STEER\nTHE BALL HOME", rect(CENTER, (0, 130), (560, 110)), size=34),
            ui("Version", rect(CENTER, (0, 30), (300, 70)),
               [component("Text", text="v1.8", fontSize=36, color="#FFFFFFB3"), component("Button")]),
            link("KSWebsite", "OUR WEBSITE", -65),
            link("PrivacyPolicy", "PRIVACY POLICY", -150),
        ], anim=dict(animAlpha=True, animScaleX=True, animScaleY=True), group=True),
        pill_button("RateThisGame", "RATE THIS GAME", rect(BOTTOM, (0, 330), (500, 104)),
                    primary=True, size=36, icon="Star", anim=dict(animY=True)),
        # The social pages, each with a picture of what it offers: the community, news, videos.
        round_button("FacebookBtn", "People", rect(BOTTOM, (-150, 195), (100, 100)), anim=dict(animY=True)),
        round_button("TwitterBtn", "Speech", rect(BOTTOM, (0, 195), (100, 100)), anim=dict(animY=True)),
        round_button("YouTubeBtn", "VideoCamera", rect(BOTTOM, (150, 195), (100, 100)),
                     anim=dict(animY=True)),
        back_button(),
    ])


def sound_toggle():
    """The sound switch: a white box with a green tick while on and a red cross while off. The
    cross is the "Background" picture its binding shows only while the switch is off; shown, the
    switch takes the game's own value, whatever the scene says."""
    off = image("Close", RED, preserveAspect=True)
    off["enabled"] = False  # the switch starts on
    return ui("SoundEnabled", rect(CENTER, (190, 60), (100, 100)), [
        image("RoundedRect", WHITE, "Sliced", raycastTarget=True),
        component("Toggle", isOn=True, graphic="Checkmark"),
        component("toggleOnEnabled", target="MainScriptObj", targetScript="MainScript",
                  targetVariable="soundEnabled")], [
        ui("Background", rect(CENTER, (0, 0), (56, 56)), [off]),
        ui("Checkmark", rect(CENTER, (0, 0), (70, 70)), [image("Check", GREEN, preserveAspect=True)]),
    ])


def bound_text(widget, variable):
    widget["components"].append(component("setTextFromVariable", target="MainScriptObj",
                                          targetScript="MainScript", targetVariable=variable))
    return widget


def settings():
    toggle = sound_toggle()
    slider = ui("MusicSlider", rect(CENTER, (0, -130), (520, 60)),
                [component("Slider", minValue=0.0, maxValue=1.0, value=0.6, valueText="Value")], [
                    # The volume in words, at the end of the MUSIC row above the slider's end.
                    text("Value", "60%", rect([1, 0.5], (0, 85), (160, 60), pivot=(1, 0.5)), size=40,
                         color=GOLD, align="MiddleRight"),
                    ui("Background", rect([0, 0.25], (0, 0), (0, 0), anchor_max=[1, 0.75]),
                       [image("Pill", "#FFFFFF40", "Sliced", raycastTarget=True)]),
                    ui("Fill Area", rect([0, 0.25], (0, 0), (-30, 0), anchor_max=[1, 0.75]), [], [
                        ui("Fill", rect([0, 0], (0, 0), (30, 0), anchor_max=[0, 1]),
                           [image("Pill", GREEN, "Sliced", raycastTarget=False)])]),
                    ui("Handle Slide Area", rect([0, 0], (0, 0), (-60, 0), anchor_max=[1, 1]), [], [
                        ui("Handle", rect([0, 0], (0, 0), (64, 0), anchor_max=[0, 1]),
                           [image("Circle", WHITE, raycastTarget=False)])]),
                ])
    return screen("Settings", [
        card("BG", rect(CENTER, (0, -20), (620, 440)), [
            text("Title", "SETTINGS", rect(CENTER, (0, 170), (560, 80)), size=52),
            ui("SoundIcon", rect(CENTER, (-200, 60), (80, 80)), [image("Speaker", WHITE, preserveAspect=True)]),
            text("SoundLabel", "SOUND", rect(CENTER, (-40, 60), (220, 70)), size=40, align="MiddleLeft"),
            toggle,
            ui("MusicIcon", rect(CENTER, (-200, -45), (70, 70)), [image("MusicNote", WHITE, preserveAspect=True)]),
            text("MusicLabel", "MUSIC", rect(CENTER, (-40, -45), (220, 70)), size=40, align="MiddleLeft"),
            slider,
        ], anim=dict(animAlpha=True, animScaleX=True, animScaleY=True), group=True),
        pill_button("ResetBestScores", "RESET BEST SCORES", rect(BOTTOM, (0, 330), (540, 104)),
                    size=32, icon="Restart", anim=dict(animY=True)),
        back_button(),
    ])


def stats():
    row = text("Title0", "TIME PLAYED :", rect(TOP, (0, -67), (560, 56)), size=34, align="MiddleLeft",
               extra=[])
    row["children"] = [text("Value", "- -", rect([1, 0.5], (0, 0), (240, 56), pivot=(1, 0.5)),
                            size=34, color=GOLD, align="MiddleRight")]
    return screen("Stats", [
        card("Group", rect(CENTER, (0, -20), (620, 420)), [
            text("Title", "STATISTICS", rect(TOP, (0, -10), (560, 70), pivot=(0.5, 1)), size=52),
            ui("Content", rect(TOP, (0, -62), (560, 320), pivot=(0.5, 1)), [], [row]),
        ], anim=dict(animAlpha=True, animScaleX=True, animScaleY=True), group=True),
        pill_button("ResetBtn", "RESET STATS", rect(BOTTOM, (0, 330), (440, 104)), size=38,
                    icon="Restart", anim=dict(animY=True)),
        back_button(),
    ])


def score_block(label, name, x, value="0", big=False):
    return [text(f"{name}Label", label, rect(TOP, (x, -48), (200, 40)), size=26, color="#FFFFFFCC", outline=2.0),
            text(name, value, rect(TOP, (x, -100), (220, 70)), size=56 if big else 48,
                 color=GOLD if name == "BestText" else WHITE,
                 extra=[component("ScorePulse")] if name == "ScoreText" else ())]


def top_bar():
    lives = ui("LivesBalls", rect(TOP, (90, -100), (180, 56)), [], [
        ui(str(i), rect(CENTER, (-60 + 60 * i, 0), (50, 50)), [image("GolfBall", WHITE, preserveAspect=True)])
        for i in range(3)])
    # The four columns stand so that the words at the two ends keep the same room to the bar's
    # edges (the lives' balls are wider than a word).
    tl = ui("GroupTL", stretch(), [], score_block("SCORE", "ScoreText", -250, big=True)
            + [text("MultiplierLabel", "BONUS", rect(TOP, (-75, -48), (160, 40)), size=26,
                    color="#FFFFFFCC", outline=2.0),
               text("MultiplierText", "x1", rect(TOP, (-75, -100), (140, 70)), size=48, color=ORANGE),
               text("LivesLabel", "LIVES", rect(TOP, (90, -48), (200, 40)), size=26,
                    color="#FFFFFFCC", outline=2.0),
               lives]
            + [text("BestLabel", "BEST", rect(TOP, (258, -48), (120, 40)), size=26, color="#FFFFFFCC", outline=2.0),
               text("BestText", "0", rect(TOP, (258, -100), (130, 70)), size=40, color=GOLD)])
    iar = ui("GroupIAR", stretch(), [], score_block("IN A ROW", "ScoreText", -200, big=True)
             + score_block("LAST", "LastText", 30) + score_block("BEST", "BestText", 230))
    ts = ui("GroupTS", stretch(), [], score_block("SCORE", "ScoreText", -200, big=True)
            + score_block("SHOTS", "ShotsLeftText", 30, value="10") + score_block("BEST", "BestText", 230))
    return ui("TopBar", rect(TOP, (0, -10), (700, 170), pivot=(0.5, 1)),
              [image("RoundedRect", PANEL, "Sliced"), animator(animY=True)], [tl, iar, ts])


TUTORIAL = [
    "WELCOME TO PLOVARN!\n\nTAP TO CONTINUE",
    "THE ARROW SWINGS FROM SIDE TO SIDE.\n\nTAP WHEN IT POINTS WHERE YOU WANT TO PUTT",
    "THE GREEN IS TILTED: WATCH THE ANGLE AT THE TOP.\nTHE BALL DRIFTS DOWNHILL",
    "MISSED? ONCE THE BALL PASSES THE HOLES, TILT YOUR DEVICE{keys} TO STEER IT BACK IN FOR A BIG BONUS!\n\nTAP TO CONTINUE",
    "TAP WHILE THE BALL IS COMING BACK TO GIVE THE SHOT UP.\nHAVE FUN!\n\nTAP TO PLAY",
]


# The page shown while the first shot rolls: the ball has left the tee and the aim is parked, so
# it sits over the tee, clear of the gauge it talks about.
TUTORIAL_PAGE_OVER_THE_TEE = 2


def tutorial():
    """The five pages, each a card as tall as its words, clear of the ball, the aim, the holes and
    the praise above them. A page hangs from the top of the screen as a header over the score bar
    and the gauge, opaque and at least as tall as the two, so nothing of them peeks round it
    (nothing is scored yet); the page that talks about the gauge sits over the tee instead. The
    badge sits inside the card's top; the text keeps 30 units from the sides and the foot."""
    screens = []
    for i, msg in enumerate(TUTORIAL):
        msg = msg.replace("{keys}", " (OR HOLD LEFT / RIGHT, A / D)")
        if i == TUTORIAL_PAGE_OVER_THE_TEE:
            at, color, min_height = rect(BOTTOM, (0, 130), (660, 200), pivot=(0.5, 0)), "#1C2736E6", 190
        else:
            # The score bar's width and top; down past the gauge's foot (337 units).
            at, color, min_height = rect(TOP, (0, -10), (700, 340), pivot=(0.5, 1)), "#1C2736", 340
        page = card(f"Screen{i}", at, [
            ui("Icon", rect(TOP, (0, -50), (64, 64)), [image("Question" if i else "Flag", GOLD, preserveAspect=True)]),
            text("Text", msg, rect([0, 0], (0, -30), (-60, -120), anchor_max=[1, 1]), size=30),
        ], color=color)
        page["components"].append(component("FitToText", text="Text", minHeight=min_height))
        if i == 2:
            # Left up by the game when the ball comes back; it goes when the next page shows.
            page["components"].append(component("TutorialPage", hideWhenShown="Screen3"))
        screens.append(page)
    return ui("Tutorial", stretch(), [], screens)


def angle_backing():
    # The gauge's own panel, so it reads over whatever part of the course lies behind it; a
    # sibling, because the gauge itself turns with the tilt.
    return ui("AngleBacking", rect(TOP, (0, -262), (420, 150)), [image("RoundedRect", "#1C2736B3", "Sliced")])


def angle_arrow():
    return ui("AngleArrow", rect(TOP, (0, -255), (320, 120)), [], [
        ui("Bar", rect(CENTER, (0, -10), (300, 16)), [image("Pill", WHITE, "Sliced")]),
        ui("Pivot", rect(CENTER, (0, -10), (28, 28)), [image("Circle", ORANGE)]),
        bound_text(text("AngleText", "0", rect(CENTER, (0, 34), (200, 60)), size=44), "angleTextVal"),
        ui("ArrowLeft", rect(CENTER, (-190, -10), (56, 56)), [image("Arrow", GOLD, preserveAspect=True)],
           rotation=[0, 0, 180]),
        ui("ArrowRight", rect(CENTER, (190, -10), (56, 56)), [image("Arrow", GOLD, preserveAspect=True)]),
    ])


def steer_hint():
    # Shown by its component once "Missed!" has gone, while a ball that rolled past the holes can
    # be steered back: one line where the award text was, its words chosen for the device.
    return ui("SteerHint", rect(CENTER, (0, 180), (700, 80)), [component("SteerHint")], [
        text("Label", "TILT TO STEER IT BACK!", rect(CENTER, (0, 0), (700, 80)), size=34, outline=4.0),
    ])


def in_game():
    term = ui("TermDisplayParent", rect(CENTER, (0, 180), (700, 200)), [], [
        # One line whatever the praise: at the spring's peak (a third larger) the longest fits
        # in about four fifths of the width.
        text("TermDisplay", "NICE PUTT", rect(CENTER, (0, 0), (700, 160)), size=48, color=GOLD, outline=4.0,
             extra=[component("termScript")]),
        # The praise's burst plays in the world, in front of the camera above the green.
        obj("ParticleParent", position=[0, 6.5, 6], children=[
            obj("Particle", components=[particles(count=90, lifetime=[0.7, 1.3], speed=[4, 9], gravity=7,
                                                  size=[0.4, 0.1], colors=["#FFD21F", "#FF3FA4CC"],
                                                  additive=False, shape="sphere")])]),
    ])
    term["children"][0]["components"][1]["wrap"] = False
    return screen("InGame", [
        top_bar(), angle_backing(), angle_arrow(), steer_hint(), tutorial(), term,
        round_button("PauseBtn", "Pause", rect(BOTTOM_LEFT, (62, 62), (96, 96)), anim=dict(animX=True)),
    ])


def pivot_on(panel, r):
    """`r` (a rect with the same anchors as `panel`'s) pivoted on the panel's own pivot point
    instead of its centre: scaled by the same factor as the panel, it stays where it sits on the
    panel instead of spilling past the panel's edges."""
    at = [panel["anchoredPosition"][i] for i in (0, 1)]
    size = r["sizeDelta"]
    centre = [r["anchoredPosition"][i] + (0.5 - r["pivot"][i]) * size[i] for i in (0, 1)]
    r["pivot"] = [0.5 + (at[i] - centre[i]) / size[i] for i in (0, 1)]
    r["anchoredPosition"] = at
    return r


def pause():
    pop = dict(animAlpha=True, animScaleX=True, animScaleY=True)
    box = rect(CENTER, (0, -20), (600, 860))

    # The buttons are the screen's own children, so they pop with the panel about its centre.
    def btn(name, label, y, primary, size, icon):
        b = pill_button(name, label, pivot_on(box, rect(CENTER, (0, y), (460, 112))), primary=primary,
                        size=size, icon=icon, anim=pop)
        b["components"].insert(2, component("CanvasGroup"))
        return b
    return screen("Pause", [
        card("Box", box, [
            text("Title", "PAUSED", rect(CENTER, (0, 340), (540, 90)), size=64),
        ], anim=pop, group=True),
        btn("ResumeBtn", "RESUME", 215, True, 46, "Play"),
        btn("RestartBtn", "RESTART", 80, False, 38, "Restart"),
        btn("HelpBtn", "HOW TO PLAY", -55, False, 38, "Question"),
        btn("MainMenuBtn", "MAIN MENU", -190, False, 38, "Home"),
        # Shown once a shot of this game has been played.
        btn("WatchLastShotBtn", "WATCH LAST SHOT", -325, False, 30, "VideoCamera"),
    ])


def game_over():
    return screen("GameOver", [
        card("Box", rect(TOP, (0, -520), (620, 560)), [
            text("Title", "GAME OVER", rect(CENTER, (0, 200), (560, 90)), size=62),
            text("ScoreText", "0", rect(CENTER, (0, 50), (560, 160)), size=140, color=GOLD, outline=6.0),
            text("ScoreBestText", "BEST SCORE: 0", rect(CENTER, (0, -90), (560, 60)), size=38),
            # The mode just played, shown where the new-best badge would be.
            text("ModeText", "3 LIVES", rect(CENTER, (0, -190), (560, 70)), size=40, color="#FFFFFFB3"),
            ui("NewBestScore", rect(CENTER, (0, -190), (330, 84)), [image("Pill", RED, "Sliced")], [
                ui("Icon", rect(CENTER, (-125, 2), (50, 50)), [image("Star", GOLD, preserveAspect=True)]),
                text("Text", "NEW BEST!", rect(CENTER, (25, 2), (260, 70)), size=36, extra=[]),
            ]),
        ], anim=dict(animY=True)),
        ui("Buttons", rect(BOTTOM, (0, 260), (620, 420)),
           [component("CanvasGroup", alpha=0.0, interactable=False), animator(animY=True)], [
               pill_button("PlayAgainBtn", "PLAY AGAIN", rect(CENTER, (0, 140), (470, 120)),
                           primary=True, size=44, icon="Restart"),
               pill_button("WatchLastShotBtn", "WATCH LAST SHOT", rect(CENTER, (0, 5), (470, 112)), size=30,
                           icon="VideoCamera"),
               pill_button("MainMenuBtn", "MAIN MENU", rect(CENTER, (0, -130), (470, 112)), size=42, icon="Home"),
           ]),
    ])


def message_box():
    return screen("MessageBox", [
        ui("Dim", stretch(), [image("", "#00000066", raycastTarget=True)]),
        card("Box", rect(CENTER, (0, -40), (640, 480)), [
            text("Message", "ARE YOU SURE?", rect([0, 0], (0, 60), (-60, -180), anchor_max=[1, 1]), size=38),
            ui("Buttons", rect(BOTTOM, (0, 90), (600, 120)), [], [
                pill_button("Btn1", "CANCEL", rect(CENTER, (-150, 0), (270, 104)), size=38),
                pill_button("Btn2", "YES", rect(CENTER, (150, 0), (270, 104)), primary=True, size=40),
            ]),
        ], anim=dict(animAlpha=True, animScaleX=True, animScaleY=True), group=True),
    ])


def rate_game():
    # The message is written by the game at start-up; the scene holds the same words.
    return screen("RateGameMsg", [
        ui("BG", stretch(), [image("", "#00000066", raycastTarget=True)], [
            card("Box", rect(CENTER, (0, -60), (640, 560)), [
                ui("Stars", rect(CENTER, (0, 200), (300, 80)), [], [
                    ui(f"Star{i}", rect(CENTER, (-100 + 100 * i, 0), (72, 72)),
                       [image("Star", GOLD, preserveAspect=True)]) for i in range(3)]),
                text("Message", "LOVE PLOVARN?\nPLEASE RATE IT IN THE APP STORE!",
                     rect(CENTER, (0, 60), (580, 160)), size=38),
                pill_button("RateNow", "RATE NOW", rect(CENTER, (0, -95), (440, 110)), primary=True,
                            size=44, icon="Star"),
                pill_button("Later", "LATER", rect(CENTER, (0, -215), (440, 96)), size=38),
            ], anim=dict(animAlpha=True, animScaleX=True, animScaleY=True), group=True),
        ]),
    ])


# ---- The developer console ------------------------------------------------------------------
CONSOLE_TEXT = "#D8E3F0"


def input_field(name, r, placeholder, field, size=28, align="MiddleLeft", text_extra=None, pad=22):
    inner = rect([0, 0], (0, 0), (-2 * pad, -2 * pad), anchor_max=[1, 1])
    text_comp = component("Text", text="", fontSize=size, color=CONSOLE_TEXT, alignment=align,
                          outlineWidth=0.0, shadowColor="#00000000", raycastTarget=False)
    text_comp.update(text_extra or {})
    children = [ui("Text", inner, [text_comp])]
    if placeholder:
        children.insert(0, ui("Placeholder", inner, [
            component("Text", text=placeholder, fontSize=size, color="#FFFFFF55", alignment=align,
                      outlineWidth=0.0, shadowColor="#00000000", raycastTarget=False)]))
    return ui(name, r, [image("RoundedRect", "#0B111A", "Sliced", raycastTarget=True),
                        component("InputField", **field)], children)


def console():
    command = input_field("InputCmdField", rect(TOP, (-55, -780), (530, 96), pivot=(0.5, 1)),
                          "TYPE A COMMAND", dict(characterLimit=200), text_extra=dict(wrap=False))
    # Read-only and multi-line: the newest lines sit at the bottom, the oldest leave at the top.
    output = input_field("DebugDataField", rect(TOP, (0, -20), (640, 740), pivot=(0.5, 1)), None,
                         dict(readOnly=True, multiLine=True), size=26, align="LowerLeft",
                         text_extra=dict(clipLines=True, richText=True))
    enter = round_button("EnterBtn", "Chevron", rect(TOP, (270, -828), (96, 96)), primary=True)
    return screen("Console", [
        ui("BG", stretch(), [image("", "#0B111AE6")], [
            text("Title", "CONSOLE", rect(TOP, (0, -70), (600, 70)), size=48),
            card("Group", rect(TOP, (0, -125), (680, 900), pivot=(0.5, 1)), [output, command, enter],
                 anim=dict(animAlpha=True), group=True),
            back_button(),
        ]),
    ])


# ---- Small touches: the more-games button and the decorations -------------------------------
def more_games_button():
    b = round_button("GMGBtn", "Gamepad", rect(CENTER, (-95, -112), (88, 88)), primary=True)
    b["children"].append(text("Label", "MORE GAMES", rect([1, 0.5], (14, 0), (240, 44), pivot=(0, 0.5)),
                              size=28, align="MiddleLeft"))
    return b


def with_play_hint(button):
    """An arrow beside the start button that nudges towards it, to and fro."""
    button["children"].append(ui("Hint", rect([0, 0.5], (-60, 0), (64, 64)), [
        image("Arrow", GOLD, preserveAspect=True),
        component("UIPingPongAnim", speedVal=36.0, distanceVal=18.0, dirX=True)]))
    return button


def title_ball():
    """The ball on the title's last letter: it rolls on the spot and breathes."""
    return ui("Ball", rect(CENTER, (255, 52), (56, 56)), [
        image("GolfBall", WHITE, preserveAspect=True),
        component("RotateObject", rotationDir=[0.0, 0.0, -120.0], bAnimScale=True)])


def replay_badge():
    """Over the green while the last shot is shown again; hidden by the game at start-up."""
    return ui("ReplayBadge", rect(TOP, (0, -80), (300, 96)), [image("Pill", RED, "Sliced")], [
        ui("Dot", rect(CENTER, (-100, 0), (30, 30)), [image("Circle", WHITE, preserveAspect=True)]),
        text("Text", "REPLAY", rect(CENTER, (22, 0), (200, 80)), size=44),
    ])


def more_games():
    return ui("MoreGames", rect(CENTER, (0, 0), (10, 10)), [component("NewGamePromo")])


def canvas():
    # Pivot at its foot, so that pushed out by the transition it clears the top edge entirely.
    title = ui("GameName", rect(TOP, (0, -430), (680, 200), pivot=(0.5, 0)), [animator(isGameName=True)], [
        text("Shadow", "PLOVARN", rect(CENTER, (0, -8), (680, 200)), size=128, color="#00000040", outline=0.0),
        text("Title", "PLOVARN", rect(CENTER, (0, 0), (680, 200)), size=128, color=WHITE, outline=6.0),
        title_ball(),
    ])
    all_parent = ui("AllParent", stretch(), [], [
        main_menu(), mode_select(), about(), settings(), stats(), in_game(), pause(), game_over(),
        message_box(), rate_game(), console(), title,
        replay_badge(), more_games(),
    ])
    landscape_layout.apply(all_parent, landscape_layout.main())
    # The layout is fitted whole into any window: portrait phones and tall phones take the
    # portrait design, windows wider than tall the landscape one.
    return obj("Canvas", components=[component("Canvas", referenceResolution=[720, 1280],
                                               landscapeReferenceResolution=landscape_layout.LANDSCAPE_REFERENCE,
                                               matchWidthOrHeight=0.5, expand=True), stretch()],
               children=[all_parent])
