#!/usr/bin/env python3
"""Writes the level's screen provider template (content/resources/Screens/LevelScreenProvider.json):
the race HUD of every race kind, the level screen, the countdown, the race popups, and over them
the pause, pre-fail, victory and defeat screens (which blur the race under them).

Laid out on a 1920x1080 reference canvas that scales with the screen (match 0.5), for a
landscape phone; everything a thumb or an eye needs sits inside the safe area, anchored to the
corner or edge it belongs to, so 16:9 and 20:9 screens both read well."""
import json
import os
import sys

from ui_template import node, rect, v2

ROOT = "LevelScreenProvider"
FONT = "DejaVuSans-Bold"

PANEL = {"r": 0.06, "g": 0.07, "b": 0.11, "a": 0.78}
PANEL_EDGE = {"r": 1, "g": 1, "b": 1, "a": 0.12}
WHITE = {"r": 1, "g": 1, "b": 1, "a": 1}
GOLD = {"r": 1, "g": 0.82, "b": 0.2, "a": 1}
MUTED = {"r": 0.72, "g": 0.76, "b": 0.84, "a": 1}
RED = {"r": 0.945, "g": 0.302, "b": 0.302, "a": 1}
RED_PANEL = {"r": 0.55, "g": 0.08, "b": 0.1, "a": 0.9}
BLUE = {"r": 0.2, "g": 0.75, "b": 1, "a": 1}
GREEN = {"r": 0.3, "g": 0.85, "b": 0.45, "a": 1}

# Text alignment values.
CENTER, LEFT, RIGHT = 4, 3, 5


def image(color, sprite="White", raycast=False, **extra):
    c = {"$type": "Engine.UI.Image", "_color": color, "_sprite": sprite, "_raycastTarget": raycast}
    c.update(extra)
    return c


def text(value, size, color=WHITE, align=CENTER):
    return {"$type": "Engine.UI.Text", "_text": value, "_fontSize": size, "_alignment": align, "_color": color,
            "_wordWrap": False, "_font": FONT}


def ref(*path):
    return {"$ref": "/".join(path)}


def label(name, value, size, pos, box, color=WHITE, anchor=(0.5, 0.5), align=CENTER):
    return node(name, [rect(anchor, anchor, pos, box), text(value, size, color, align)])


def panel(name, pos, box, anchor, children, color=PANEL, active=True, extra=None):
    comps = [rect(anchor, anchor, pos, box), image(color)]
    if extra:
        comps += extra
    edge = node("Edge", [rect((0, 0), (1, 0), (0, 2), (0, 4)), image(PANEL_EDGE)])
    return node(name, comps, [edge] + children, active)


def scale_step(target, frm, to, duration, placement=0, ease=0):
    return {"kind": 0, "placement": placement, "atTime": 0, "target": target, "property": 7, "useFrom": True,
            "from": {"x": frm, "y": frm, "z": 1, "w": 0}, "to": {"x": to, "y": to, "z": 1, "w": 0},
            "duration": duration, "ease": ease, "callback": ""}


def sequence(name, steps, ignore_time_scale=False):
    return node(name, [{"$type": "Engine.UI.UiSequence", "_steps": steps, "_ignoreTimeScale": ignore_time_scale,
                        "_playOnEnable": False}])


# Screens ------------------------------------------------------------------------------------

SCREENS = []


def screen(name, type_name, fields, content_children, content_extra=None):
    base = [ROOT, "SafeArea", name]
    comp = {"$type": type_name, "screenContent": ref(*base, "Content")}
    comp.update(fields(base))
    content = node("Content", [rect()] + (content_extra or []), content_children, active=False)
    SCREENS.append(ref(*base))
    return node(name, [rect(), comp], [content])


def progress_bar():
    # The race's progress along the top edge: a track, its fill and a car marker.
    return node("Progress", [rect((0.5, 1), (0.5, 1), (0, -36), (760, 14))], [
        node("Track", [rect(), image({"r": 1, "g": 1, "b": 1, "a": 0.18})]),
        node("Fill", [rect(), image(BLUE, _type=1, _fillMethod=0, _fillAmount=0)]),
        node("HandleBounds", [rect((0, 0.5), (0, 0.5), (0, 0), (760, 14), (0, 0.5))], [
            node("Handle", [rect((0, 0.5), (0, 0.5), (0, 0), (30, 30)), image(GOLD, sprite="Arrow")])]),
        label("Text_Start", "START", 22, (-380 - 50, 0), (90, 30), MUTED),
        label("Text_Finish", "FINISH", 22, (380 + 56, 0), (100, 30), MUTED),
    ])


def race_fields(base, extra):
    c = [*base, "Content"]
    f = {"raceCanvasGroup": ref(*c), "positionSliderFillImage": ref(*c, "Progress", "Fill"),
         "positionSliderHandle": ref(*c, "Progress", "HandleBounds", "Handle"),
         "handleBounds": ref(*c, "Progress", "HandleBounds")}
    f.update({k: ref(*c, *v.split("/")) for k, v in extra.items()})
    return f


