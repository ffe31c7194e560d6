#!/usr/bin/env python3
"""Writes the menu scenes of Mechapolis into data/.

    tools/menugen.py [--data DIR]

Generated (overwritten on every run, never edited by hand):
    data/scenes/Consent.json     the opening consent question
    data/scenes/MainMenu.json    the menu: main, mode, level, robot, map, rewarded-video,
                                 exit and daily-reward panels, the settings strip, and the
                                 second map's menu with its 15-level list
    data/scenes/GameScene.json   the second map, the Outskirts
    data/models/MenuRobot*.json  the four robots of the showroom
    data/materials/MenuRobot*.json, Menu*.json   their skins and the showroom's look
    data/sounds/MenuMusic.json, GameMusic.json   the music loops, as notes

The layout is for a 1280 x 720 canvas that scales with the screen. Buttons are
big (at least 64 units high) with 26-point labels or larger. The same run gives
the same bytes: no randomness, keys in the order built.
"""
import argparse
import json
import os

# ---- Look ---------------------------------------------------------------------------
NAVY = "#0b1a33"
PANEL = "#13264add"
DIM = "#000000b0"
BLUE = "#2f7de1"
GREEN = "#2fb86a"
RED = "#d8453b"
GOLD = "#ffc83d"
GREY = "#3a4252"
WHITE = "#ffffff"
INK = "#0b1a33"


