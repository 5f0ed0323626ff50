#!/usr/bin/env python3
"""Writes the garage's screen provider template (content/resources/Screens/GarageScreenProvider.json):
the main menu screen that lies beside the garage's car picker: the coins top right, the community
button and the game's version bottom left, where the picker leaves the screen free.

Laid out on the same 1920x1080 reference canvas as the picker (scaling with the screen, match
0.5), inside the safe area, so a notch never covers the coins or the button."""
import json
import os
import sys

from ui_template import node, rect, v2

ROOT = "GarageScreenProvider"
FONT = "DejaVuSans-Bold"

PANEL = {"r": 0.08, "g": 0.09, "b": 0.12, "a": 0.82}
WHITE = {"r": 1, "g": 1, "b": 1, "a": 1}
GOLD = {"r": 1, "g": 0.82, "b": 0.2, "a": 1}
MUTED = {"r": 0.85, "g": 0.88, "b": 0.94, "a": 1}
# The twin text only sizes the panel: it is never seen.
HIDDEN = {"r": 1, "g": 1, "b": 1, "a": 0}
COMMUNITY = {"r": 0.35, "g": 0.4, "b": 0.95, "a": 1}

# Text alignment values.
CENTER, LEFT, RIGHT = 4, 3, 5


def image(color, sprite="White", raycast=False):
    return {"$type": "Engine.UI.Image", "_color": color, "_sprite": sprite, "_raycastTarget": raycast}


def text(value, size, color=WHITE, align=CENTER, bold=True):
    c = {"$type": "Engine.UI.Text", "_text": value, "_fontSize": size, "_alignment": align, "_color": color,
         "_wordWrap": False, "_raycastTarget": False}
    if bold:
        c["_font"] = FONT
    return c


def ref(*path):
    return {"$ref": "/".join(path)}


def main_menu():
    base = [ROOT, "SafeArea", "MainMenuScreen"]
    content = [*base, "Content"]
    coins = node("Coins", [rect((1, 1), (1, 1), (-40, -25), (360, 90), (1, 1)), image(PANEL), {
        "$type": "UI.Screens.CurrencyDisplayPanel",
        "currencyAmountText": ref(*content, "Coins", "Text_Amount"),
        "currencyAmountFakeText": ref(*content, "Coins", "Text_AmountTwin")}], [
        node("Icon", [rect((0, 0.5), (0, 0.5), (50, 0), (60, 60)), image(WHITE, sprite="Coin")]),
        node("Text_AmountTwin", [rect((0, 0), (1, 1), (20, 0), (-120, 0)), text("1,000", 46, HIDDEN, RIGHT)]),
        node("Text_Amount", [rect((0, 0), (1, 1), (20, 0), (-120, 0)), text("0", 46, GOLD, RIGHT)]),
    ])
    community = node("Button_Community", [rect((0, 0), (0, 0), (40, 80), (380, 100), (0, 0)),
                                          image(COMMUNITY, raycast=True), {"$type": "Engine.UI.Button"}], [
        node("Text", [rect(), text("COMMUNITY", 40, WHITE)]),
    ])
    version = node("Text_Version", [rect((0, 0), (0, 0), (44, 24), (600, 40), (0, 0)),
                                    text("VERSION", 26, MUTED, LEFT, bold=False)])
    screen = {"$type": "UI.Screens.MainMenuScreen", "screenContent": ref(*content),
              "currencyDisplayPanel": ref(*content, "Coins"),
              "discordButton": ref(*content, "Button_Community"),
              "versionText": ref(*content, "Text_Version")}
    return node("MainMenuScreen", [rect(), screen], [
        node("Content", [rect()], [coins, community, version], active=False)])


def build():
    return node(ROOT, [
        rect(), {"$type": "Engine.UI.Canvas", "_sortingOrder": 20},
        {"$type": "Engine.UI.CanvasScaler", "_uiScaleMode": 1, "_referenceResolution": v2(1920, 1080),
         "_matchWidthOrHeight": 0.5},
        {"$type": "UI.Screens.GarageScreenProvider", "gameScreens": [ref(ROOT, "SafeArea", "MainMenuScreen")]}], [
        node("SafeArea", [rect(), {"$type": "UI.Common.SafeArea", "_rectTransform": ref(ROOT, "SafeArea"),
                                   "ratioMultiplier": 1}], [main_menu()]),
    ])


out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content", "resources",
                                                          "Screens", "GarageScreenProvider.json")
with open(out, "w") as f:
    json.dump(build(), f, indent=1)
    f.write("\n")