def time_panel(title="TIME LEFT", value="00:00"):
    return panel("TimePanel", (0, -120), (300, 110), (0.5, 1), [
        label("Text_Title", title, 24, (0, 30), (280, 30), MUTED),
        label("Text_Time", value, 54, (0, -14), (280, 60), WHITE)])


def warning_banner(name, title, value="00:06"):
    return panel(name, (0, 120), (520, 130), (0.5, 0.5), [
        label("Text_Title", title, 30, (0, 30), (500, 40), WHITE),
        label("Text_Time", value, 56, (0, -22), (500, 64), WHITE)], color=RED_PANEL, active=False)


def info_banner(name, title, value=None, color=PANEL, active=False):
    children = [label("Text_Title", title, 44 if value is None else 28, (0, 0 if value is None else 26), (600, 56), GOLD)]
    if value is not None:
        children.append(label("Text_Value", value, 50, (0, -22), (600, 60), WHITE))
    return panel(name, (0, 150), (620, 120 if value is not None else 90), (0.5, 0.5), children, color=color, active=active)


def race_screen(name, type_name, extra_fields, children):
    return screen(name, type_name, lambda base: race_fields(base, extra_fields), [progress_bar()] + children,
                  content_extra=[{"$type": "Engine.UI.CanvasGroup", "_alpha": 0}])


