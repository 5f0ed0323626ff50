#!/usr/bin/env python3
"""Writes the tutorial popups' template (content/resources/Screens/TutorialPopups.json): the
character popups of the first-run tutorials, the controller choice, and the component that hands
them to the tutorial steps.

Laid out on the 1920x1080 reference canvas of the level screens (match 0.5). A character popup
dims the race behind it; the whole screen is its continue button, with the skip button on top."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui_screens"))
from ui_template import node, rect, v2  # noqa: E402

ROOT = "TutorialPopups"
FONT = "DejaVuSans-Bold"
REGULAR = "DejaVuSans"

PANEL = {"r": 0.06, "g": 0.07, "b": 0.11, "a": 0.92}
PANEL_EDGE = {"r": 1, "g": 1, "b": 1, "a": 0.12}
DIM = {"r": 0, "g": 0, "b": 0, "a": 0.55}
WHITE = {"r": 1, "g": 1, "b": 1, "a": 1}
GOLD = {"r": 1, "g": 0.82, "b": 0.2, "a": 1}
MUTED = {"r": 0.72, "g": 0.76, "b": 0.84, "a": 1}
BLUE = {"r": 0.2, "g": 0.75, "b": 1, "a": 1}
SHIRT = {"r": 0.16, "g": 0.62, "b": 0.68, "a": 1}
SKIN = {"r": 0.96, "g": 0.8, "b": 0.66, "a": 1}
HAIR = {"r": 0.42, "g": 0.24, "b": 0.14, "a": 1}
CARD = {"r": 1, "g": 1, "b": 1, "a": 0.08}

CENTER, LEFT, RIGHT, TOP_LEFT = 4, 3, 5, 0


def image(color, raycast=False, sprite="White"):
    return {"$type": "Engine.UI.Image", "_color": color, "_sprite": sprite, "_raycastTarget": raycast}


def text(value, size, color=WHITE, align=CENTER, wrap=False, font=FONT):
    return {"$type": "Engine.UI.Text", "_text": value, "_fontSize": size, "_alignment": align, "_color": color,
            "_wordWrap": wrap, "_font": font}


def ref(*path):
    return {"$ref": "/".join(path)}


def label(name, value, size, pos, box, color=WHITE, anchor=(0.5, 0.5), align=CENTER, wrap=False, font=FONT):
    return node(name, [rect(anchor, anchor, pos, box), text(value, size, color, align, wrap, font)])


def button(name, caption, pos, box, anchor, color, size=30):
    return node(name, [rect(anchor, anchor, pos, box), image(color, raycast=True), {"$type": "Engine.UI.Button"}],
                [label("Text", caption, size, (0, 0), box, WHITE)])


def character(base):
    # A blocky stand-in: the arms hang from the shoulders (their pivot), the head sits on the body.
    body = [*base, "Body"]
    return node("Character", [rect((0, 0), (0, 0), (200, 40), (240, 320), (0.5, 0)), {
        "$type": "UI.TutorialPopups.TutorialCharacter", "body": ref(*body), "head": ref(*body, "Head"),
        "leftArm": ref(*body, "ArmLeft"), "rightArm": ref(*body, "ArmRight")}], [
        node("Body", [rect((0.5, 0), (0.5, 0), (0, 0), (120, 170), (0.5, 0)), image(SHIRT)], [
            node("ArmLeft", [rect((0, 1), (0, 1), (-16, -6), (30, 120), (0.5, 1)), image(SHIRT)], [
                node("Hand", [rect((0.5, 0), (0.5, 0), (0, 0), (30, 26)), image(SKIN)])]),
            node("ArmRight", [rect((1, 1), (1, 1), (16, -6), (30, 120), (0.5, 1)), image(SHIRT)], [
                node("Hand", [rect((0.5, 0), (0.5, 0), (0, 0), (30, 26)), image(SKIN)])]),
            node("Head", [rect((0.5, 1), (0.5, 1), (0, 8), (96, 100), (0.5, 0)), image(SKIN)], [
                node("Hair", [rect((0, 1), (1, 1), (0, 0), (8, 30), (0.5, 1)), image(HAIR)]),
                node("EyeLeft", [rect((0.5, 0.5), (0.5, 0.5), (-20, 4), (12, 14)), image(HAIR)]),
                node("EyeRight", [rect((0.5, 0.5), (0.5, 0.5), (20, 4), (12, 14)), image(HAIR)]),
                node("Mouth", [rect((0.5, 0.5), (0.5, 0.5), (0, -24), (34, 8)), image({"r": 0.75, "g": 0.3, "b": 0.3, "a": 1})])]),
        ]),
    ])


POPUPS = {}


def popup_root(name, type_name, fields, content_children):
    base = [ROOT, name]
    comp = {"$type": type_name, "popupContent": ref(*base, "Content"), "canvasGroup": ref(*base)}
    comp.update(fields(base))
    POPUPS[name] = ref(*base)
    return node(name, [rect(), {"$type": "Engine.UI.CanvasGroup", "_alpha": 0, "_interactable": False,
                                "_blocksRaycasts": False}, comp],
                [node("Content", [rect()], content_children, active=False)])


def character_popup(name, type_name, animation, title, description):
    c = [ROOT, name, "Content"]
    p = [*c, "Panel"]
    return popup_root(name, type_name, lambda b: {
        "PopupGeneralButton": ref(*c, "Backdrop"), "skipButton": ref(*p, "Skip"),
        "skeletonGraphic": ref(*p, "Character"), "animationName": animation,
        "characterNameText": ref(*p, "Text_Name"), "tapToContinueText": ref(*p, "Text_TapToContinue"),
        "descriptionText": ref(*p, "Text_Description"), "description": description}, [
        node("Backdrop", [rect(), image(DIM, raycast=True), {"$type": "Engine.UI.Button"}]),
        node("Panel", [rect((0.5, 0), (0.5, 0), (0, 60), (1480, 400), (0.5, 0)), image(PANEL)], [
            node("Edge", [rect((0, 1), (1, 1), (0, -2), (0, 4)), image(PANEL_EDGE)]),
            character([*p, "Character"]),
            label("Text_Title", title, 26, (-10, 150), (700, 40), MUTED, align=LEFT),
            label("Text_Name", "Anna", 44, (-10, 100), (700, 56), GOLD, align=LEFT),
            label("Text_Description", "", 34, (150, -30), (1080, 170), WHITE, align=TOP_LEFT, wrap=True, font=REGULAR),
            label("Text_TapToContinue", "TAP TO CONTINUE", 26, (480, -160), (420, 40), MUTED, align=RIGHT),
            button("Skip", "SKIP", (620, 150), (170, 64), (0.5, 0.5), {"r": 1, "g": 1, "b": 1, "a": 0.16}, 26),
        ]),
    ])


def controller_popup():
    name = "ControllerSelectPopup"
    c = [ROOT, name, "Content"]
    p = [*c, "Panel"]

    def card(key, x, title, line1, line2):
        return node(key, [rect((0.5, 0.5), (0.5, 0.5), (x, 10), (600, 330)), image(CARD, raycast=True),
                          {"$type": "Engine.UI.Button"}], [
            node("Edge", [rect((0, 0), (1, 0), (0, 2), (0, 4)), image(PANEL_EDGE)]),
            label("Text_Title", title, 40, (0, 100), (560, 56), WHITE),
            label("Text_Line1", line1, 28, (0, 20), (560, 40), WHITE, font=REGULAR),
            label("Text_Line2", line2, 28, (0, -30), (560, 40), WHITE, font=REGULAR),
            node("Keys", [rect((0.5, 0.5), (0.5, 0.5), (0, -105), (300, 70))], [
                node("Left", [rect((0.5, 0.5), (0.5, 0.5), (-70, 0), (70, 70)), image(BLUE)]),
                node("Right", [rect((0.5, 0.5), (0.5, 0.5), (70, 0), (70, 70)), image(BLUE)])]),
        ])

    def texts(key):
        return [ref(*p, key, "Text_Title"), ref(*p, key, "Text_Line1"), ref(*p, key, "Text_Line2")]

    return popup_root(name, "UI.TutorialPopups.ControllerSelectPopup", lambda b: {
        "SelectButton": ref(*p, "Select"), "manualArrowButton": ref(*p, "Manual"),
        "autoGasArrows2": ref(*p, "AutoGas"), "autoGasbg": ref(*p, "AutoGas"), "autoGasTexts": texts("AutoGas"),
        "manualArrowBg": ref(*p, "Manual"), "manualArrowTexts": texts("Manual"),
        "selectedColor": GOLD, "unselectedColor": MUTED, "highlightedSprite": "White", "defaultSprite": ""}, [
        node("Backdrop", [rect(), image(DIM, raycast=True)]),
        node("Panel", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (1400, 720)), image(PANEL)], [
            node("Edge", [rect((0, 1), (1, 1), (0, -2), (0, 4)), image(PANEL_EDGE)]),
            label("Text_Title", "CHOOSE YOUR CONTROLS", 50, (0, 290), (1200, 70), WHITE),
            card("Manual", -320, "MANUAL ARROWS", "Gas and brake by hand,", "arrows to change lanes"),
            card("AutoGas", 320, "AUTO-GAS ARROWS", "The car speeds up by itself,", "arrows to change lanes"),
            button("Select", "SELECT", (0, -280), (420, 96), (0.5, 0.5), {"r": 0.18, "g": 0.62, "b": 0.34, "a": 1}, 40),
        ]),
    ])


CHARACTER_POPUPS = [
    ("WelcomePopUp", "Wave", "WELCOME", "Welcome to Laneweave! I'll show you how to weave through the traffic. "
     "Ready for your first drive?"),
    ("AutoGasArrowExplanationPopup", "Explain", "YOUR CONTROLS", "Your car speeds up by itself. Tap the "
     "<color=#FFD133>left</color> and <color=#FFD133>right</color> arrows to change lanes."),
    ("AutoGasArrow2ExplanationPopup", "Explain", "YOUR CONTROLS", "The gas is automatic. Hold the arrows at the "
     "<color=#FFD133>sides of the screen</color> to steer; let go to drive straight."),
    ("AutoGasArrow3ExplanationPopup", "Explain", "YOUR CONTROLS", "The gas is automatic. Use the arrows in the "
     "<color=#FFD133>bottom corners</color> to steer between the lanes."),
    ("AutoGasSwerveExplanationPopup", "Explain", "YOUR CONTROLS", "The gas is automatic. "
     "<color=#FFD133>Swipe</color> left or right anywhere on the screen to swerve."),
    ("ManualArrowExplanationPopup", "Point", "YOUR CONTROLS", "Hold <color=#FFD133>GAS</color> to speed up and "
     "<color=#FFD133>BRAKE</color> to slow down; the arrows change lanes."),
    ("OvertakeExplanationPopup", "Cheer", "OVERTAKES", "Traffic ahead! Pass cars <color=#FFD133>close</color> to "
     "score overtakes, and chain them for a combo."),
]


def build():
    children = [controller_popup()]
    for name, animation, title, description in CHARACTER_POPUPS:
        children.append(character_popup(name, "UI.TutorialPopups." + name, animation, title, description))
    return node(ROOT, [
        rect(), {"$type": "Engine.UI.Canvas", "_sortingOrder": 150},
        {"$type": "Engine.UI.CanvasScaler", "_uiScaleMode": 1, "_referenceResolution": v2(1920, 1080),
         "_matchWidthOrHeight": 0.5},
        {"$type": "UI.TutorialPopups.TutorialPopupReferences",
         "welcomePopupReferences": POPUPS["WelcomePopUp"],
         "controllerSelectionPopupReferences": POPUPS["ControllerSelectPopup"],
         "autoGasArrowsPopupReferences": POPUPS["AutoGasArrowExplanationPopup"],
         "autoGasArrows2PopupReferences": POPUPS["AutoGasArrow2ExplanationPopup"],
         "autoGasArrows3PopupReferences": POPUPS["AutoGasArrow3ExplanationPopup"],
         "autoGasSwervePopupReferences": POPUPS["AutoGasSwerveExplanationPopup"],
         "manualArrowPopupReferences": POPUPS["ManualArrowExplanationPopup"],
         "overtakeExplanationPopupReferences": POPUPS["OvertakeExplanationPopup"]}], children)


tree = build()
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content", "resources",
                                                          "Screens", "TutorialPopups.json")
with open(out, "w") as f:
    json.dump(tree, f, indent=1)
    f.write("\n")
