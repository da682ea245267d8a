# SPDX-License-Identifier: MIT
"""The game scene's first-loading overlay: "FirstLoadingParent", a canvas above every other one
that covers the game while it starts. Its loading group and the game's name (which fades in)
show first; the consent group replaces the loading group on launches where consent must be
asked. The background matches the loader scene's, so the hand-over from the logo is seamless.
"""
import landscape_layout
from scene_kit import component, obj
from main_canvas import CENTER, GOLD, WHITE, card, image, pill_button, rect, stretch, text, ui

from build_loader_scene import BACKGROUND, GLOW  # the loader's look, for a seamless hand-over

CONSENT_NOTICE = ("WE AND OUR ADVERTISING PARTNERS USE DATA FROM THIS DEVICE TO SHOW ADS AND TO "
                  "SEE HOW THE GAME IS PLAYED. TAP START TO AGREE. THE PRIVACY POLICY SAYS WHAT "
                  "IS COLLECTED.")


def loading_group():
    # The dots hop one after the other while the game gets ready, so the wait visibly goes on.
    dots = [ui(f"Dot{i}", rect(CENTER, (-40 + 40 * i, -40), (22, 22)),
               [image("Circle", GOLD), component("UIPingPongAnim", speedVal=36.0, distanceVal=12.0,
                                                 dirY=True, leadSeconds=0.18 * (2 - i))])
            for i in range(3)]
    return ui("LoadingGroup", rect([0.5, 0.0], (0, 240), (500, 140)), [], [
        text("Text", "LOADING", rect(CENTER, (0, 20), (500, 60)), size=36, color="#FFFFFFCC", outline=0.0),
    ] + dots)


def name():
    return ui("Name", rect(CENTER, (0, 420), (680, 200)), [component("CanvasGroup", alpha=0.0)], [
        text("Title", "PLOVARN", rect(CENTER, (0, 0), (680, 200)), size=128, color=WHITE, outline=6.0),
        ui("Ball", rect(CENTER, (255, 52), (56, 56)), [image("GolfBall", WHITE, preserveAspect=True)]),
    ])


def consent_group():
    start = pill_button("StartBtn", "START", rect(CENTER, (0, -260), (440, 110)), primary=True, size=46,
                        icon="Play")
    policy = pill_button("PrivacyPolicyBtn", "PRIVACY POLICY", rect(CENTER, (0, -400), (440, 96)), size=34)
    # The buttons sit on the card but are the group's own children, where the game finds them.
    box = card("Box", rect(CENTER, (0, -150), (640, 720)), [
        ui("Icon", rect(CENTER, (0, 290), (84, 84)), [image("Info", GOLD, preserveAspect=True)]),
        text("Title", "YOUR PRIVACY", rect(CENTER, (0, 210), (580, 70)), size=48),
        text("Notice", CONSENT_NOTICE, rect(CENTER, (0, 70), (560, 200)), size=28, color="#FFFFFFE6",
             outline=0.0),
    ], color="#1C2736F0")
    return ui("ConsentGroup", stretch(), [], [box, start, policy])


def overlay():
    # The background takes the pointer, so nothing under the overlay can be tapped while it shows.
    content = ui("CanvasFirstLoading", stretch(), [], [
        ui("Background", stretch(), [image("", BACKGROUND, raycastTarget=True)]),
        ui("Glow", rect(CENTER, (0, 160), (1100, 1100)), [image("Circle", GLOW)]),
        name(), loading_group(), consent_group(),
    ])
    landscape_layout.apply(content, landscape_layout.FIRST_LOADING)
    # Canvases are root objects; this one sorts above the game's own.
    return obj("FirstLoadingParent", components=[
        component("Canvas", referenceResolution=[720, 1280],
                  landscapeReferenceResolution=landscape_layout.LANDSCAPE_REFERENCE,
                  matchWidthOrHeight=0.5, expand=True, sortingOrder=100), stretch()], children=[content])