def all_screens():
    s = []
    # Level screen: the pause and camera buttons, top left.
    base = [ROOT, "SafeArea", "LevelScreen"]

    def button(name, title, x):
        return node(name, [rect((0, 1), (0, 1), (x, -70), (132, 96)), image(PANEL, raycast=True),
                           {"$type": "Engine.UI.Button", "_interactable": False}], [
            node("Edge", [rect((0, 0), (1, 0), (0, 2), (0, 4)), image(PANEL_EDGE)]),
            label("Text_Title", title, 20, (0, -26), (132, 30), MUTED)] + icon_of(name))

    def icon_of(name):
        if name == "Button_Pause":
            return [node("Bar_Left", [rect((0.5, 0.5), (0.5, 0.5), (-12, 12), (14, 40)), image(WHITE)]),
                    node("Bar_Right", [rect((0.5, 0.5), (0.5, 0.5), (12, 12), (14, 40)), image(WHITE)])]
        return [node("Body", [rect((0.5, 0.5), (0.5, 0.5), (0, 10), (54, 36)), image(WHITE)]),
                node("Lens", [rect((0.5, 0.5), (0.5, 0.5), (0, 10), (20, 20)), image(PANEL)])]

    # The speed and gear, bottom centre between the driving controls.
    speed = panel("SpeedPanel", (0, 100), (330, 130), (0.5, 0), [
        label("Text_Speed", "000", 64, (-60, 8), (170, 76), WHITE, align=RIGHT),
        label("Text_Unit", "km/h", 26, (-60, -44), (170, 30), MUTED, align=RIGHT),
        node("GearBox", [rect((0.5, 0.5), (0.5, 0.5), (110, 0), (96, 100)), image({"r": 1, "g": 1, "b": 1, "a": 0.1})], [
            label("Text_Gear", "N", 56, (0, 10), (96, 70), GOLD),
            label("Text_GearTitle", "GEAR", 20, (0, -34), (96, 26), MUTED)])],
        extra=[{"$type": "UI.Hud.LevelVehicleSpeedPanel",
                "speedCounterText": ref(*base, "Content", "SpeedPanel", "Text_Speed"),
                "gearCounterText": ref(*base, "Content", "SpeedPanel", "GearBox", "Text_Gear")}])
    s.append(screen("LevelScreen", "UI.Hud.LevelScreen", lambda b: {
        "gameplayContent": ref(*b, "Content"), "settingsButton": ref(*b, "Content", "Button_Pause"),
        "cameraButton": ref(*b, "Content", "Button_Camera"), "speedPanel": ref(*b, "Content", "SpeedPanel")},
        [button("Button_Pause", "PAUSE", 90), button("Button_Camera", "CAMERA", 236), speed],
        content_extra=[{"$type": "Engine.UI.CanvasGroup", "_alpha": 0}]))

    # Countdown: a big number in the middle, with a drop shadow, popping on each tick.
    cbase = [ROOT, "SafeArea", "RaceCountdownScreen", "Content"]
    s.append(screen("RaceCountdownScreen", "UI.Hud.RaceCountdownScreen", lambda b: {
        "countdownSequence": ref(*b, "Content", "Sequence"), "countdownText": ref(*b, "Content", "Number", "Text_Count"),
        "countdownTextShadow": ref(*b, "Content", "Number", "Text_Shadow")}, [
        node("Number", [rect((0.5, 0.5), (0.5, 0.5), (0, 60), (400, 300))], [
            label("Text_Shadow", "3", 240, (8, -8), (400, 300), {"r": 0, "g": 0, "b": 0, "a": 0.55}),
            label("Text_Count", "3", 240, (0, 0), (400, 300), GOLD)]),
        label("Text_GetReady", "GET READY", 44, (0, -130), (600, 60), WHITE),
        sequence("Sequence", [scale_step(ref(*cbase, "Number"), 1.5, 1.0, 0.3, ease=0)], ignore_time_scale=True)]))

    s.append(race_screen("BeatTheTimeRaceScreen", "UI.Hud.BeatTheTimeRaceScreen", {
        "timeCounterText": "TimePanel/Text_Time", "hurryUpInfoPopup": "HurryUp", "warningTimerPopup": "Warning",
        "warningTimerText": "Warning/Text_Time"},
        [time_panel(), info_banner("HurryUp", "HURRY UP!"), warning_banner("Warning", "TIME IS RUNNING OUT")]))

    s.append(race_screen("CatchAndBreakRaceScreen", "UI.Hud.CatchAndBreakRaceScreen", {
        "minSpeedText": "SpeedPanel/Text_Speed", "timeCounterText": "TimePanel/Text_Time",
        "distanceLeftPopup": "Distance", "distanceLeftText": "Distance/Text_Value", "warningTimerPopup": "Warning",
        "warningTimerText": "Warning/Text_Time"},
        [time_panel(),
         panel("SpeedPanel", (-190, -130), (300, 110), (1, 1), [
             label("Text_Title", "SPEED TRAP", 24, (0, 30), (280, 30), MUTED),
             label("Text_Speed", "60", 50, (-80, -14), (150, 60), GOLD, align=RIGHT),
             label("Text_Unit", "km/h", 28, (60, -20), (110, 40), WHITE, align=LEFT)]),
         info_banner("Distance", "TO THE FINISH", "250 METERS"), warning_banner("Warning", "TIME IS RUNNING OUT")]))

    s.append(race_screen("CheckpointChaseRaceScreen", "UI.Hud.CheckpointChaseRaceScreen", {
        "timeCounterText": "TimePanel/Text_Time", "durationGainedPopup": "Gained",
        "durationGainedText": "Gained/Text_Value"},
        [time_panel(), info_banner("Gained", "CHECKPOINT  TIME BONUS", "+00:15")]))

    s.append(race_screen("ClassicAIRaceScreen", "UI.Hud.ClassicAIRaceScreen", {
        "positionOrderIndicatorText": "PositionPanel/Text_Position", "playerCountText": "PositionPanel/Text_Count"},
        [panel("PositionPanel", (0, -120), (300, 110), (0.5, 1), [
            label("Text_Title", "POSITION", 24, (0, 30), (280, 30), MUTED),
            label("Text_Position", "1", 56, (-72, -14), (100, 64), GOLD, align=RIGHT),
            label("Text_Of", "/", 44, (0, -16), (30, 60), WHITE),
            label("Text_Count", "4", 44, (72, -16), (100, 60), WHITE, align=LEFT)])]))

    s.append(race_screen("FreeDriveRaceScreen", "UI.Hud.FreeDriveRaceScreen", {},
                         [label("Text_Mode", "FREE DRIVE", 30, (0, -86), (400, 40), MUTED, anchor=(0.5, 1))]))

    s.append(race_screen("KnockoutRaceScreen", "UI.Hud.KnockoutRaceScreen", {
        "positionOrderIndicatorText": "PositionPanel/Text_Position"},
        [panel("PositionPanel", (0, -120), (300, 110), (0.5, 1), [
            label("Text_Title", "POSITION", 24, (0, 30), (280, 30), MUTED),
            label("Text_Position", "1/4", 54, (0, -14), (280, 60), GOLD)]),
         label("Text_Rule", "LAST PLACE IS KNOCKED OUT", 24, (0, -196), (600, 30), MUTED, anchor=(0.5, 1))]))

    s.append(race_screen("PaceKeeperRaceScreen", "UI.Hud.PaceKeeperRaceScreen", {
        "minSpeedText": "SpeedPanel/Text_Speed", "speedUpPopup": "SpeedUp", "warningTimer": "Warning",
        "warningTimerText": "Warning/Text_Time"},
        [panel("SpeedPanel", (0, -120), (320, 110), (0.5, 1), [
            label("Text_Title", "KEEP ABOVE", 24, (0, 30), (300, 30), MUTED),
            label("Text_Speed", "80", 50, (-80, -14), (150, 60), GOLD, align=RIGHT),
            label("Text_Unit", "km/h", 28, (60, -20), (110, 40), WHITE, align=LEFT)]),
         info_banner("SpeedUp", "SPEED UP!"), warning_banner("Warning", "BACK UP TO SPEED")]))

    s.append(race_screen("RiskItAllRaceScreen", "UI.Hud.RiskItAllRaceScreen", {"timeCounterText": "TimePanel/Text_Time"},
                         [panel("TimePanel", (0, -120), (300, 110), (0.5, 1), [
                             label("Text_Title", "SECONDS LEFT", 24, (0, 30), (280, 30), MUTED),
                             label("Text_Time", "60.0", 54, (0, -14), (280, 60), WHITE)])]))

    # The time-score race: the clock in the middle, the running score against the target beside it.
    ts = [ROOT, "SafeArea", "TimeScoreRaceScreen", "Content"]
    score = panel("ScorePanel", (-190, -130), (320, 150), (1, 1), [
        label("Text_Title", "SCORE", 24, (0, 50), (300, 30), MUTED),
        label("Text_Score", "0", 50, (0, 8), (300, 60), GOLD),
        label("Text_TargetTitle", "TARGET", 22, (-74, -46), (140, 30), MUTED, align=RIGHT),
        label("Text_Target", "12,500", 26, (80, -46), (140, 30), WHITE, align=LEFT),
        node("HighSpeed", [rect((0, 0.5), (0, 0.5), (28, 8), (36, 36)), image(GOLD, sprite="Arrow")], active=False)],
        extra=[{"$type": "UI.Panels.LevelScorePanel", "fanCounterText": ref(*ts, "ScorePanel", "Text_Score"),
                "objectiveScoreText": ref(*ts, "ScorePanel", "Text_Target"),
                "highSpeedIndicator": ref(*ts, "ScorePanel", "HighSpeed"),
                "objectiveSuccessColor": {"r": 0.86, "g": 1, "b": 0.01, "a": 1}, "defaultObjectiveColor": WHITE}])
    s.append(race_screen("TimeScoreRaceScreen", "UI.Hud.TimeScoreRaceScreen", {"timeCounterText": "TimePanel/Text_Time",
                                                                               "scorePanel": "ScorePanel"},
                         [time_panel(value="60.0s"), score]))
    return s


