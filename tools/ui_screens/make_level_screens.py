#!/usr/bin/env python3
"""Writes content/resources/Screens/LevelScreenProvider.json: the race's screens (pre-fail,
pause, victory, defeat) laid out on a 1920x1080 reference canvas that scales with the screen,
inside a safe area, every value beside its label."""
import json
import os

ROOT = "LevelScreenProvider"
GOLD = {"r": 1, "g": 0.82, "b": 0.2, "a": 1}
WHITE = {"r": 1, "g": 1, "b": 1, "a": 1}
DIM = {"r": 1, "g": 1, "b": 1, "a": 0.7}
PANEL = {"r": 0.06, "g": 0.07, "b": 0.1, "a": 0.92}


def rect(amin=(0, 0), amax=(1, 1), pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"$type": "Engine.UI.RectTransform",
            "_anchorMin": {"x": amin[0], "y": amin[1]}, "_anchorMax": {"x": amax[0], "y": amax[1]},
            "_pivot": {"x": pivot[0], "y": pivot[1]},
            "_anchoredPosition": {"x": pos[0], "y": pos[1]}, "_sizeDelta": {"x": size[0], "y": size[1]}}


def centered(pos, size):
    return rect((0.5, 0.5), (0.5, 0.5), pos, size)


def node(name, components, children=(), active=True):
    n = {"name": name, "components": components, "children": list(children)}
    if not active:
        n["active"] = False
    return n


def image(color, raycast=False, sprite="White"):
    c = {"$type": "Engine.UI.Image", "_color": color, "_sprite": sprite}
    if raycast:
        c["_raycastTarget"] = True
    return c


def text(value, size, color=WHITE, bold=False, alignment=4):
    c = {"$type": "Engine.UI.Text", "_text": value, "_fontSize": size, "_alignment": alignment, "_color": color,
         "_wordWrap": True}
    if bold:
        c["_font"] = "DejaVuSans-Bold"
    return c


def ref(path):
    return {"$ref": path}


def button(name, label, pos, size, color):
    return node(name, [centered(pos, size), image(color, raycast=True), {"$type": "Engine.UI.Button"}],
                [node("Text", [rect(), text(label, 44, WHITE, bold=True)])])


def label_value(name, label, pos, width=520):
    """A row: the label on the left, its value on the right (the value's text is Text_Value)."""
    return node(name, [centered(pos, (width, 60))], [
        node("Text_Label", [rect((0, 0), (0.6, 1)), text(label, 36, DIM, alignment=3)]),
        node("Text_Value", [rect((0.6, 0), (1, 1)), text("", 40, WHITE, bold=True, alignment=5)]),
    ])


def reward_line(name, label, pos):
    """A reward breakdown line: label, what was achieved, what it paid."""
    return node(name, [centered(pos, (760, 56)), {"$type": "UI.Panels.ResultRewardPanel",
                                                    "resultText": ref(f"{{p}}/{name}/Text_Result"),
                                                    "rewardText": ref(f"{{p}}/{name}/Text_Reward")}], [
        node("Text_Label", [rect((0, 0), (0.45, 1)), text(label, 34, DIM, alignment=3)]),
        node("Text_Result", [rect((0.45, 0), (0.7, 1)), text("", 36, WHITE, alignment=5)]),
        node("Text_Reward", [rect((0.7, 0), (1, 1)), text("", 36, GOLD, bold=True, alignment=5)]),
    ])


def fix_refs(n, prefix):
    """Replaces the {p} placeholder of a subtree's references with its path."""
    path = f"{prefix}/{n['name']}"
    for c in n["components"]:
        for k, v in list(c.items()):
            if isinstance(v, dict) and "$ref" in v:
                v["$ref"] = v["$ref"].replace("{p}", prefix)
    for ch in n["children"]:
        fix_refs(ch, path)
    return n


def pre_fail():
    p = f"{ROOT}/PreFailScreen"
    content = node("Content", [rect(), image({"r": 0, "g": 0, "b": 0, "a": 0.6}, raycast=True)], [
        node("Panel", [centered((0, 0), (900, 560)), image(PANEL)], [
            node("Text_Title", [centered((0, 170), (820, 110)), text("ALMOST THERE!", 80, GOLD, bold=True)]),
            node("Text_Body", [centered((0, 40), (820, 100)), text("Watch an ad to keep racing", 42)]),
            button("Button_Continue", "CONTINUE  (AD)", (0, -90), (620, 110), {"r": 0.2, "g": 0.65, "b": 0.25, "a": 1}),
            button("Button_GiveUp", "GIVE UP", (0, -210), (620, 90), {"r": 0.45, "g": 0.12, "b": 0.12, "a": 1}),
        ]),
    ], active=False)
    return node("PreFailScreen", [rect(), {"$type": "UI.Screens.PreFailScreen", "screenContent": ref(f"{p}/Content"),
                                           "failButton": ref(f"{p}/Content/Panel/Button_GiveUp"),
                                           "retryButton": ref(f"{p}/Content/Panel/Button_Continue"),
                                           "preFailPanel": ref(f"{p}/Content/Panel")}], [content])