def rt(pos=(0, 0), size=(100, 100), amin=(0.5, 0.5), amax=None, pivot=None):
    f = {"anchorMin": list(amin), "anchorMax": list(amax or amin), "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot:
        f["pivot"] = list(pivot)
    return {"type": "RectTransform", "fields": f}


def full():
    return {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}


def image(color, **more):
    f = {"color": color}
    f.update(more)
    return {"type": "Image", "fields": f}


def text(s, size=28, color=WHITE, align=4):
    return {"type": "Text", "fields": {"text": s, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False}}


def call(target, op, comp=None, arg=None):
    b = {"target": {"ref": target}, "operation": op}
    if comp:
        b["component"] = comp
    if arg is not None:
        b["arg"] = arg
    return b


def node(name, comps=None, children=None, active=True, **extra):
    o = {"name": name}
    if not active:
        o["active"] = False
    o.update(extra)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def label(name, s, pos=(0, 0), size=(600, 60), font=28, color=WHITE, align=4, active=True):
    return node(name, [rt(pos, size), text(s, font, color, align)], active=active)


def button(name, caption, pos, size, color, clicks, font=28, active=True, children=None, extra=None):
    comps = [rt(pos, size), image(color), {"type": "Button", "fields": {"onClick": clicks}}]
    if extra:
        comps += extra
    kids = [node("Label", [rt((0, 0), size), text(caption, font)])] if caption else []
    return node(name, comps, kids + (children or []), active=active)


# The menus' sun: a warm directional light with shadows.
SUN = {"type": "Light", "fields": {"type": "directional", "color": "#fff4e0", "intensity": 1.0, "shadows": True}}


def typed(o):
    """A label that types itself in when the menu opens (the text it shows is the message)."""
    o["components"].append({"type": "AutoTyping", "fields": {"typeTextOn": 2, "typingDelay": 0.04,
                                                              "typingSound": [clip("click")]}})
    return o


def slide_in(edge, delay=0.0):
    """A panel that slides in from a screen edge when it opens (0 bottom, 1 top, 2 left, 3 right)."""
    return {"type": "UI_SlideIn", "fields": {"slideType": edge, "startDelay": delay, "transitionSpeed": 12}}


def panel(name, children, active=True, color=None, comps=None):
    c = [full()] + ([image(color)] if color else []) + (comps or [])
    return node(name, c, children, active=active)


def keys(pairs, grid=None, columns=1, focus=None):
    f = {"keys": [k for k, _ in pairs], "buttons": [{"ref": b, "component": "Button"} for _, b in pairs]}
    if grid:
        f["grid"] = [{"ref": b, "component": "Button"} for b in grid]
        f["columns"] = columns
    if focus:
        f["focusFrame"] = {"ref": focus}
    return {"type": "MenuKeys", "fields": f}


def focus_frame():
    # A bright bar under the focused button; MenuKeys moves it from button to button.
    return node("Focus", [rt((0, 0), (0, 10), (0, 0), (1, 0), (0.5, 1)), image(GOLD, raycastTarget=False)])


def canvas(name, children, order=0, comps=None):
    c = [full(), {"type": "Canvas", "fields": {"sortingOrder": order, "scaleMode": 1, "referenceResolution": [1280, 720],
                                               "matchWidthOrHeight": 0.5}}]
    return node(name, c + (comps or []), children)


def back_button(path, clicks):
    return button("Back", "BACK", (-540, 300), (180, 72), GREY, clicks, 26)


M = "/MenuManager"
C = "/Canvas"
MENU = "MianmenuUimanager"


def clip(name):
    return {"clip": name}


# ---- The robots ---------------------------------------------------------------------
ROBOTS = [
    # name, body colour, trim colour, price, powers
    ("TITAN", "#2f7de1", "#c8d2e0", 0, "Punch, kick and stomp\nLaser beam\nChanges into a car"),
    ("VIPER", "#2fb86a", "#1b2a2f", 10000, "Faster on foot\nTwin lasers\nChanges into a car"),
    ("BLAZE", "#e8772e", "#2a2020", 20000, "Heavy punches\nTornado blast\nChanges into a helicopter"),
    ("AEGIS", "#d4af37", "#f4f4f4", 30000, "Strongest armour\nMissile volley\nChanges into a beast"),
]


def robot_model(body, trim):
    def part(name, shape, size, pos, mat, rot=None, children=None):
        p = {"name": name, "shape": shape, "size": size, "position": pos, "material": mat}
        if rot:
            p["rotation"] = rot
        if children:
            p["children"] = children
        return p
    return {"parts": [
        part("Hips", "roundedBox", [0.9, 0.4, 0.5], [0, 1.15, 0], trim, children=[
            part("LegL", "roundedBox", [0.32, 1.1, 0.36], [-0.28, -0.65, 0], body),
            part("LegR", "roundedBox", [0.32, 1.1, 0.36], [0.28, -0.65, 0], body),
            part("FootL", "wedge", [0.36, 0.2, 0.6], [-0.28, -1.12, 0.1], trim),
            part("FootR", "wedge", [0.36, 0.2, 0.6], [0.28, -1.12, 0.1], trim)]),
        part("Torso", "roundedBox", [1.2, 1.0, 0.7], [0, 1.9, 0], body, children=[
            part("Chest", "roundedBox", [0.7, 0.4, 0.1], [0, 0.1, 0.36], trim),
            part("Head", "roundedBox", [0.5, 0.45, 0.5], [0, 0.75, 0], trim, children=[
                part("Visor", "cube", [0.4, 0.12, 0.05], [0, 0.03, 0.26], "MenuRobotVisor")]),
            part("ShoulderL", "sphere", [0.45, 0.45, 0.45], [-0.78, 0.3, 0], trim),
            part("ShoulderR", "sphere", [0.45, 0.45, 0.45], [0.78, 0.3, 0], trim),
            part("ArmL", "roundedBox", [0.28, 0.9, 0.3], [-0.82, -0.25, 0], body),
            part("ArmR", "roundedBox", [0.28, 0.9, 0.3], [0.82, -0.25, 0], body)]),
    ]}


# ---- Consent ------------------------------------------------------------------------
def consent_scene():
    dialog = panel("Dialog", [
        node("Box", [rt((0, 0), (860, 520)), image(PANEL)], [
            label("Title", "Welcome to Mechapolis", (0, 200), (800, 70), 44),
            label("Body", "We use your answer to decide whether ads may be\npersonalised. You can read how we handle data\n"
                          "in our privacy policy and terms.", (0, 80), (800, 150), 26),
            button("Privacy", "PRIVACY POLICY", (-200, -40), (340, 72), GREY, [call("/Consent", "openPrivacyPolicy", "ConsentScript")], 26),
            button("Terms", "TERMS", (200, -40), (340, 72), GREY, [call("/Consent", "openTermPolicy", "ConsentScript")], 26),
            button("Yes", "I AGREE", (-200, -170), (340, 84), GREEN, [call("/Consent", "Yes", "ConsentScript")], 30),
            button("No", "NOT NOW", (200, -170), (340, 84), RED, [call("/Consent", "No", "ConsentScript")], 30),
        ]),
    ], active=False, color=NAVY)
    return {"roots": [
        node("Main Camera", [{"type": "Camera", "fields": {"backgroundColor": NAVY}}], tag="MainCamera"),
        node("Consent", [full(), {"type": "Canvas", "fields": {"sortingOrder": 0, "scaleMode": 1, "referenceResolution": [1280, 720]}},
                         {"type": "ConsentScript", "fields": {"nextSceneIndex": 1}},
                         keys([("Return", "/Consent/Dialog/Box/Yes"), ("JoystickButton0", "/Consent/Dialog/Box/Yes"),
                               ("Escape", "/Consent/Dialog/Box/No"), ("JoystickButton1", "/Consent/Dialog/Box/No")])],
             [dialog]),
    ]}


# ---- Main menu ----------------------------------------------------------------------
LEVELS = 50
# The lowest row of buttons of a panel: above the ad banner, which takes the
# bottom 90 canvas units (ads.bannerHeight) and every tap there.
BOTTOM_ROW = -225
PAGES = [(0, 20), (20, 40), (40, 50)]
ALT_LEVELS = 15


def main_panel():
    p = C + "/Main"
    menu = lambda op, arg=None: call(M, op, MENU, arg)
    rows = [
        # The play button wobbles and the free-coins and daily buttons rock, to catch the eye.
        button("Play", "PLAY", (0, 70), (420, 96), GREEN, [menu("Mode_Selection")], 40, extra=[{"type": "jellyeffect"}]),
        button("Robots", "ROBOTS", (0, -40), (420, 84), BLUE, [menu("Robot_Selection")], 32),
        button("Maps", "MAPS", (0, -140), (420, 84), BLUE,
               [call(C + "/Maps", "Show", "MenuPanel"), call(p, "Hide", "MenuPanel")], 32),
    ]
    bottom = [
        ("Daily", "DAILY REWARD", [call(M, "OpenPanel", "DailyRewards")]),
        ("FreeCoins", "FREE COINS", [menu("RewardedVideopanel")]),
        ("RateUs", "RATE US", [menu("Rateus")]),
        ("More", "MORE GAMES", [menu("MoreBtn")]),
        ("Exit", "EXIT", [menu("ExitGame")]),
    ]
    for i, (n, cap, clicks) in enumerate(bottom):
        rocks = [{"type": "ButtonEffect"}] if n in ("Daily", "FreeCoins") else None
        rows.append(button(n, cap, (-460 + i * 230, BOTTOM_ROW), (210, 72), GREY if n != "Exit" else RED, clicks, 22,
                           extra=rocks))
    settings = node("Settings", [rt((20, -20), (560, 80), (0, 1), (0, 1), (0, 1)), image(PANEL)], [
        label("MusicLabel", "MUSIC", (-215, 0), (100, 60), 22),
        node("MusicSlider", [rt((-70, 0), (180, 40)), image("#1d355f"),
                             {"type": "Slider", "fields": {"fillRect": {"ref": p + "/Settings/MusicSlider/Fill", "component": "RectTransform"},
                                                           "onValueChanged": [call(M, "SetmusicValue", "menuSettingManagerScript")]}}],
             [node("Fill", [rt((0, 0), (0, 0), (0, 0), (0, 1), (0, 0.5)), image(GOLD, raycastTarget=False)])]),
        button("Mute", None, (65, 0), (64, 64), GREY, [call(p + "/Settings/Mute", "SoundMethod", "AudioOnOff")],
               extra=[{"type": "AudioOnOff", "fields": {"soundOn": {"ref": p + "/Settings/Mute/On"},
                                                         "soundOff": {"ref": p + "/Settings/Mute/Off"}}}],
               children=[label("On", "ON", (0, 0), (64, 64), 22), label("Off", "OFF", (0, 0), (64, 64), 22, GOLD)]),
    ] + [button("Quality" + q, q.upper(), (150 + i * 60 + 20, 0), (56, 56), BLUE,
                [call(p + "/Settings/Quality" + q, "SetQuality", "QualitySetting", lvl)], 18,
                extra=[{"type": "QualitySetting", "fields": {"click": clip("click"), "src": {"ref": M, "component": "AudioSource"}}}])
         for i, (q, lvl) in enumerate([("Lo", 1), ("Mid", 3), ("Hi", 5)])])
    coins = node("Coins", [rt((-20, -20), (300, 72), (1, 1), (1, 1), (1, 1)), image(PANEL)],
                 [node("Value", [rt((0, 0), (300, 72)), text(" 0", 34, GOLD)])])
    icons = [node("IconAd" + str(i), [rt((x, 40), (150, 150)), image("#ffffff20"),
                                        {"type": "IconAdSlot", "fields": {"placement": 1, "animationType": 1}}])
             for i, x in enumerate((-520, 520))]
    return panel("Main", [label("Title", "MECHAPOLIS", (0, 205), (900, 110), 84, GOLD),
                          typed(label("Tagline", "Transform. Fight. Save the city.", (0, 140), (900, 40), 28)),
                          settings, coins] + icons + rows + [focus_frame()], comps=[
        {"type": "MenuPanel"},
        keys([("JoystickButton6", p + "/Exit")],
             grid=[p + "/Play", p + "/Robots", p + "/Maps"], columns=1, focus=p + "/Focus")])


def mode_panel():
    p = C + "/Modes"
    tiles = []
    for i, (n, title, desc, mode, x) in enumerate([
            ("Classic", "CLASSIC", "50 levels against the clock", 0, -380),
            ("OpenWorld", "OPEN WORLD", "Tasks across the city", 1, 0),
            ("Free", "FREE MODE", "No goal, just chaos", 3, 380)]):
        tiles.append(button(n, None, (x, 20), (340, 300), BLUE, [call(M, "SelectMode_Hover", MENU, mode)], children=[
            label("Title", title, (0, 60), (320, 60), 36),
            label("Text", desc, (0, -20), (320, 80), 24),
            node("Hover", [rt((0, -130), (340, 16)), image(GOLD, raycastTarget=False)], active=False)]))
    return panel("Modes", [label("Title", "CHOOSE A MODE", (0, 270), (900, 80), 52, GOLD),
                           back_button(p, [call(M, "Main_Menu", MENU)]),
                           node("NoMode2", active=False)] + tiles + [
        button("Select", "START", (0, -240), (360, 90), GREEN, [call(M, "SelectMode", MENU)], 38, active=False),
        focus_frame()], active=False, color=NAVY, comps=[
        slide_in(3),
        keys([("Backspace", p + "/Back"), ("JoystickButton1", p + "/Back"), ("JoystickButton7", p + "/Select")],
             grid=[p + "/Classic", p + "/OpenWorld", p + "/Free", p + "/Select", p + "/Select", p + "/Select"],
             columns=3, focus=p + "/Focus")])


def level_button(i, page_path):
    n = i + 1
    path = page_path + "/Level%d" % n
    col, row = (i % 20) % 5, (i % 20) // 5
    pos = (-340 + col * 170, 165 - row * 125)
    return node("Level%d" % n, [rt(pos, (140, 110)), image(GREY),
                                {"type": "Button", "fields": {"onClick": [call(M, "SelectLevel", "LevelSelection", n)]}}], [
        label("Lock", "LOCKED", (0, -25), (140, 30), 18, "#9aa4b8"),
        node("Padlock", [rt((0, 15), (40, 30)), image("#9aa4b8", raycastTarget=False)]),
        node("Label", [rt((0, 0), (140, 110)), image(BLUE, raycastTarget=False)], [
            node("Number", [rt((0, 0), (140, 110)), text(str(n), 44)])]),
        node("Hover", [rt((0, -62), (140, 12)), image(GOLD, raycastTarget=False)], active=False),
    ]), path


def level_panel():
    p = C + "/Levels"
    pages, buttons = [], []
    for k, (a, b) in enumerate(PAGES):
        page_path = p + "/Page%d" % (k + 1)
        kids = []
        for i in range(a, b):
            o, path = level_button(i, page_path)
            kids.append(o)
            buttons.append(path)
        pages.append(node("Page%d" % (k + 1), [rt((0, -10), (900, 520))], kids, active=(k == 0)))
    arrows = [
        button("Left", "<", (-560, -10), (100, 120), BLUE, [call(M, "Left", "LevelSelection")], 56),
        button("Right", ">", (560, -10), (100, 120), BLUE, [call(M, "Right", "LevelSelection")], 56),
        # Bottom right, clear of the grid and above the ad banner.
        button("Play", "PLAY", (520, BOTTOM_ROW), (200, 84), GREEN, [call(M, "PlayLevel", "LevelSelection")], 38, active=False),
    ]
    return panel("Levels", [label("Title", "SELECT LEVEL", (0, 300), (700, 80), 52, GOLD),
                            back_button(p, [call(M, "Level_Selection_2", MENU)])] + pages + arrows + [focus_frame()],
                 active=False, color=NAVY, comps=[
        keys([("Backspace", p + "/Back"), ("JoystickButton1", p + "/Back"), ("Q", p + "/Left"), ("JoystickButton4", p + "/Left"),
              ("E", p + "/Right"), ("JoystickButton5", p + "/Right"), ("P", p + "/Play"), ("JoystickButton7", p + "/Play")],
             grid=buttons, columns=5, focus=p + "/Focus")]), buttons


def loading_dialog(name, caption):
    return panel(name, [label("Text", caption, (0, 60), (800, 80), 48),
                        node("BarBack", [rt((0, -40), (700, 40)), image("#1d355f")], [
                            node("Bar", [rt((0, 0), (700, 40)), image(GOLD, type=3, fillMethod=0, fillOrigin=0, fillAmount=0)])])],
                 active=False, color=NAVY)


def robot_panels():
    p = C + "/Robots"
    vs = lambda arg: [call(M, "ButtonClick", "VehicleSelection", arg)]
    robots = panel("Robots", [
        label("Title", "CHOOSE YOUR ROBOT", (0, 300), (900, 80), 48, GOLD),
        back_button(p, [call(M, "Main_Menu", MENU)]),
        node("Coins", [rt((-20, -20), (300, 72), (1, 1), (1, 1), (1, 1)), image(PANEL)],
             [node("Value", [rt((0, 0), (300, 72)), text(" 0", 34, GOLD)])]),
        button("Left", "<", (-560, 0), (100, 120), BLUE, vs("left"), 56),
        button("Right", ">", (80, 0), (100, 120), BLUE, vs("right"), 56),
        node("Lock", [rt((-240, -40), (300, 70)), image(DIM)], [node("Text", [rt((0, 0), (300, 70)), text("LOCKED", 34, RED)])],
             active=False),
        node("Prices", [rt((-240, -150), (400, 50))], [
            label("Price%d" % r, "%d COINS" % ROBOTS[r][3], (0, 0), (400, 50), 30, GOLD, active=False) for r in (1, 2, 3)]),
        button("Unlock", "UNLOCK", (-240, BOTTOM_ROW), (300, 80), GOLD, vs("unlock"), 32, active=False),
        button("Next", "SELECT", (-240, BOTTOM_ROW), (300, 80), GREEN, [call(M, "Mode_Selection", MENU)], 32),
        panel("Confirm", [node("Box", [rt((0, 0), (620, 300)), image(PANEL)], [
            label("Text", "Unlock this robot with coins?", (0, 70), (580, 80), 32),
            button("Yes", "YES", (-140, -70), (220, 80), GREEN, vs("yes"), 32),
            button("No", "NO", (140, -70), (220, 80), RED, vs("no"), 32)])], active=False, color=DIM),
        panel("NotEnough", [node("Box", [rt((0, 0), (620, 300)), image(PANEL)], [
            label("Text", "Not enough coins yet.\nWin levels or watch a video!", (0, 60), (580, 110), 30),
            button("Ok", "OK", (0, -80), (220, 80), BLUE, vs("no"), 32)])], active=False, color=DIM),
        focus_frame(),
    ], active=False, comps=[keys([("Backspace", p + "/Back"), ("JoystickButton1", p + "/Back"), ("LeftArrow", p + "/Left"),
                                   ("JoystickButton4", p + "/Left"), ("RightArrow", p + "/Right"), ("JoystickButton5", p + "/Right"),
                                   ("U", p + "/Unlock"), ("JoystickButton3", p + "/Unlock"), ("Return", p + "/Next"),
                                   ("JoystickButton0", p + "/Next"), ("Y", p + "/Confirm/Box/Yes"), ("N", p + "/Confirm/Box/No")])])
    cards = [node("Powers%d" % r, [rt((0, 0), (400, 420)), image(PANEL)], [
        label("Name", ROBOTS[r][0], (0, 150), (380, 70), 48, ROBOTS[r][1]),
        label("Price", "FREE" if ROBOTS[r][3] == 0 else "%d coins" % ROBOTS[r][3], (0, 95), (380, 40), 26, GOLD),
        label("Powers", ROBOTS[r][4], (0, -40), (380, 200), 26)], active=(r == 0)) for r in range(4)]
    store = node("Store", [rt((400, -10), (400, 420))], cards, active=False)
    return robots, store


def maps_panel():
    p = C + "/Maps"
    ss = lambda arg: [call(M, "ButtonClick", "SceneSelection", arg)]
    return panel("Maps", [
        label("Title", "CHOOSE A MAP", (0, 290), (900, 80), 52, GOLD),
        button("Back", "BACK", (-540, 300), (180, 72), GREY, [call(p, "Hide", "MenuPanel"), call(M, "Main_Menu", MENU)], 26),
        node("Coins", [rt((-20, -20), (300, 72), (1, 1), (1, 1), (1, 1)), image(PANEL)],
             [node("Value", [rt((0, 0), (300, 72)), text(" 0", 34, GOLD)])]),
        button("City", None, (-280, 20), (480, 340), BLUE, [call(p, "Hide", "MenuPanel"), call(M, "Mode_Selection", MENU)], children=[
            label("Title", "THE CITY", (0, 100), (460, 70), 44), label("Text", "The whole of Mechapolis:\nclassic levels, open world\nand free mode", (0, -30), (460, 140), 26)]),
        button("Outskirts", None, (280, 20), (480, 340), "#7a4fd0", [call(p, "Hide", "MenuPanel"), call(C + "/SecondMap", "Show", "MenuPanel")], children=[
            label("Title", "THE OUTSKIRTS", (0, 100), (460, 70), 44), label("Text", "A walled yard at the city's\nedge: 15 levels of waves", (0, -30), (460, 140), 26)]),
        button("Price", "UNLOCK  20000", (280, -210), (400, 80), GOLD, ss("unlock"), 30),
        button("Video", "FREE COINS", (-280, -210), (400, 80), GREY, [call(M, "RewardedVideopanel", MENU)], 30),
        panel("Confirm", [node("Box", [rt((0, 0), (620, 300)), image(PANEL)], [
            label("Text", "Unlock the Outskirts for 20000 coins?", (0, 70), (580, 80), 30),
            button("Yes", "YES", (-140, -70), (220, 80), GREEN, ss("yes"), 32),
            button("No", "NO", (140, -70), (220, 80), RED, ss("no"), 32)])], active=False, color=DIM),
        panel("NotEnough", [node("Box", [rt((0, 0), (620, 300)), image(PANEL)], [
            label("Text", "Not enough coins yet.", (0, 60), (580, 80), 30),
            button("Ok", "OK", (0, -80), (220, 80), BLUE, ss("no"), 32)])], active=False, color=DIM),
        focus_frame(),
    ], active=False, color=NAVY, comps=[{"type": "MenuPanel"},
        keys([("Backspace", p + "/Back"), ("JoystickButton1", p + "/Back"), ("U", p + "/Price"), ("Y", p + "/Confirm/Box/Yes"),
              ("N", p + "/Confirm/Box/No")], grid=[p + "/City", p + "/Outskirts"], columns=2, focus=p + "/Focus")])


def second_map():
    p = C + "/SecondMap"
    ui = lambda op: [call(M, op, "UIManagerCustom")]
    alt_levels = []
    for i in range(ALT_LEVELS):
        col, row = i % 5, i // 5
        alt_levels.append(button("L%d" % (i + 1), str(i + 1), (-340 + col * 170, 120 - row * 140), (140, 110), "#7a4fd0",
                                 [call(p + "/Levels", "ClickEvents", "LevelSelectionCustom", i)], 44))
    lp = p + "/Levels"
    return panel("SecondMap", [
        panel("Main", [label("Title", "THE OUTSKIRTS", (0, 250), (900, 90), 60, GOLD),
                       button("Levels", "LEVELS", (0, 60), (420, 90), GREEN, ui("LevelSelection"), 36),
                       button("Garage", "MY ROBOT", (0, -45), (420, 80), BLUE, ui("PlayButton"), 30),
                       button("Rate", "RATE US", (-330, BOTTOM_ROW), (200, 70), GREY, ui("RateUs"), 22),
                       button("More", "MORE GAMES", (-110, BOTTOM_ROW), (200, 70), GREY, ui("MoreBtn"), 22),
                       button("Privacy", "PRIVACY", (110, BOTTOM_ROW), (200, 70), GREY, ui("PrivacyPolicy"), 22),
                       button("Exit", "EXIT", (330, BOTTOM_ROW), (200, 70), RED, ui("ExitGame"), 22),
                       button("City", "BACK TO THE CITY", (0, -150), (420, 80), GREY,
                              [call(p, "Hide", "MenuPanel"), call(M, "Main_Menu", MENU)], 28)]),
        panel("Levels", [label("Title", "OUTSKIRTS LEVELS", (0, 290), (900, 80), 52, GOLD),
                         button("Back", "BACK", (-540, 300), (180, 72), GREY, ui("LevelBack"), 26)] + alt_levels,
              active=False, comps=[{"type": "LevelSelectionCustom", "fields": {
                  "ClickSound": clip("click"), "levels": [{"ref": lp + "/L%d" % (i + 1), "component": "Button"} for i in range(ALT_LEVELS)],
                  "loding": {"ref": p + "/Loading"}}},
                  keys([("Backspace", lp + "/Back"), ("JoystickButton1", lp + "/Back")],
                       grid=[lp + "/L%d" % (i + 1) for i in range(ALT_LEVELS)], columns=5)]),
        panel("Garage", [label("Title", "YOUR ROBOT", (0, 250), (900, 80), 52, GOLD),
                         label("Text", "Choose robots in the city's robot bay.\nThe one chosen there fights here.", (0, 60), (900, 120), 30),
                         button("Back", "BACK", (-540, 300), (180, 72), GREY, ui("VehicleBack") + ui("MainMenu"), 26)], active=False),
        node("Touch", [rt((0, -200), (900, 120)), image(PANEL)], [
            label("Text", "Move: left stick or WASD    Attack: the round buttons or J K L", (0, 0), (880, 100), 24)], active=False),
        panel("Mode", [label("Text", "WAVES", (0, 0), (600, 80), 48)], active=False),
        panel("Exit", [node("Box", [rt((0, 0), (620, 300)), image(PANEL)], [
            label("Text", "Leave the game?", (0, 70), (580, 80), 34),
            button("Yes", "YES", (-140, -70), (220, 80), RED, ui("ExitYes"), 32),
            button("No", "NO", (140, -70), (220, 80), GREEN, ui("ExitNo"), 32)])], active=False, color=DIM),
        panel("Watch", [label("Text", "Watch a video for coins on the city's menu.", (0, 0), (900, 80), 30)], active=False),
        panel("Offer", [label("Text", "FREE COINS", (0, 0), (600, 80), 40)], active=False),
        panel("Watched", [label("Text", "Thanks for watching!", (0, 0), (600, 80), 40)], active=False),
        loading_dialog("Loading", "LOADING THE OUTSKIRTS..."),
    ], active=False, color="#1a1030", comps=[{"type": "MenuPanel"}])


def rewarded_panel():
    p = C + "/RewardedVideo"
    call_ = lambda op: call(p, op, "Rewardevideocall")
    close = button("Close", "CLOSE", (0, -200), (260, 80), GREY, [call(p, "close", "PanelShrinkAnimation")], 30)
    return panel("RewardedVideo", [node("Box", [rt((0, 0), (700, 520)), image(PANEL)], [
        label("Title", "FREE COINS", (0, 200), (640, 80), 52, GOLD),
        node("Offer", [rt((0, 20), (640, 240))], [
            label("Text", "Watch a short video\nand get 200 coins!", (0, 50), (640, 120), 32),
            button("Watch", "WATCH", (0, -70), (300, 90), GREEN, [call(p, "ShowRewardedVideo", "RewardedVideoBridge")], 36)],
             active=False),
        node("NoVideo", [rt((0, 20), (640, 240))], [label("Text", "No video right now.\nPlease try again soon.", (0, 0), (640, 120), 32)],
             active=False),
        node("Success", [rt((0, 20), (640, 240))], [label("Text", "+200 COINS!", (0, 0), (640, 120), 56, GOLD)], active=False),
        close])], active=False, color=DIM, comps=[
        {"type": "Rewardevideocall", "fields": {"rewardedvideoavailable": {"ref": p + "/Box/Offer"},
                                                "rewardedvideoNotavailable": {"ref": p + "/Box/NoVideo"},
                                                "SuccessReward": {"ref": p + "/Box/Success"}}},
        {"type": "RewardedVideoBridge", "fields": {"onAvailable": [call_("RewardedVideoCompleted")],
                                                   "onNotAvailable": [call_("RewardedVideoNotCompleted")],
                                                   "onCompleted": [call_("onRewardedVideoCompleted")]}},
        {"type": "PanelShrinkAnimation"},
        keys([("Backspace", p + "/Box/Close"), ("JoystickButton1", p + "/Box/Close"), ("Return", p + "/Box/Offer/Watch"),
              ("JoystickButton0", p + "/Box/Offer/Watch")])])


def exit_panel():
    p = C + "/ExitPanel"
    return panel("ExitPanel", [node("Box", [rt((0, 0), (620, 300)), image(PANEL)], [
        label("Text", "Leave Mechapolis?", (0, 70), (580, 80), 36),
        button("Yes", "YES", (-140, -70), (220, 80), RED, [call(M, "ExitYes", MENU)], 32),
        button("No", "NO", (140, -70), (220, 80), GREEN, [call(M, "close", MENU), call(M, "ExitNo", "ExitScreen")], 32)])],
        active=False, color=DIM, comps=[keys([("Return", p + "/Box/Yes"), ("JoystickButton0", p + "/Box/Yes"),
                                               ("N", p + "/Box/No"), ("JoystickButton1", p + "/Box/No")])])


def daily_window():
    """The daily-reward window the rewards kit opens: 14 day cells, a status line, claim and close.
    While it is open the menu's canvas is hidden and the menu music turned down."""
    cells = []
    for i in range(14):
        col, row = i % 7, i // 7
        cells.append(node("Day%d" % (i + 1), [rt(((col - 3) * 132, 110 - row * 132), (120, 120)), image(GREY),
                                               {"type": "Button"}],
                          [node("Text", [rt((0, 0), (120, 120)), text("Day %d" % (i + 1), 22)])]))
    window = node("Window", [rt((0, 0), (1000, 620)), image(PANEL)], [
        label("Title", "DAILY REWARDS", (0, 260), (900, 70), 44, GOLD)] + cells + [
        label("Status", "", (0, -150), (900, 80), 26),
        button("Claim", "CLAIM", (-130, -250), (220, 70), GREEN, [], 30),
        button("Close", "CLOSE", (130, -250), (220, 70), GREY, [], 30)])
    return node("DailyRewardWindow", [
        full(), {"type": "Canvas", "fields": {"sortingOrder": 100, "scaleMode": 1, "referenceResolution": [1280, 720]}},
        {"type": "RewardClaimCanvas", "fields": {"hidecanvas": [{"ref": C}],
                                                 "mainmenuBG": {"ref": "/MenuMusic", "component": "AudioSource"}}}],
        [node("Backdrop", [full(), image(DIM)]), window], active=False)


def main_menu_scene():
    level, levels = level_panel()
    robots, store = robot_panels()
    coins = [{"ref": C + path + "/Coins/Value", "component": "Text"} for path in ("/Main", "/Robots", "/Maps")]
    manager = node("MenuManager", [
        {"type": "AudioSource", "fields": {"playOnAwake": False}},
        {"type": "playerPreferenceManagerScript"},
        {"type": "AdsManager", "fields": {"localAdsCanvas": {"ref": M + "/LocalAds"}, "close": {"ref": M + "/LocalAds/Close"}}},
        {"type": MENU, "fields": {
            "levels": {"ref": M, "component": "LevelSelection"},
            "Mainmenu": {"ref": C + "/Main"}, "levelSelection": {"ref": C + "/Levels"}, "robotSelection": {"ref": C + "/Robots"},
            "robotSelectionStore": {"ref": C + "/Store"}, "characterSelection": {"ref": "/Showroom"},
            "ModeSelection": {"ref": C + "/Modes"}, "ClickSound": clip("click"), "ClickSound_2": clip("click"),
            "Exitpanel": {"ref": C + "/ExitPanel"},
            "iconad": [{"ref": C + "/Main/IconAd0"}, {"ref": C + "/Main/IconAd1"}],
            "rewardevideopanel": {"ref": C + "/RewardedVideo"},
            "SelectHover": [{"ref": C + "/Modes/Classic/Hover"}, {"ref": C + "/Modes/OpenWorld/Hover"},
                            {"ref": C + "/Modes/NoMode2"}, {"ref": C + "/Modes/Free/Hover"}],
            "Selectbtn": {"ref": C + "/Modes/Select"}}},
        {"type": "LevelSelection", "fields": {
            "myAudio": {"ref": M, "component": "AudioSource"},
            "LoadingFiller": {"ref": C + "/Loading/BarBack/Bar", "component": "Image"},
            "LoadingDailog": {"ref": C + "/Loading", "component": "Transform"},
            "LoadingFiller_freemode": {"ref": C + "/LoadingFree/BarBack/Bar", "component": "Image"},
            "LoadingDailog_freemode": {"ref": C + "/LoadingFree", "component": "Transform"},
            "levelBtns": [{"ref": b} for b in levels],
            "BtnText": [{"ref": b + "/Label"} for b in levels],
            "BtnHover": [{"ref": b + "/Hover"} for b in levels],
            "Selectbtn": {"ref": C + "/Levels/Play"},
            "ClickSound": clip("click"), "ClickSound_2": clip("click"),
            "levelbags": [{"ref": C + "/Levels/Page%d" % k} for k in (1, 2, 3)],
            "leftbtn": {"ref": C + "/Levels/Left", "component": "Button"},
            "rightbtn": {"ref": C + "/Levels/Right", "component": "Button"}}},
        {"type": "VehicleSelection", "fields": {
            "left": {"ref": C + "/Robots/Left"}, "right": {"ref": C + "/Robots/Right"},
            "vehicles": [{"ref": "/Showroom/Robot%d" % r} for r in range(4)],
            "robotPowers": [{"ref": C + "/Store/Powers%d" % r} for r in range(4)],
            "vlockImages": {"ref": C + "/Robots/Lock"}, "unlockBtns": {"ref": C + "/Robots/Unlock"},
            "NextBtn": {"ref": C + "/Robots/Next"},
            "UnlockLable": [{"ref": C + "/Robots/Prices/Price%d" % r} for r in (1, 2, 3)],
            "unlockDialogue": {"ref": C + "/Robots/Confirm"}, "NoUnlockLevelDialogue": {"ref": C + "/Robots/NotEnough"},
            "Coin": coins, "ClickSound": clip("click")}},
        {"type": "SceneSelection", "fields": {
            "SceneBtn": [{"ref": C + "/Maps/City", "component": "Button"}, {"ref": C + "/Maps/Outskirts", "component": "Button"}],
            "Coin": {"ref": C + "/Maps/Coins/Value", "component": "Text"},
            "unlockDialogue": {"ref": C + "/Maps/Confirm"}, "NoUnlockLevelDialogue": {"ref": C + "/Maps/NotEnough"},
            "pricebutton": {"ref": C + "/Maps/Price"}, "watchvideo": {"ref": C + "/RewardedVideo"},
            "ClickSound": clip("click")}},
        {"type": "UIManagerCustom", "fields": {
            "ClickSound": clip("click"), "mainMenu": {"ref": C + "/SecondMap/Main"},
            "WeaponSelection": {"ref": C + "/SecondMap/Garage"}, "ModeSelection": {"ref": C + "/SecondMap/Mode"},
            "levelSelection": {"ref": C + "/SecondMap/Levels"}, "exitGameDialague": {"ref": C + "/SecondMap/Exit"},
            "PlayerprefManager": {"ref": M, "component": "playerPreferenceManagerScript"},
            "watchvideo": {"ref": C + "/SecondMap/Watch"}, "Rewarded_VideoPanel": {"ref": C + "/SecondMap/Offer"},
            "Succesfully_Watched": {"ref": C + "/SecondMap/Watched"}, "touchControls": {"ref": C + "/SecondMap/Touch"}}},
        {"type": "menuSettingManagerScript", "fields": {
            "musicSlider": {"ref": C + "/Main/Settings/MusicSlider"}, "audioSourcesUsed": [{"ref": "/MenuMusic"}],
            "preferenceManager": {"ref": M}}},
        {"type": "ExitScreen", "fields": {"exitGameDialague": {"ref": C + "/ExitPanel"}}},
        {"type": "DailyRewardHooks"},
        {"type": "DailyRewards", "fields": {"rewardTarget": {"ref": M}, "claimableOperation": "ClaimableDay",
                                            "openOnClaimable": True, "sortingOrder": 100,
                                            "panelObject": {"ref": "/DailyRewardWindow"}}},
    ], [node("LocalAds", [full(), {"type": "Canvas", "fields": {"sortingOrder": 200, "scaleMode": 1, "referenceResolution": [1280, 720]}},
                          image(DIM)], [
        node("Entries", [full()], [
            button("Entry%d" % i, title, (0, 40), (700, 380), color, [call(M, "MoreApps", "AdsManager", url)], 48, active=False)
            for i, (title, color, url) in enumerate([
                ("TANK RUSH", "#cc5926", "https://play.google.com/store/apps/details?id=com.brassgearstudio.tankrush"),
                ("SKY RAIDERS", "#3373d9", "https://play.google.com/store/apps/details?id=com.brassgearstudio.skyraiders"),
                ("DINO RAMPAGE", "#4da640", "https://play.google.com/store/apps/details?id=com.brassgearstudio.dinorampage"),
                ("SPARE", GREY, "https://play.google.com/store/apps/details?id=com.brassgearstudio.mechapolis")])]),
        button("Close", "CLOSE", (0, -250), (260, 80), GREY, [call(M, "CloseLocalAds", "AdsManager")], 30, active=False)],
        active=False)])

    showroom = node("Showroom", children=[
        node("Pedestal", [{"type": "MeshFilter", "fields": {"mesh": "cylinder"}},
                          {"type": "MeshRenderer", "fields": {"materials": [{"material": "MenuPedestal"}]}}],
             position=[-1.3, -0.1, 0], scale=[3.2, 0.2, 3.2]),
    ] + [node("Robot%d" % r, [{"type": "Rotation", "fields": {"speed": 40}}], active=False, model="MenuRobot%d" % r,
              position=[-1.3, 0, 0], rotation=[0, 160, 0]) for r in range(4)])
    canvas_root = canvas("Canvas", [
        main_panel(), mode_panel(), level, robots, store, maps_panel(), second_map(), rewarded_panel(), exit_panel(),
        loading_dialog("Loading", "LOADING..."), loading_dialog("LoadingFree", "LOADING THE CITY..."),
    ])
    return {"roots": [
        node("Main Camera", [{"type": "Camera", "fields": {"backgroundColor": "#1b2d52", "fieldOfView": 50}}],
             tag="MainCamera", position=[0, 1.9, -7.5], rotation=[6, 0, 0]),
        node("Sun", [SUN], position=[0, 20, 0], rotation=[50, -30, 0]),
        node("Backdrop", [{"type": "MeshFilter", "fields": {"mesh": "cube"}},
                          {"type": "MeshRenderer", "fields": {"materials": [{"material": "MenuBackdrop"}]}}],
             position=[0, 3, 6], scale=[30, 14, 0.5]),
        showroom,
        node("MenuMusic", [{"type": "AudioSource", "fields": {"clip": clip("MenuMusic"), "loop": True, "playOnAwake": True}}]),
        manager,
        canvas_root,
        daily_window(),
    ]}


# ---- Music ----------------------------------------------------------------------------
MENU_MUSIC = {
    "synth": "sequence", "tempo": 104, "stepsPerBeat": 4, "volume": 0.55, "sampleRate": 22050, "order": [0, 0, 1, 2],
    "tracks": [
        {"waveform": "square", "volume": 0.22, "gate": 0.7, "patterns": [
            "E4 . G4 . B4 . G4 . A4 . . . G4 . E4 .",
            "D4 . F#4 . A4 . F#4 . G4 . . . F#4 . D4 .",
            "C4 . E4 . G4 . C5 . B4 - - . G4 . . ."]},
        {"waveform": "triangle", "volume": 0.45, "gate": 0.9, "patterns": [
            "E2 - . E2 - . E2 . A2 - . A2 - . A2 .",
            "D2 - . D2 - . D2 . G2 - . G2 - . G2 .",
            "C2 - . C2 - . C2 . B1 - . B1 - . D2 ."]},
        {"waveform": "noise", "volume": 0.12, "gate": 0.15, "patterns": [
            "x . . . x . x . x . . . x . x .",
            "x . . . x . x . x . . . x . x .",
            "x . x . x . x . x . x . x x x x"]},
    ]}
GAME_MUSIC = {
    "synth": "sequence", "tempo": 138, "stepsPerBeat": 4, "volume": 0.5, "sampleRate": 22050, "order": [0, 1, 0, 2],
    "tracks": [
        {"waveform": "saw", "volume": 0.16, "gate": 0.5, "patterns": [
            "A3 A3 . A3 C4 . A3 . G3 G3 . G3 E3 . G3 .",
            "F3 F3 . F3 A3 . F3 . G3 G3 . G3 B3 . D4 .",
            "A3 . C4 . E4 . A4 . G4 . E4 . D4 . B3 ."]},
        {"waveform": "square", "volume": 0.3, "gate": 0.6, "patterns": [
            "A1 . A1 . A1 . A1 . G1 . G1 . G1 . G1 .",
            "F1 . F1 . F1 . F1 . G1 . G1 . G1 . G1 .",
            "A1 . A1 . A1 . A1 . E1 . E1 . G1 . G1 ."]},
        {"waveform": "noise", "volume": 0.16, "gate": 0.12, "patterns": [
            "x . x . x . x . x . x . x . x x",
            "x . x . x . x . x . x . x . x x",
            "x x x . x x x . x x x . x x x x"]},
    ]}


# ---- The Outskirts ---------------------------------------------------------------------
def box(name, mat, pos, size, collider=True):
    comps = [{"type": "MeshFilter", "fields": {"mesh": "cube"}},
             {"type": "MeshRenderer", "fields": {"materials": [{"material": mat}]}}]
    if collider:
        comps.append({"type": "BoxCollider"})
    return node(name, comps, position=list(pos), scale=list(size))


# The Outskirts' 15 levels, played through the alternate level list's "Level": each a points
# target against the clock, robots coming in waves from the yard's corners.
OUTSKIRTS_OBJECTIVES = [
    "Clear the yard: destroy 2 robots", "Hold the sheds: destroy 2 robots", "Three robots climb the walls",
    "Keep the gate: destroy 3 robots", "Smash the scrap raiders", "Four robots close in",
    "Guard the centre shed", "Five robots, one yard", "Break the night shift",
    "Six robots want the yard", "Hold on until the last one falls", "Seven robots at the walls",
    "The yard boss sends his best", "Eight robots, no way out", "Take back the Outskirts"]


def game_scene():
    yard = [box("Ground", "MenuYard", (0, -0.5, 0), (120, 1, 120))]
    for i, (x, z, w, d) in enumerate([(0, 60, 120, 2), (0, -60, 120, 2), (60, 0, 2, 120), (-60, 0, 2, 120)]):
        yard.append(box("Wall%d" % i, "MenuWall", (x, 2, z), (w, 5, d)))
    sheds = [(-35, 30, 14, 8, 10), (32, 34, 18, 10, 12), (-30, -32, 12, 6, 16), (35, -28, 10, 14, 10), (0, 0, 8, 3, 8)]
    for i, (x, z, w, h, d) in enumerate(sheds):
        yard.append(box("Shed%d" % i, "MenuShed", (x, h / 2, z), (w, h, d)))
    spawns = [node("Spawn%d" % i, position=[x, 0.5, z]) for i, (x, z) in
              enumerate([(-50, 50), (50, 50), (50, -50), (-50, -50), (0, 52), (0, -52), (52, 0), (-52, 0)])]
    # Beside the centre shed, clear of every roof, so the robot lands on the yard.
    starts = [node("Start%d" % i, position=[x, 0, z], rotation=[0, yaw, 0]) for i, (x, z, yaw) in
              enumerate([(-12, -6, 0), (12, -6, 0), (0, -14, 0)])]
    levels = [node("Level%d" % (i + 1), [{"type": "LevelStats", "fields": {
        "showtext": True, "time": 120 + 10 * i, "pointsToWin": 500 * (2 + i // 2), "message": OUTSKIRTS_OBJECTIVES[i],
        "freemode": OUTSKIRTS_OBJECTIVES[i]}}], active=False) for i in range(ALT_LEVELS)]
    rig = {"GameManager": {
        "mainCamera": {"ref": "/Player/MainCamera"}, "car_Camera": {"ref": "/Player/CarCamera"},
        "heliCamera": {"ref": "/Player/HeliCamera"}, "dino_Camera": {"ref": "/Player/DinoCamera"},
        "robotPlayer": {"ref": "/Player/RobotSlot/RobotPlayer"}, "Heliplayer": {"ref": "/Player/HeliSlot/HelicopterPlayer"},
        "carPlayer": {"ref": "/Player/CarSlot/CarPlayer"}, "dinoPlayer": {"ref": "/Player/BeastSlot/Dino"},
        "transformAnim": {"ref": "/Player/ChangeModel"}, "car_T_Anim": {"ref": "/Player/CarChangeModel"},
        "lion_Anim": {"ref": "/Player/BeastChangeModel"}, "blast": {"ref": "/Player/Blast"},
        "myAudio": {"ref": "/Player/FormAudio", "component": "AudioSource"},
        "transformAudio": [clip(c) for c in ("laser", "laser", "missile", "missile", "punch", "punch")],
        "Levels": {"ref": "/World/Levels"}, "playerPosition": {"ref": "/Outskirts/PlayerStarts"},
        "spawnPoints": {"ref": "/Outskirts/SpawnPoints"}, "enemies": [{"prefab": "EnemyRobot"}],
        "levelcompletesound": {"ref": "/Systems/LevelCompleteSound"}, "levelfailedsound": {"ref": "/Systems/LevelFailedSound"},
        "levelKey": "Level", "classicOnly": True},
        "HelicopterControlPanel": {"controller": {"ref": "/Player/HeliSlot/HelicopterPlayer",
                                                  "component": "HelicopterController"}},
        "UIManager": {"levelKey": "Level", "unlockKey": "UnlockLevel", "lastLevel": ALT_LEVELS - 1, "playScene": "GameScene",
                      "missile": [{"ref": "/Player/RobotSlot/RobotPlayer/MissilePod"},
                                  {"ref": "/Player/CarSlot/CarPlayer/MissilePod"}]}}
    sound = lambda name, c: node(name, [{"type": "AudioSource", "fields": {"clip": clip(c), "playOnAwake": True}}], active=False)
    return {"roots": [
        node("Systems", children=[
            node("Statistics", [{"type": "playerPreferenceManagerScript"}]),
            node("Music", [{"type": "AudioSource", "fields": {"clip": clip("GameMusic"), "loop": True}},
                           {"type": "musicVolumeAdjustScript", "fields": {"playerPreference": {"ref": "/Systems/Statistics"}}}]),
            node("Ads", [{"type": "AdsManager", "fields": {"localAdsCanvas": {"ref": "/Systems/Ads/LocalAds"},
                                                          "close": {"ref": "/Systems/Ads/Close"}}}],
                 [node("LocalAds", children=[node("Entries", children=[node("Entry", active=False)])], active=False),
                  node("Close", active=False)]),
            node("Sun", [SUN], position=[0, 60, 0], rotation=[50, -30, 0]),
            sound("LevelCompleteSound", "click"), sound("LevelFailedSound", "explosion")]),
        node("Outskirts", children=yard + [node("SpawnPoints", children=spawns), node("PlayerStarts", children=starts)]),
        {"prefab": "PlayerRig"},
        {"prefab": "RobotLanding", "position": [0, 400, 0],
         "overrides": {"Robot_Landing": {"player": {"ref": "/Player/RobotSlot/RobotPlayer"}}}},
        node("World", children=[node("Levels", children=levels)]),
        node("Waves", [{"type": "SpawnEnemy", "fields": {
            "LionPrefab": {"prefab": "EnemyRobot"}, "waitTime": 2,
            "LionPosition": [{"ref": "/Outskirts/SpawnPoints/Spawn%d" % i, "component": "Transform"} for i in range(len(spawns))]}}]),
        {"prefab": "HUD", "overrides": rig},
    ]}


def materials():
    out = {"MenuPedestal": {"color": "#26364f"}, "MenuBackdrop": {"color": "#1b2d52", "unlit": True},
           "MenuRobotVisor": {"color": "#6fe3ff", "emission": "#2fa8d0"},
           "MenuYard": {"color": "#6b6f63"}, "MenuWall": {"color": "#8a8478"}, "MenuShed": {"color": "#a35d3a"}}
    for r, (_, body, trim, _, _) in enumerate(ROBOTS):
        out["MenuRobot%dBody" % r] = {"color": body}
        out["MenuRobot%dTrim" % r] = {"color": trim}
    return out


def write(path, data, written):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    written.append(path)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--data", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))
    args = ap.parse_args()
    d = args.data
    written = []
    write(os.path.join(d, "scenes/Consent.json"), consent_scene(), written)
    write(os.path.join(d, "scenes/MainMenu.json"), main_menu_scene(), written)
    write(os.path.join(d, "scenes/GameScene.json"), game_scene(), written)
    for r, (_, body, trim, _, _) in enumerate(ROBOTS):
        write(os.path.join(d, "models/MenuRobot%d.json" % r), robot_model("MenuRobot%dBody" % r, "MenuRobot%dTrim" % r), written)
    for name, m in materials().items():
        write(os.path.join(d, "materials/%s.json" % name), m, written)
    write(os.path.join(d, "sounds/MenuMusic.json"), MENU_MUSIC, written)
    write(os.path.join(d, "sounds/GameMusic.json"), GAME_MUSIC, written)
    print("wrote %d files" % len(written))


if __name__ == "__main__":
    main()