# Popups -------------------------------------------------------------------------------------

POPUPS = []


def popup(name, type_name, fields, children, pos=(0, 0), box=(560, 130), anchor=(0.5, 0.5), color=PANEL):
    base = [ROOT, "Popups", name]
    comp = {"$type": type_name, "popupContent": ref(*base, "Content")}
    comp.update(fields(base))
    POPUPS.append(ref(*base))
    content = node("Content", [rect(anchor, anchor, pos, box)], [
        node("Panel", [rect(), image(color)], [node("Edge", [rect((0, 0), (1, 0), (0, 2), (0, 4)), image(PANEL_EDGE)])] + children)],
        active=False)
    return node(name, [rect(), comp], [content])


def pop_sequences(base, show_from=0.6):
    panel_ref = ref(*base, "Content", "Panel")
    return [sequence("ShowSequence", [scale_step(panel_ref, show_from, 1.0, 0.25)]),
            sequence("HideSequence", [scale_step(panel_ref, 1.0, 0.0, 0.2)])]


def all_popups():
    p = []
    hs = [ROOT, "Popups", "HighSpeedPopup"]
    hsp = popup("HighSpeedPopup", "UI.Popups.HighSpeedPopup", lambda b: {
        "highSpeedTimerText": ref(*b, "Content", "Panel", "Text_Time"), "showSequence": ref(*b, "ShowSequence"),
        "hideSequence": ref(*b, "HideSequence")}, [
        label("Text_Title", "HIGH SPEED", 28, (0, 28), (360, 40), GOLD),
        label("Text_Time", "00.000", 46, (0, -22), (400, 56), WHITE)], pos=(250, 100), box=(380, 120), anchor=(0, 0.5))
    hsp["children"] = hsp.get("children", []) + pop_sequences(hs)
    p.append(hsp)

    hu = [ROOT, "Popups", "HurryUpPopup"]
    hup = popup("HurryUpPopup", "UI.Popups.HurryUpPopup", lambda b: {"sequence": ref(*b, "Sequence")}, [
        label("Text_Title", "HURRY UP!", 52, (0, 0), (560, 70), GOLD)], pos=(0, 60), box=(560, 110))
    hup["children"].append(sequence("Sequence", [scale_step(ref(*hu, "Content", "Panel"), 1.4, 1.0, 0.3)]))
    p.append(hup)

    wt = [ROOT, "Popups", "WarningTimerPopup"]
    wtp = popup("WarningTimerPopup", "UI.Popups.WarningTimerPopup", lambda b: {
        "timerText": ref(*b, "Content", "Panel", "Text_Time"), "showSequence": ref(*b, "ShowSequence"),
        "hideSequence": ref(*b, "HideSequence")}, [
        label("Text_Title", "TIME IS RUNNING OUT", 30, (0, 30), (520, 40), WHITE),
        label("Text_Time", "6.0s", 58, (0, -24), (520, 66), WHITE)], pos=(0, -110), box=(540, 140), color=RED_PANEL)
    wtp["children"] += pop_sequences(wt)
    p.append(wtp)

    ts = [ROOT, "Popups", "TargetScoreInfoPopup"]
    tsp = popup("TargetScoreInfoPopup", "UI.Popups.TargetScoreInfoPopup", lambda b: {
        "targetScoreInfo": ref(*b, "Content", "Panel", "Info"),
        "targetScoreIndicator": ref(*b, "Content", "Panel", "Info", "Text_Score"),
        "showSequence": ref(*b, "ShowSequence"), "hideSequence": ref(*b, "HideSequence"),
        "flipTargetScoreSequence": ref(*b, "FlipSequence"),
        "checkBox": ref(*b, "Content", "Panel", "CheckBox"),
        "checkBoxIcon": ref(*b, "Content", "Panel", "CheckBox", "Tick")}, [
        node("Info", [rect()], [
            label("Text_Title", "TARGET SCORE", 28, (40, 28), (420, 40), MUTED),
            label("Text_Score", "12,500", 50, (40, -22), (420, 60), GOLD)]),
        node("CheckBox", [rect((0, 0.5), (0, 0.5), (70, 0), (72, 72)), image({"r": 1, "g": 1, "b": 1, "a": 0.2})], [
            node("Tick", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (52, 52)), image(GREEN)], active=False)], active=False)],
        pos=(0, 215), box=(520, 130))
    tsp["children"] += pop_sequences(ts)
    tsp["children"].append(sequence("FlipSequence", [scale_step(ref(*ts, "Content", "Panel", "Info"), 1.15, 1.0, 0.3)]))
    p.append(tsp)
    sc = [ROOT, "Popups", "ScoreComboPopup"]
    scp = popup("ScoreComboPopup", "UI.Popups.ScoreComboPopup", lambda b: {
        "comboBonusText": ref(*b, "Content", "Panel", "Text_Bonus"),
        "comboCounterText": ref(*b, "Content", "Panel", "Text_Count"),
        "comboTimeIndicator": ref(*b, "Content", "Panel", "Time", "Fill"),
        "comboFailSequence": ref(*b, "FailSequence"), "showSequence": ref(*b, "ShowSequence"),
        "hideSequence": ref(*b, "HideSequence"), "comboCounterChangeSequence": ref(*b, "CountSequence")}, [
        label("Text_Bonus", "OVERTAKE", 26, (0, 34), (300, 36), GOLD),
        label("Text_Count", "1X", 56, (0, -12), (300, 64), WHITE),
        node("Time", [rect((0.5, 0), (0.5, 0), (0, 14), (260, 10))], [
            node("Track", [rect(), image({"r": 1, "g": 1, "b": 1, "a": 0.18})]),
            node("Fill", [rect(), image(GOLD, _type=1, _fillMethod=0, _fillAmount=1)])])],
        pos=(-230, 100), box=(320, 140), anchor=(1, 0.5))
    scp["children"] += pop_sequences(sc)
    scp["children"].append(sequence("FailSequence", [scale_step(ref(*sc, "Content", "Panel"), 1.0, 1.2, 0.15),
                                                     scale_step(ref(*sc, "Content", "Panel"), 1.2, 1.0, 0.15)]))
    scp["children"].append(sequence("CountSequence", [scale_step(ref(*sc, "Content", "Panel", "Text_Count"), 1.4, 1.0, 0.2)]))
    p.append(scp)

    ob = [ROOT, "Popups", "ObjectivePopup"]

    def card(name, y):
        c = [*ob, "Content", "Panel", name]
        return node(name, [rect((0.5, 0.5), (0.5, 0.5), (0, y), (720, 70)),
                           {"$type": "UI.Popups.ObjectiveCard", "objectiveText": ref(*c, "Text"),
                            "objectiveImage": ref(*c, "Icon")}], [
            node("Icon", [rect((0, 0.5), (0, 0.5), (40, 0), (56, 56)), image(WHITE, sprite="Dot")]),
            node("Text", [rect((0, 0), (1, 1), (50, 0), (-110, 0)), text("", 26, WHITE, LEFT)])])
    obp = popup("ObjectivePopup", "UI.Popups.ObjectivePopup", lambda b: {
        "firstObjective": ref(*b, "Content", "Panel", "First"), "secondObjective": ref(*b, "Content", "Panel", "Second"),
        "showSequence": ref(*b, "ShowSequence"), "hideSequence": ref(*b, "HideSequence")}, [
        label("Text_Title", "OBJECTIVES", 26, (0, 78), (600, 34), MUTED), card("First", 22), card("Second", -58)],
        pos=(0, 170), box=(780, 220))
    obp["children"] += pop_sequences(ob)
    p.append(obp)
    return p