def result_screen(kind):
    victory = kind == "RaceVictoryScreen"
    p = f"{ROOT}/{kind}"
    c = f"{p}/Content/Safe"
    classic = fix_refs(node("ClassicPanel", [centered((-380, 40), (800, 560)), {
        "$type": "UI.Panels.ClassicRaceResultPanel",
        "objectiveText": ref(f"{{p}}/ClassicPanel/Objective/Text_Value"),
        "objectiveNameText": ref(f"{{p}}/ClassicPanel/Objective/Text_Label"),
        "highSpeedRewardPanel": ref("{p}/ClassicPanel/Line_HighSpeed"),
        "distanceRewardPanel": ref("{p}/ClassicPanel/Line_Distance"),
        "missionCompleteRewardText": ref("{p}/ClassicPanel/Mission/Text_Value"),
        "totalRewardText": ref("{p}/ClassicPanel/Total/Text_Value")}], [
        label_value("Objective", "POSITION", (0, 220), 760),
        reward_line("Line_HighSpeed", "HIGH SPEED", (0, 120)),
        reward_line("Line_Distance", "DISTANCE", (0, 50)),
        label_value("Mission", "MISSION COMPLETE", (0, -30), 760),
        label_value("Total", "TOTAL", (0, -130), 760),
    ], active=False), f"{c}")
    timescore = fix_refs(node("TimeScorePanel", [centered((-380, 40), (800, 620)), {
        "$type": "UI.Panels.TimeScoreRaceResultPanel",
        "totalScoreText": ref("{p}/TimeScorePanel/Score/Text_Value"),
        "objectiveText": ref("{p}/TimeScorePanel/Objective/Text_Value"),
        "objectiveNameText": ref("{p}/TimeScorePanel/Objective/Text_Label"),
        "overtakeRewardsPanel": ref("{p}/TimeScorePanel/Line_Overtakes"),
        "highSpeedRewardPanel": ref("{p}/TimeScorePanel/Line_HighSpeed"),
        "maxComboRewardPanel": ref("{p}/TimeScorePanel/Line_Combo"),
        "distanceRewardPanel": ref("{p}/TimeScorePanel/Line_Distance"),
        "missionCompleteRewardText": ref("{p}/TimeScorePanel/Mission/Text_Value"),
        "totalRewardText": ref("{p}/TimeScorePanel/Total/Text_Value")}], [
        label_value("Score", "SCORE", (0, 270), 760),
        label_value("Objective", "TARGET SCORE", (0, 210), 760),
        reward_line("Line_Overtakes", "OVERTAKES", (0, 130)),
        reward_line("Line_HighSpeed", "HIGH SPEED", (0, 70)),
        reward_line("Line_Combo", "MAX COMBO", (0, 10)),
        reward_line("Line_Distance", "DISTANCE", (0, -50)),
        label_value("Mission", "MISSION COMPLETE", (0, -130), 760),
        label_value("Total", "TOTAL", (0, -210), 760),
    ], active=False), f"{c}")
    bonus = fix_refs(node("RewardBonusPanel", [centered((460, 20), (640, 560)), image(PANEL), {
        "$type": "UI.Panels.RewardBonusPanel",
        "rewardButton": ref("{p}/RewardBonusPanel/Button_Claim"),
        "pointerImage": ref("{p}/RewardBonusPanel/Radial/Pointer"),
        "radialContainer": ref("{p}/RewardBonusPanel/Radial"),
        "bonusMultiplierText": ref("{p}/RewardBonusPanel/Text_Multiplier"),
        "bonusRewardText": ref("{p}/RewardBonusPanel/Text_Bonus"),
        "rewardClaimedPanel": ref("{p}/ClaimedPanel"),
        "claimedRewardText": ref("{p}/ClaimedPanel/Text_Claimed")}], [
        node("Text_Title", [centered((0, 230), (600, 60)), text("BONUS", 44, DIM, bold=True)]),
        # The pointer turns about the half circle's centre, the middle of the radial's bottom edge.
        node("Radial", [centered((0, 40), (400, 200)), image({"r": 1, "g": 1, "b": 1, "a": 0.08})], [
            node("Pointer", [rect((0.5, 0), (0.5, 0), (0, 0), (40, 40)), image(GOLD, sprite="Coin")])]),
        node("Text_Multiplier", [centered((0, -100), (600, 70)), text("", 60, GOLD, bold=True)]),
        node("Text_Bonus", [centered((0, -155), (600, 50)), text("", 38, WHITE, bold=True)]),
        button("Button_Claim", "CLAIM", (0, -220), (420, 80), {"r": 0.2, "g": 0.65, "b": 0.25, "a": 1}),
    ]), f"{c}")
    claimed = fix_refs(node("ClaimedPanel", [centered((460, 60), (640, 200)), image(PANEL)], [
        node("Text_Label", [centered((0, 50), (600, 60)), text("BONUS CLAIMED", 40, DIM, bold=True)]),
        node("Text_Claimed", [centered((0, -30), (600, 80)), text("", 60, GOLD, bold=True)]),
    ], active=False), f"{c}")
    coins = fix_refs(node("Coins", [rect((1, 1), (1, 1), (-40, -40), (360, 80), (1, 1)), image(PANEL), {
        "$type": "UI.Screens.CurrencyDisplayPanel",
        "currencyAmountText": ref("{p}/Coins/Text_Amount")}], [
        node("Icon", [rect((0, 0.5), (0, 0.5), (44, 0), (56, 56)), image(WHITE, sprite="Coin")]),
        node("Text_Amount", [rect((0, 0), (1, 1), (30, 0), (-90, 0)), text("", 44, GOLD, bold=True, alignment=5)]),
    ]), f"{c}")
    details = fix_refs(node("RaceDetails", [rect((0, 1), (0, 1), (40, -40), (700, 120), (0, 1)), {
        "$type": "UI.Panels.RaceDetailsPanel",
        "_raceIndexText": ref("{p}/RaceDetails/Text_Index"),
        "_raceNameText": ref("{p}/RaceDetails/Text_Name"),
        "raceDetailText": ref("{p}/RaceDetails/Text_Detail")}], [
        node("Text_Detail", [rect((0, 0.5), (0.3, 1)), text("", 34, DIM, alignment=3)]),
        node("Text_Index", [rect((0.3, 0.5), (0.6, 1)), text("", 34, DIM, bold=True, alignment=3)]),
        node("Text_Name", [rect((0, 0), (1, 0.5)), text("", 40, WHITE, bold=True, alignment=3)]),
    ]), f"{c}")
    title = node("Text_Title", [rect((0.5, 1), (0.5, 1), (0, -60), (900, 110), (0.5, 1)),
                                text("VICTORY" if victory else "DEFEAT", 96, GOLD if victory else
                                     {"r": 0.95, "g": 0.3, "b": 0.3, "a": 1}, bold=True)])
    children = [title, details, coins, classic, timescore, bonus, claimed,
                button("Button_MainMenu", "MAIN MENU", (-300, -440), (420, 100), {"r": 0.25, "g": 0.27, "b": 0.33, "a": 1}),
                button("Button_Continue", "NEXT RACE" if victory else "TRY AGAIN", (300, -440), (420, 100),
                       {"r": 0.2, "g": 0.65, "b": 0.25, "a": 1})]
    if not victory:
        children.append(fix_refs(node("Hint", [centered((0, -330), (1400, 60)), {
            "$type": "UI.Screens.DefeatHintPanel", "_hintText": ref("{p}/Hint/Text_Hint")}], [
            node("Text_Hint", [rect(), text("", 34, DIM)])]), f"{c}"))
    safe = node("Safe", [rect(), {"$type": "UI.Common.SafeArea"}], children)
    content = node("Content", [rect(), image({"r": 0.03, "g": 0.04, "b": 0.07, "a": 0.88}, raycast=True)], [safe],
                   active=False)
    screen = {"$type": f"UI.Screens.{kind}", "screenContent": ref(f"{p}/Content"),
              "mainMenuButton": ref(f"{c}/Button_MainMenu"), "continueButton": ref(f"{c}/Button_Continue"),
              "raceDetailsPanel": ref(f"{c}/RaceDetails"), "currencyDisplayPanel": ref(f"{c}/Coins")}
    panels = {"keyData": [6, 9], "valueData": [ref(f"{c}/ClassicPanel"), ref(f"{c}/TimeScorePanel")]}
    if victory:
        screen["victoryPanels"] = panels
        screen["rewardBonusPanel"] = ref(f"{c}/RewardBonusPanel")
    else:
        screen["defeatPanels"] = panels
        screen["_rewardBonusPanel"] = ref(f"{c}/RewardBonusPanel")
        screen["_defeatHintPanel"] = ref(f"{c}/Hint")
    return node(kind, [rect(), screen], [content])


def main():
    screens = [pre_fail(), result_screen("RaceVictoryScreen"), result_screen("RaceDefeatScreen")]
    provider = node(ROOT, [
        rect(),
        {"$type": "Engine.UI.Canvas", "_sortingOrder": 400},
        {"$type": "Engine.UI.CanvasScaler", "_uiScaleMode": 1, "_referenceResolution": {"x": 1920, "y": 1080},
         "_matchWidthOrHeight": 1},
        {"$type": "UI.Screens.LevelScreenProvider", "gameScreens": [ref(f"{ROOT}/{s['name']}") for s in screens]},
    ], screens)
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "..", "content", "resources", "Screens", "LevelScreenProvider.json")
    with open(out, "w") as f:
        json.dump(provider, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