# Full-screen screens ------------------------------------------------------------------------
# Drawn over the HUD and the popups, with a backdrop that covers the whole screen and their own
# safe area inside it.

DIM = {"r": 1, "g": 1, "b": 1, "a": 0.7}
SHEET = {"r": 0.06, "g": 0.07, "b": 0.1, "a": 0.92}


def ftext(value, size, color=WHITE, bold=False, alignment=CENTER):
    c = {"$type": "Engine.UI.Text", "_text": value, "_fontSize": size, "_alignment": alignment, "_color": color,
         "_wordWrap": True}
    if bold:
        c["_font"] = FONT
    return c


def centered(pos, size):
    return rect((0.5, 0.5), (0.5, 0.5), pos, size)


def button(name, label, pos, size, color):
    return node(name, [centered(pos, size), image(color, raycast=True), {"$type": "Engine.UI.Button"}],
                [node("Text", [rect(), ftext(label, 44, WHITE, bold=True)])])


def label_value(name, label, pos, width=520):
    """A row: the label on the left, its value on the right (the value's text is Text_Value)."""
    return node(name, [centered(pos, (width, 60))], [
        node("Text_Label", [rect((0, 0), (0.6, 1)), ftext(label, 36, DIM, alignment=3)]),
        node("Text_Value", [rect((0.6, 0), (1, 1)), ftext("", 40, WHITE, bold=True, alignment=5)]),
    ])


def reward_line(name, label, pos):
    """A reward breakdown line: label, what was achieved, what it paid."""
    return node(name, [centered(pos, (760, 56)), {"$type": "UI.Panels.ResultRewardPanel",
                                                    "resultText": ref(f"{{p}}/{name}/Text_Result"),
                                                    "rewardText": ref(f"{{p}}/{name}/Text_Reward")}], [
        node("Text_Label", [rect((0, 0), (0.45, 1)), ftext(label, 34, DIM, alignment=3)]),
        node("Text_Result", [rect((0.45, 0), (0.7, 1)), ftext("", 36, WHITE, alignment=5)]),
        node("Text_Reward", [rect((0.7, 0), (1, 1)), ftext("", 36, GOLD, bold=True, alignment=5)]),
    ])


def fix_refs(n, prefix):
    """Replaces the {p} placeholder of a subtree's references with its path."""
    path = f"{prefix}/{n['name']}"
    for c in n["components"]:
        for k, v in list(c.items()):
            if isinstance(v, dict) and "$ref" in v:
                v["$ref"] = v["$ref"].replace("{p}", prefix)
    for ch in n.get("children", []):
        fix_refs(ch, path)
    return n


def pre_fail():
    p = f"{ROOT}/PreFailScreen"
    content = node("Content", [rect(), image({"r": 0, "g": 0, "b": 0, "a": 0.6}, raycast=True)], [
        node("Panel", [centered((0, 0), (900, 560)), image(SHEET)], [
            node("Text_Title", [centered((0, 170), (820, 110)), ftext("ALMOST THERE!", 80, GOLD, bold=True)]),
            node("Text_Body", [centered((0, 40), (820, 100)), ftext("Watch an ad to keep racing", 42)]),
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
    bonus = fix_refs(node("RewardBonusPanel", [centered((460, 20), (640, 560)), image(SHEET), {
        "$type": "UI.Panels.RewardBonusPanel",
        "rewardButton": ref("{p}/RewardBonusPanel/Button_Claim"),
        "pointerImage": ref("{p}/RewardBonusPanel/Dial/Radial/Pointer"),
        "radialContainer": ref("{p}/RewardBonusPanel/Dial/Radial"),
        "bonusMultiplierText": ref("{p}/RewardBonusPanel/Text_Multiplier"),
        "bonusRewardText": ref("{p}/RewardBonusPanel/Text_Bonus"),
        "rewardClaimedPanel": ref("{p}/ClaimedPanel"),
        "claimedRewardText": ref("{p}/ClaimedPanel/Text_Claimed")}], [
        node("Text_Title", [centered((0, 230), (600, 60)), ftext("BONUS", 44, DIM, bold=True)]),
        # The pointer turns about the half circle's centre, the middle of the radial's bottom edge.
        # The pointer runs along the middle of the dial's ring: the radial container is the
        # ring's middle circle, its bottom edge the dial's.
        node("Dial", [centered((0, 40), (400, 200)), image(WHITE, sprite="BonusDial")], [
            node("Radial", [rect((0.5, 0), (0.5, 0), (0, 0), (320, 160), (0.5, 0))], [
                node("Pointer", [rect((0.5, 0), (0.5, 0), (0, 0), (52, 52)), image(WHITE, sprite="Dot")])])]),
        node("Text_Multiplier", [centered((0, -100), (600, 70)), ftext("", 60, GOLD, bold=True)]),
        node("Text_Bonus", [centered((0, -155), (600, 50)), ftext("", 38, WHITE, bold=True)]),
        button("Button_Claim", "CLAIM", (0, -220), (420, 80), {"r": 0.2, "g": 0.65, "b": 0.25, "a": 1}),
    ]), f"{c}")
    claimed = fix_refs(node("ClaimedPanel", [centered((460, 60), (640, 200)), image(SHEET)], [
        node("Text_Label", [centered((0, 50), (600, 60)), ftext("BONUS CLAIMED", 40, DIM, bold=True)]),
        node("Text_Claimed", [centered((0, -30), (600, 80)), ftext("", 60, GOLD, bold=True)]),
    ], active=False), f"{c}")
    coins = fix_refs(node("Coins", [rect((1, 1), (1, 1), (-40, -40), (360, 80), (1, 1)), image(SHEET), {
        "$type": "UI.Screens.CurrencyDisplayPanel",
        "currencyAmountText": ref("{p}/Coins/Text_Amount")}], [
        node("Icon", [rect((0, 0.5), (0, 0.5), (44, 0), (56, 56)), image(WHITE, sprite="Coin")]),
        node("Text_Amount", [rect((0, 0), (1, 1), (30, 0), (-90, 0)), ftext("", 44, GOLD, bold=True, alignment=5)]),
    ]), f"{c}")
    details = fix_refs(node("RaceDetails", [rect((0, 1), (0, 1), (40, -40), (700, 120), (0, 1)), {
        "$type": "UI.Panels.RaceDetailsPanel",
        "_raceIndexText": ref("{p}/RaceDetails/Text_Index"),
        "_raceNameText": ref("{p}/RaceDetails/Text_Name"),
        "raceDetailText": ref("{p}/RaceDetails/Text_Detail")}], [
        node("Text_Detail", [rect((0, 0.5), (0.3, 1)), ftext("", 34, DIM, alignment=3)]),
        node("Text_Index", [rect((0.3, 0.5), (0.6, 1)), ftext("", 34, DIM, bold=True, alignment=3)]),
        node("Text_Name", [rect((0, 0), (1, 0.5)), ftext("", 40, WHITE, bold=True, alignment=3)]),
    ]), f"{c}")
    title = node("Text_Title", [rect((0.5, 1), (0.5, 1), (0, -60), (900, 110), (0.5, 1)),
                                ftext("VICTORY" if victory else "DEFEAT", 96, GOLD if victory else
                                     {"r": 0.95, "g": 0.3, "b": 0.3, "a": 1}, bold=True)])
    children = [title, details, coins, classic, timescore, bonus, claimed,
                button("Button_MainMenu", "MAIN MENU", (-300, -380), (420, 100), {"r": 0.25, "g": 0.27, "b": 0.33, "a": 1}),
                button("Button_Continue", "NEXT RACE" if victory else "TRY AGAIN", (300, -380), (420, 100),
                       {"r": 0.2, "g": 0.65, "b": 0.25, "a": 1})]
    if not victory:
        children.append(fix_refs(node("Hint", [centered((0, -290), (1400, 60)), {
            "$type": "UI.Screens.DefeatHintPanel", "_hintText": ref("{p}/Hint/Text_Hint")}], [
            node("Text_Hint", [rect(), ftext("", 34, DIM)])]), f"{c}"))
    safe = node("Safe", [rect(), {"$type": "UI.Common.SafeArea"}], children)
    content = node("Content", [rect(), image({"r": 0.03, "g": 0.04, "b": 0.07, "a": 0.88}, raycast=True)], [safe],
                   active=False)
    screen = {"$type": f"UI.Screens.{kind}", "screenContent": ref(f"{p}/Content"),
              "mainMenuButton": ref(f"{c}/Button_MainMenu"), "continueButton": ref(f"{c}/Button_Continue"),
              "raceDetailsPanel": ref(f"{c}/RaceDetails"), "currencyDisplayPanel": ref(f"{c}/Coins")}
    # Every race kind has its panel: the time-score race its score, the others their place.
    kinds = list(range(1, 10))
    panels = {"keyData": kinds,
              "valueData": [ref(f"{c}/TimeScorePanel" if k == 9 else f"{c}/ClassicPanel") for k in kinds]}
    if victory:
        screen["victoryPanels"] = panels
        screen["rewardBonusPanel"] = ref(f"{c}/RewardBonusPanel")
    else:
        screen["defeatPanels"] = panels
        screen["_rewardBonusPanel"] = ref(f"{c}/RewardBonusPanel")
        screen["_defeatHintPanel"] = ref(f"{c}/Hint")
    screen["blurBackground"] = ref(p)
    return node(kind, [rect(), {"$type": "UI.Screens.BlurBackground", "blurFeatureName": "BlurBackground"}, screen],
                [content])


ACCENT = {"r": 1, "g": 0.82, "b": 0.2, "a": 1}
TRACK = {"r": 1, "g": 1, "b": 1, "a": 0.12}


def slider_row(prefix, name, title, y):
    """A volume row: its label, a track the finger drags along and the gold share of it."""
    c = f"{prefix}/{name}"
    return node(name, [centered((0, y), (760, 70))], [
        node("Text_Label", [rect((0, 0), (0.32, 1)), ftext(title, 32, DIM, alignment=LEFT)]),
        node("Slider", [rect((0.34, 0.5), (1, 0.5), (0, 0), (0, 44)), image(TRACK, raycast=True),
                        {"$type": "Engine.UI.Slider", "_minValue": 0, "_maxValue": 1, "_value": 1},
                        {"$type": "UI.Screens.SliderFill", "slider": ref(f"{c}/Slider"),
                         "fillImage": ref(f"{c}/Slider/Fill")}], [
            node("Fill", [rect(), image(ACCENT, _type=1, _fillMethod=0, _fillAmount=1)])]),
    ])


def choice_row(prefix, name, title, y, options):
    """A row of options, the chosen one drawn gold with dark text."""
    c = f"{prefix}/{name}"
    width = 500 / len(options)
    buttons = []
    for i, option in enumerate(options):
        x = -250 + width * (i + 0.5)
        buttons.append(node(f"Option_{i}", [rect((0.34, 0.5), (0.34, 0.5), (250 + x, 0), (width - 8, 56)),
                                            image(ACCENT, raycast=True), {"$type": "Engine.UI.Button"}], [
            node("Text", [rect(), ftext(option, 28 if len(options) < 4 else 23, WHITE, bold=True)])]))
    return node(name, [centered((0, y), (760, 70)), {
        "$type": "UI.Screens.SettingsButtonSelectionGroup",
        "_buttons": [ref(f"{c}/Options/Option_{i}") for i in range(len(options))],
        "_buttonTexts": [ref(f"{c}/Options/Option_{i}/Text") for i in range(len(options))]}], [
        node("Text_Label", [rect((0, 0), (0.32, 1)), ftext(title, 32, DIM, alignment=LEFT)]),
        node("Track", [rect((0.34, 0.5), (1, 0.5), (0, 0), (0, 60)), image(TRACK)]),
        node("Options", [rect()], buttons),
    ])


def pause_screen():
    p = f"{ROOT}/LevelPauseScreen"
    c = f"{p}/Content/Safe"
    s = f"{c}/Settings"
    # Below the race's own pause and camera buttons, which stay under the screen.
    details = fix_refs(node("RaceDetails", [rect((0, 1), (0, 1), (60, -170), (700, 120), (0, 1)), {
        "$type": "UI.Panels.RaceDetailsPanel",
        "_raceIndexText": ref("{p}/RaceDetails/Text_Index"),
        "_raceNameText": ref("{p}/RaceDetails/Text_Name"),
        "raceDetailText": ref("{p}/RaceDetails/Text_Detail")}], [
        node("Text_Detail", [rect((0, 0.5), (0.3, 1)), ftext("", 34, DIM, alignment=LEFT)]),
        node("Text_Index", [rect((0.3, 0.5), (0.6, 1)), ftext("", 34, DIM, bold=True, alignment=LEFT)]),
        node("Text_Name", [rect((0, 0), (1, 0.5)), ftext("", 40, WHITE, bold=True, alignment=LEFT)]),
    ]), c)
    settings = node("Settings", [centered((380, -10), (840, 620)), image(SHEET)], [
        node("Text_Title", [centered((0, 260), (760, 60)), ftext("SETTINGS", 40, DIM, bold=True)]),
        slider_row(s, "Music", "MUSIC", 170),
        slider_row(s, "Sound", "SOUND", 80),
        choice_row(s, "Vibration", "VIBRATION", -20, ["ON", "OFF"]),
        choice_row(s, "Graphics", "GRAPHICS", -120, ["LOW", "MEDIUM", "HIGH", "ULTRA"]),
        choice_row(s, "Gas", "GAS", -220, ["MANUAL", "AUTO"]),
    ])
    green = {"r": 0.2, "g": 0.65, "b": 0.25, "a": 1}
    grey = {"r": 0.25, "g": 0.27, "b": 0.33, "a": 1}
    children = [
        node("Text_Title", [rect((0.5, 1), (0.5, 1), (0, -50), (900, 110), (0.5, 1)),
                            ftext("PAUSED", 96, WHITE, bold=True)]),
        details,
        button("Button_Resume", "RESUME", (-480, 110), (520, 120), green),
        button("Button_Restart", "RESTART", (-480, -30), (520, 100), grey),
        button("Button_MainMenu", "MAIN MENU", (-480, -150), (520, 100), grey),
        settings,
    ]
    safe = node("Safe", [rect(), {"$type": "UI.Common.SafeArea"}], children)
    content = node("Content", [rect(), image({"r": 0.02, "g": 0.03, "b": 0.06, "a": 0.86}, raycast=True)], [safe],
                   active=False)
    screen = {"$type": "UI.Screens.LevelPauseScreen", "screenContent": ref(f"{p}/Content"),
              "blurBackground": ref(p),
              "resumeButton": ref(f"{c}/Button_Resume"), "restartRaceButton": ref(f"{c}/Button_Restart"),
              "mainMenuButton": ref(f"{c}/Button_MainMenu"),
              "musicSlider": ref(f"{s}/Music/Slider"), "soundSlider": ref(f"{s}/Sound/Slider"),
              "_raceDetails": ref(f"{c}/RaceDetails"),
              "vibrationSelection": ref(f"{s}/Vibration"), "graphicSettingsSelection": ref(f"{s}/Graphics"),
              "gasSettingsSelection": ref(f"{s}/Gas")}
    return node("LevelPauseScreen", [rect(), {"$type": "UI.Screens.BlurBackground", "blurFeatureName": "BlurBackground"},
                                     screen], [content])


def full_screens():
    return [pause_screen(), pre_fail(), result_screen("RaceVictoryScreen"), result_screen("RaceDefeatScreen")]


def build():
    screens = all_screens()
    popups = all_popups()
    full = full_screens()
    return node(ROOT, [
        rect(), {"$type": "Engine.UI.Canvas", "_sortingOrder": 100},
        {"$type": "Engine.UI.CanvasScaler", "_uiScaleMode": 1, "_referenceResolution": v2(1920, 1080),
         "_matchWidthOrHeight": 0.5},
        {"$type": "UI.Screens.LevelScreenProvider", "gameScreens": SCREENS + [ref(ROOT, s["name"]) for s in full]}], [
        node("SafeArea", [rect(), {"$type": "UI.Common.SafeArea", "_rectTransform": ref(ROOT, "SafeArea"),
                                   "ratioMultiplier": 1}], screens),
        node("Popups", [rect(), {"$type": "UI.Popups.PopupProvider", "gamePopups": POPUPS}], popups),
    ] + full)


out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content", "resources",
                                                          "Screens", "LevelScreenProvider.json")
with open(out, "w") as f:
    json.dump(build(), f, indent=1)
    f.write("\n")
