#!/usr/bin/env python3
"""Writes the beast forms of Mechapolis into data/: the dinosaur ("Dino"),
the panther ("Lemo"), the tiger, the dragon and the crocodile.

    tools/beastgen.py [--data DIR]

For each beast: its model of primitive parts (data/models/NAME.json), its
animation controller (data/anims/NAME.json) and clips (data/anims/clips/
Beast*.json), and its template (data/prefabs/NAME.json) with the controller
component, hit volumes, muzzles, effects, sounds and its control canvas
(buttons with keys and gamepad buttons). Also the beasts' materials
(data/materials/Beast*.json) and the templates of their shots and effects.

The same run gives the same bytes. The player rig (data/prefabs/PlayerRig.json)
is hand-made and names these templates in its beast slot.
"""
import argparse
import json
import os

# ---- Small builders -----------------------------------------------------------------


def part(name, shape=None, size=None, pos=None, rot=None, mat=None, children=None, radius=None):
    p = {"name": name}
    if shape:
        p["shape"] = shape
        p["size"] = size or [1, 1, 1]
        p["material"] = mat
    if pos:
        p["position"] = pos
    if rot:
        p["rotation"] = rot
    if radius:
        p["radius"] = radius
    if children:
        p["children"] = children
    return p


def comp(kind, **fields):
    c = {"type": kind}
    if fields:
        c["fields"] = fields
    return c


def obj(name, components=None, children=None, pos=None, rot=None, active=True, tag=None, model=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if pos:
        o["position"] = pos
    if rot:
        o["rotation"] = rot
    if model:
        o["model"] = model
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def mesh(name, shape, size, mat, pos=None, rot=None, active=True):
    return obj(name, [comp("MeshFilter", mesh=shape, size=size), comp("MeshRenderer", materials=[{"material": mat}])],
               pos=pos, rot=rot, active=active)


def volume(name, size, pos, damage_component, active=False, children=None):
    """A hit volume: an untagged kinematic trigger carrying its damage component."""
    return obj(name, [comp("BoxCollider", isTrigger=True, size=size, center=[0, 0, 0]),
                      comp("Rigidbody", isKinematic=True, useGravity=False), damage_component],
               children=children, pos=pos, active=active)


def sound(name, clip):
    return obj(name, [comp("AudioSource", clip={"clip": clip}, playOnAwake=False, loop=False)])


def call(target, component, operation, arg=None):
    c = {"target": ref(target), "component": component, "operation": operation}
    if arg is not None:
        c["arg"] = arg
    return c


# Button places on a form's canvas (bottom right), the robot's grid above the
# HUD's own attack buttons, and one more to its left.
SLOTS = [[-100, 420], [-230, 420], [-360, 420], [-100, 550], [-230, 550], [-360, 550], [-490, 420]]


def rect(anchor, pos, size):
    return comp("RectTransform", anchorMin=anchor, anchorMax=anchor, anchoredPosition=pos, sizeDelta=size)


def label(text, size, font=20):
    return obj("Label", [rect([0.5, 0.5], [0, 0], size),
                         comp("Text", text=text, fontSize=font, alignment=4, raycastTarget=False)])


def button(name, text, pos, color, on_click=None, extra=None, children=None, size=(110, 110), anchor=(1, 0)):
    comps = [rect(list(anchor), list(pos), list(size)), comp("Image", color=color)]
    if on_click is not None:
        comps.append(comp("Button", onClick=on_click))
    comps += extra or []
    # The label first: a cool-down overlay (the sweep's) is child 1, drawn over it.
    return obj(name, comps, children=[label(text, list(size))] + (children or []))


def canvas(name, children, keys=None, holds=None):
    comps = [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
             comp("Canvas", sortingOrder=12, scaleMode=1, referenceResolution=[1280, 720], matchWidthOrHeight=0.5)]
    if keys:
        comps.append(comp("MenuKeys", keys=[k for k, _ in keys], buttons=[ref(b, "Button") for _, b in keys]))
    if holds:
        comps.append(comp("HoldKeys", keys=[k for k, _ in holds], triggers=[ref(t, "EventTrigger") for _, t in holds]))
    return obj(name, comps, children=children)


# ---- Materials -------------------------------------------------------------------------

MATERIALS = {
    "BeastDinoGreen": {"color": "#3e9a3c"},
    "BeastDinoBelly": {"color": "#cbc27a"},
    "BeastPanther": {"color": "#3b3652"},
    "BeastPantherSheen": {"color": "#5b4d86"},
    "BeastTiger": {"color": "#e5832a"},
    "BeastStripe": {"color": "#1e1a16"},
    "BeastWhite": {"color": "#efe9dc"},
    "BeastDragon": {"color": "#b3302b"},
    "BeastWing": {"color": "#e2733f"},
    "BeastHorn": {"color": "#e8dcc0"},
    "BeastCroc": {"color": "#4c6a2c"},
    "BeastCrocBelly": {"color": "#a8a56a"},
    "BeastGunMetal": {"color": "#5c636e"},
    "BeastEye": {"color": "#ffd43a", "emission": "#ffb800", "unlit": True},
    "BeastShield": {"color": "#7fd0ff66", "emission": "#3aa8ff", "blend": "additive", "unlit": True},
    "BeastSlash": {"color": "#bfe8ffaa", "emission": "#8fd4ff", "blend": "additive", "unlit": True},
    "BeastRoar": {"color": "#fff1b366", "emission": "#ffd060", "blend": "additive", "unlit": True},
}

# ---- Dinosaur ------------------------------------------------------------------------------


def dino_model():
    g, b, e, t = "BeastDinoGreen", "BeastDinoBelly", "BeastEye", "BeastWhite"

    def leg(side, s):
        return part("Leg" + side, pos=[0.6 * s, 1.9, -0.2], children=[
            part("Thigh" + side, "roundedBox", [0.62, 1.2, 0.95], [0, -0.45, 0], mat=g, radius=0.2),
            part("Shin" + side, "roundedBox", [0.42, 1.0, 0.5], [0, -1.25, 0.15], mat=g, radius=0.12),
            part("Foot" + side, "roundedBox", [0.62, 0.26, 1.0], [0, -1.77, 0.35], mat=b, radius=0.08)])

    def arm(side, s):
        return part("Arm" + side, pos=[0.55 * s, -0.25, 1.0], rot=[40, 0, 0], children=[
            part("Forearm" + side, "capsule", [0.2, 0.7, 0.2], [0, -0.3, 0], mat=g)])

    return {"parts": [
        part("Torso", "roundedBox", [1.5, 1.55, 2.6], [0, 2.45, 0], [-12, 0, 0], g, radius=0.5, children=[
            part("Belly", "roundedBox", [1.2, 1.1, 2.1], [0, -0.28, 0.15], mat=b, radius=0.4),
            arm("L", -1), arm("R", 1),
            part("Neck", pos=[0, 0.55, 1.15], rot=[12, 0, 0], children=[
                part("NeckBase", "capsule", [0.8, 1.2, 0.8], [0, 0.2, 0.1], [30, 0, 0], g),
                part("Head", pos=[0, 0.75, 0.35], children=[
                    part("Skull", "roundedBox", [0.95, 0.75, 1.45], [0, 0, 0.55], mat=g, radius=0.22),
                    part("EyeL", "sphere", [0.18, 0.18, 0.18], [-0.42, 0.2, 0.75], mat=e),
                    part("EyeR", "sphere", [0.18, 0.18, 0.18], [0.42, 0.2, 0.75], mat=e),
                    part("Teeth", "cube", [0.8, 0.1, 1.0], [0, -0.38, 0.8], mat=t),
                    part("Jaw", pos=[0, -0.35, 0.05], children=[
                        part("JawBone", "roundedBox", [0.85, 0.28, 1.3], [0, -0.12, 0.6], mat=b, radius=0.1)])])]),
            part("Tail", pos=[0, 0.1, -1.2], children=[
                part("TailBase", "cone", [1.1, 2.8, 1.1], [0, 0, -1.2], [-90, 0, 0], g),
                part("TailTip", pos=[0, 0, -2.4], children=[
                    part("TailEnd", "cone", [0.5, 1.6, 0.5], [0, 0, -0.6], [-90, 0, 0], g)])])]),
        leg("L", -1), leg("R", 1)]}


def walk_clip(length, legs, swing, extra=None):
    """Legs (path, phase 0 or 0.5) swinging about X by `swing` degrees."""
    curves = []
    for path, phase in legs:
        a = swing if phase == 0 else -swing
        curves.append({"path": path, "property": "localEulerAngles.x", "interpolation": "hermite",
                       "keys": [[0, a], [length / 2, -a], [length, a]]})
    return {"length": length, "curves": curves + (extra or [])}


def sway(path, prop, amount, length, base=0):
    return {"path": path, "property": prop, "interpolation": "hermite",
            "keys": [[0, base - amount], [length / 2, base + amount], [length, base - amount]]}


def pulse(path, prop, rest, peak, length, at=0.4, back=0.85):
    return {"path": path, "property": prop, "interpolation": "hermite",
            "keys": [[0, rest], [length * at, peak], [length * back, peak], [length, rest]]}


def locomotion_controller(params, idle, walk, walk_events, attacks, base_extra=(), attack_layer=True,
                          speed_parameter="Forward", walk_threshold=0.1):
    """Idle and walk on the base layer; attack states on layer 1 (or the base)."""
    states = [{"name": "Idle", "length": idle[1], "loop": True, "clip": idle[0]},
              {"name": "Walk", "length": walk[1], "loop": True, "clip": walk[0], "events": walk_events}]
    if speed_parameter:
        states[1]["speedParameter"] = speed_parameter
    trans = [{"from": "Idle", "to": "Walk", "duration": 0.15,
              "conditions": [{"parameter": speed_parameter or "Forward", "mode": "greater", "threshold": walk_threshold}]},
             {"from": "Walk", "to": "Idle", "duration": 0.15,
              "conditions": [{"parameter": speed_parameter or "Forward", "mode": "less", "threshold": walk_threshold}]}]
    for s, t in base_extra:
        states.append(s)
        trans += t
    attack_states, attack_trans = [], []
    for trigger, clip, length, events in attacks:
        attack_states.append({"name": trigger, "length": length, "clip": clip, "events": events})
        attack_trans.append({"from": "any", "to": trigger, "duration": 0.1,
                             "conditions": [{"parameter": trigger, "mode": "if"}]})
        attack_trans.append({"from": trigger, "to": "Empty" if attack_layer else "Idle", "exitTime": 1, "duration": 0.15})
    layers = [{"name": "Base", "weight": 1, "defaultState": "Idle", "states": states, "transitions": trans}]
    if attack_layer:
        layers.append({"name": "Attack", "weight": 0, "defaultState": "Empty",
                       "states": [{"name": "Empty", "length": 1, "loop": True}] + attack_states,
                       "transitions": attack_trans})
    else:
        layers[0]["states"] += attack_states
        layers[0]["transitions"] += attack_trans
    return {"parameters": params, "layers": layers}


KIT_PARAMS = [{"name": "Forward", "type": "float"}, {"name": "Turn", "type": "float"},
              {"name": "OnGround", "type": "bool", "default": True}, {"name": "Jump", "type": "trigger"}]


def dino_clips():
    return {
        "BeastDinoIdle": {"length": 2.0, "curves": [sway("Body/Torso/Tail", "localEulerAngles.y", 8, 2.0),
                                                     sway("Body/Torso/Neck", "localEulerAngles.x", 3, 2.0, 12)]},
        "BeastDinoWalk": walk_clip(1.0, [("Body/LegL", 0), ("Body/LegR", 0.5)], 28,
                                   [sway("Body/Torso/Tail", "localEulerAngles.y", 12, 1.0),
                                    sway("Body/Torso", "localEulerAngles.z", 3, 1.0)]),
        # The tail sweep: the whole body turns and the tail lashes round.
        "BeastDinoTailSweep": {"length": 3.5, "curves": [
            {"path": "Body/Torso", "property": "localEulerAngles.y", "interpolation": "hermite",
             "keys": [[0, 0], [0.6, -35], [1.3, 70], [2.2, 70], [3.5, 0]]},
            {"path": "Body/Torso/Tail", "property": "localEulerAngles.y", "interpolation": "hermite",
             "keys": [[0, 0], [0.6, 40], [1.3, -55], [2.2, -40], [3.5, 0]]}]},
        "BeastDinoRoar": {"length": 0.7, "curves": [
            pulse("Body/Torso/Neck/Head/Jaw", "localEulerAngles.x", 0, 38, 0.7, 0.3, 0.75),
            pulse("Body/Torso/Neck", "localEulerAngles.x", 12, 30, 0.7, 0.35, 0.75)]},
    }


def dino_controller():
    return locomotion_controller(
        KIT_PARAMS + [{"name": "attack1", "type": "trigger"}, {"name": "attack2", "type": "trigger"}],
        ("BeastDinoIdle", 2.0), ("BeastDinoWalk", 1.0),
        [{"time": 0.25, "function": "FR"}, {"time": 0.75, "function": "FL"}],
        [("attack1", "BeastDinoTailSweep", 3.5, [{"time": 0.9, "function": "Attack1"}, {"time": 2.4, "function": "Attack1_False"}]),
         ("attack2", "BeastDinoRoar", 0.7, [{"time": 0.15, "function": "Attack2"}, {"time": 0.6, "function": "Attack2_False"}])])


def beast_kit(move_speed):
    return [comp("ThirdPersonInput"), comp("ThirdPersonMotor", moveSpeed=move_speed)]


def dino_like_template(name, controller_type, model, controller, cap, aim_height, attack1, attack2, canvas_color,
                       labels, move_speed):
    """The dinosaur and the tiger: walked by the character kit, two attacks on layer 1."""
    root = "/" + name
    cv = root + "/" + name + "Canvas"
    return obj(name, [comp("CharacterController", radius=cap[0], height=cap[1], center=[0, cap[1] / 2, 0])]
               + beast_kit(move_speed) + [
                   comp("Animator", controller={"controller": controller}),
                   comp(controller_type,
                        anim=ref(root, "Animator"),
                        myAudio=ref(root + "/Sounds/Footsteps", "AudioSource"),
                        footAudio=[{"clip": "footstep"}, {"clip": "footstep"}],
                        attack1=ref(root + "/" + attack1["name"]),
                        attack2=ref(root + "/" + attack2["name"]),
                        attackbtn=[ref(cv + "/Attack1", "Button"), ref(cv + "/Attack2", "Button")],
                        biteaudiosource=ref(root + "/Sounds/Bite", "AudioSource"),
                        bitesound={"clip": "punch"}),
                   comp("MagnitudeCollission")],
               tag="Player", children=[
                   # Enemies aim at the form's first child.
                   obj("AimPoint", pos=[0, aim_height, 0]),
                   obj("Body", model=model),
                   obj("Sounds", children=[sound("Footsteps", "footstep"), sound("Bite", "punch")]),
                   attack1, attack2,
                   canvas(name + "Canvas", [
                       button("Attack1", labels[0] + "\n1", SLOTS[0], canvas_color,
                              [call(root, controller_type, "Attack_1")]),
                       button("Attack2", labels[1] + "\n2", SLOTS[1], canvas_color,
                              [call(root, controller_type, "Attack_2_roar")]),
                   ], keys=[("Alpha1", cv + "/Attack1"), ("Alpha2", cv + "/Attack2"),
                            ("JoystickButton2", cv + "/Attack1"), ("JoystickButton1", cv + "/Attack2")])])


def roar_ring(pos):
    return mesh("Ring", "torus", [2.4, 0.3, 2.4], "BeastRoar", pos=pos, rot=[90, 0, 0])


def dino_template():
    return dino_like_template(
        "Dino", "DinoController", "Dino", "Dino", (0.9, 3.4), 2.4,
        volume("TailSweep", [6, 2, 6], [0, 1.6, -1.5], comp("CombatDamage", damage=150)),
        volume("Jaws", [1.8, 1.6, 2.4], [0, 3.2, 2.6], comp("CombatDamage", damage=120),
               children=[roar_ring([0, 0, 0.6])]),
        "#3f8f3a", ("TAIL", "ROAR"), 5)


# ---- Tiger -------------------------------------------------------------------------------------


def cat_model(body_mat, accent, belly, size, stripes, eye="BeastEye"):
    """A big cat on four legs: the panther and the tiger. size scales it."""
    k = size

    def leg(name, x, z):
        return part(name, pos=[x * k, 1.0 * k, z * k], children=[
            part(name + "Upper", "roundedBox", [0.26 * k, 0.62 * k, 0.32 * k], [0, -0.3 * k, 0], mat=body_mat, radius=0.08 * k),
            part(name + "Lower", "roundedBox", [0.2 * k, 0.5 * k, 0.24 * k], [0, -0.72 * k, 0.03 * k], mat=body_mat, radius=0.06 * k),
            part(name + "Paw", "roundedBox", [0.28 * k, 0.12 * k, 0.36 * k], [0, -0.96 * k, 0.08 * k], mat=accent, radius=0.04 * k)])

    torso_children = [part("Belly", "roundedBox", [0.62 * k, 0.4 * k, 1.6 * k], [0, -0.22 * k, 0], mat=belly, radius=0.15 * k)]
    for i in range(stripes):
        z = (-0.75 + 1.5 * i / max(1, stripes - 1)) * k
        torso_children.append(part("Stripe%d" % i, "cube", [0.86 * k, 0.1 * k, 0.1 * k], [0, 0.32 * k, z], mat="BeastStripe"))
    return {"parts": [
        part("Torso", "roundedBox", [0.8 * k, 0.78 * k, 2.0 * k], [0, 1.12 * k, 0], mat=body_mat, radius=0.3 * k,
             children=torso_children),
        part("Head", pos=[0, 1.4 * k, 1.02 * k], children=[
            part("Skull", "roundedBox", [0.62 * k, 0.56 * k, 0.66 * k], [0, 0, 0.22 * k], mat=body_mat, radius=0.2 * k),
            part("Muzzle", "roundedBox", [0.38 * k, 0.26 * k, 0.3 * k], [0, -0.1 * k, 0.58 * k], mat=belly, radius=0.08 * k),
            part("EarL", "cone", [0.16 * k, 0.22 * k, 0.1 * k], [-0.22 * k, 0.33 * k, 0.1 * k], mat=body_mat),
            part("EarR", "cone", [0.16 * k, 0.22 * k, 0.1 * k], [0.22 * k, 0.33 * k, 0.1 * k], mat=body_mat),
            part("EyeL", "sphere", [0.1 * k, 0.08 * k, 0.06 * k], [-0.16 * k, 0.08 * k, 0.55 * k], mat=eye),
            part("EyeR", "sphere", [0.1 * k, 0.08 * k, 0.06 * k], [0.16 * k, 0.08 * k, 0.55 * k], mat=eye)]),
        part("Tail", pos=[0, 1.3 * k, -1.0 * k], rot=[-50, 0, 0], children=[
            part("TailRod", "capsule", [0.14 * k, 1.3 * k, 0.14 * k], [0, 0.0, -0.6 * k], [-90, 0, 0], body_mat)]),
        leg("FrontL", -0.26, 0.72), leg("FrontR", 0.26, 0.72), leg("BackL", -0.26, -0.72), leg("BackR", 0.26, -0.72)]}


CAT_LEGS = [("Body/FrontL", 0), ("Body/BackR", 0), ("Body/FrontR", 0.5), ("Body/BackL", 0.5)]


def cat_clips(prefix, k):
    return {
        prefix + "Idle": {"length": 2.4, "curves": [sway("Body/Tail", "localEulerAngles.y", 15, 2.4),
                                                    sway("Body/Torso", "localPosition.y", 0.02 * k, 2.4, 1.12 * k)]},
        prefix + "Walk": walk_clip(0.8, CAT_LEGS, 30, [sway("Body/Tail", "localEulerAngles.y", 18, 0.8),
                                                       sway("Body/Head", "localEulerAngles.x", 4, 0.8)]),
        prefix + "Run": walk_clip(0.45, [("Body/FrontL", 0), ("Body/FrontR", 0), ("Body/BackL", 0.5), ("Body/BackR", 0.5)], 45,
                                  [sway("Body/Torso", "localEulerAngles.x", 6, 0.45)]),
        # A swipe of one front paw.
        prefix + "SwipeR": {"length": 0.8, "curves": [pulse("Body/FrontR", "localEulerAngles.x", 0, -110, 0.8, 0.35, 0.55),
                                                      pulse("Body/Head", "localEulerAngles.y", 0, 15, 0.8)]},
        prefix + "SwipeL": {"length": 0.8, "curves": [pulse("Body/FrontL", "localEulerAngles.x", 0, -110, 0.8, 0.35, 0.55),
                                                      pulse("Body/Head", "localEulerAngles.y", 0, -15, 0.8)]},
        # Both paws rake down.
        prefix + "Rake": {"length": 1.0, "curves": [pulse("Body/FrontL", "localEulerAngles.x", 0, -120, 1.0, 0.3, 0.6),
                                                    pulse("Body/FrontR", "localEulerAngles.x", 0, -120, 1.0, 0.35, 0.65),
                                                    pulse("Body/Torso", "localEulerAngles.x", 0, -15, 1.0, 0.3, 0.6)]},
        # Rearing up and striking down with the front legs.
        prefix + "Strike": {"length": 1.1, "curves": [pulse("Body", "localEulerAngles.x", 0, -25, 1.1, 0.3, 0.5),
                                                      pulse("Body/FrontL", "localEulerAngles.x", 0, -70, 1.1, 0.3, 0.5),
                                                      pulse("Body/FrontR", "localEulerAngles.x", 0, -70, 1.1, 0.3, 0.5)]},
        # A leap: the body stretches and rises.
        prefix + "Leap": {"length": 1.0, "curves": [pulse("Body", "localPosition.y", 0, 1.2 * k, 1.0, 0.45, 0.55),
                                                    pulse("Body/FrontL", "localEulerAngles.x", 0, -60, 1.0, 0.3, 0.7),
                                                    pulse("Body/FrontR", "localEulerAngles.x", 0, -60, 1.0, 0.3, 0.7),
                                                    pulse("Body/BackL", "localEulerAngles.x", 0, 50, 1.0, 0.3, 0.7),
                                                    pulse("Body/BackR", "localEulerAngles.x", 0, 50, 1.0, 0.3, 0.7)]},
        prefix + "Roar": {"length": 0.7, "curves": [pulse("Body/Head", "localEulerAngles.x", 0, -25, 0.7, 0.3, 0.75),
                                                    pulse("Body/Torso", "localPosition.y", 1.12 * k, 1.2 * k, 0.7)]},
        prefix + "Pounce": {"length": 3.5, "curves": [
            {"path": "Body", "property": "localPosition.z", "interpolation": "hermite",
             "keys": [[0, 0], [0.6, -0.4 * k], [1.1, 1.5 * k], [2.6, 1.5 * k], [3.5, 0]]},
            {"path": "Body", "property": "localPosition.y", "interpolation": "hermite",
             "keys": [[0, 0], [0.6, -0.15 * k], [0.9, 0.9 * k], [1.3, 0], [3.5, 0]]},
            pulse("Body/FrontL", "localEulerAngles.x", 0, -90, 3.5, 0.3, 0.7),
            pulse("Body/FrontR", "localEulerAngles.x", 0, -90, 3.5, 0.32, 0.72)]},
    }


def tiger_controller():
    return locomotion_controller(
        KIT_PARAMS + [{"name": "attack1", "type": "trigger"}, {"name": "attack2", "type": "trigger"}],
        ("BeastTigerIdle", 2.4), ("BeastTigerWalk", 0.8),
        [{"time": 0.2, "function": "FR"}, {"time": 0.6, "function": "FL"}],
        [("attack1", "BeastTigerPounce", 3.5, [{"time": 1.0, "function": "Attack1"}, {"time": 2.6, "function": "Attack1_False"}]),
         ("attack2", "BeastTigerRoar", 0.7, [{"time": 0.15, "function": "Attack2"}, {"time": 0.6, "function": "Attack2_False"}])])


def tiger_template():
    return dino_like_template(
        "Tiger", "TigerController", "Tiger", "Tiger", (0.8, 2.0), 1.5,
        volume("Pounce", [2.4, 2.0, 3.0], [0, 1.2, 2.6], comp("Pantherpunch", effect={"prefab": "HitSpark"})),
        volume("RoarWave", [3.0, 2.2, 3.4], [0, 1.6, 3.0], comp("CombatDamage", damage=100),
               children=[roar_ring([0, 0, 0])]),
        "#d4731f", ("POUNCE", "ROAR"), 6)


# ---- Panther --------------------------------------------------------------------------------------


def panther_controller():
    params = [{"name": "Walk", "type": "float"}, {"name": "Turn", "type": "float"}] + [
        {"name": n, "type": "trigger"} for n in ("Right", "Left", "Attackpaw", "Attackk", "Jump")]
    feet = [{"time": 0.05, "function": "FR"}, {"time": 0.25, "function": "BL"},
            {"time": 0.45, "function": "FL"}, {"time": 0.65, "function": "BR"}]
    run = ({"name": "Run", "length": 0.45, "loop": True, "clip": "BeastLemoRun",
            "events": [{"time": 0.05, "function": "FR"}, {"time": 0.25, "function": "BL"}]},
           [{"from": "Walk", "to": "Run", "duration": 0.1, "conditions": [{"parameter": "Walk", "mode": "greater", "threshold": 1.5}]},
            {"from": "Run", "to": "Walk", "duration": 0.1, "conditions": [{"parameter": "Walk", "mode": "less", "threshold": 1.5}]}])
    back = ({"name": "Back", "length": 0.8, "loop": True, "clip": "BeastLemoWalk", "speed": -1, "events": feet},
            [{"from": "Idle", "to": "Back", "duration": 0.15, "conditions": [{"parameter": "Walk", "mode": "less", "threshold": -0.1}]},
             {"from": "Back", "to": "Idle", "duration": 0.15, "conditions": [{"parameter": "Walk", "mode": "greater", "threshold": -0.1}]}])
    ctl = locomotion_controller(
        params, ("BeastLemoIdle", 2.4), ("BeastLemoWalk", 0.8), feet,
        [("Right", "BeastLemoSwipeR", 0.8, [{"time": 0.25, "function": "OnBoxCollider"}, {"time": 0.35, "function": "RightPaw"},
                                            {"time": 0.55, "function": "OffBoxCollider"}]),
         ("Left", "BeastLemoSwipeL", 0.8, [{"time": 0.25, "function": "OnBoxCollider"}, {"time": 0.35, "function": "LeftPaw"},
                                           {"time": 0.55, "function": "OffBoxCollider"}]),
         ("Attackpaw", "BeastLemoRake", 1.0, [{"time": 0.3, "function": "OnAttackpaw"}, {"time": 0.65, "function": "OffAttackpaw"}]),
         ("Attackk", "BeastLemoStrike", 1.1, [{"time": 0.3, "function": "OnBoxCollider"}, {"time": 0.55, "function": "OffBoxCollider"}]),
         ("Jump", "BeastLemoLeap", 1.0, [{"time": 0.15, "function": "OnJumpCollider"}, {"time": 0.85, "function": "OffJumpCollider"}])],
        base_extra=[run, back], attack_layer=False, speed_parameter="Walk")
    # The walk plays at its own pace (the panther's Walk is -1..3, not a speed).
    for s in ctl["layers"][0]["states"]:
        s.pop("speedParameter", None)
        if s.get("speed") == -1:
            s.pop("speed")
    return ctl


def panther_template():
    r = "/Lemo"
    cv = r + "/LemoCanvas"
    color = "#6a55b8"
    fire_down = [call(r, "PantherController", "FireBullet", True)]
    return obj("Lemo", [
        comp("CharacterController", radius=0.6, height=1.9, center=[0, 1.0, 0]),
        comp("AudioSource", playOnAwake=False),  # the strike sounds
        comp("Animator", controller={"controller": "Lemo"}),
        comp("PantherController",
             controller=ref(r, "CharacterController"),
             anim=ref(r, "Animator"),
             player_Bullet={"prefab": "PlayerBullet"},
             bullets_spawnPoints=[ref(r + "/MuzzleL", "Transform"), ref(r + "/MuzzleR", "Transform")],
             myAudio=ref(r + "/Sounds/Footsteps", "AudioSource"),
             jumpAud={"clip": "missile"},
             footAudio=[{"clip": "footstep"}] * 4,
             jumpSprite=ref(cv + "/Leap", "Button"),
             punchcollider=ref(r + "/FrontLegVolume"),
             AttackpawCollider=ref(r + "/PawVolume"),
             Jumpattackcollider=ref(r + "/LeapVolume"),
             punch={"clip": "punch"}, punchblade={"clip": "laser"}, footattack={"clip": "punch"},
             panthershield=ref(r + "/Shield"),
             runslider=ref(cv + "/RunGauge/Fill", "Image"),
             attackpawEffect=[ref(r + "/PawVolume/TrailL"), ref(r + "/PawVolume/TrailR")],
             jumpEffect=[ref(r + "/LeapVolume/Trail")],
             frontlegtrialeffect=[ref(r + "/FrontLegVolume/Trail")],
             frontlegEffect=ref(r + "/FrontLegFlash"))], tag="Player", children=[
        obj("Body", model="Lemo"),
        obj("Sounds", children=[sound("Footsteps", "footstep")]),
        # Enemies aim at the panther's third child.
        obj("AimPoint", pos=[0, 1.2, 0]),
        obj("MuzzleL", pos=[-0.3, 1.5, 1.4]),
        obj("MuzzleR", pos=[0.3, 1.5, 1.4]),
        volume("FrontLegVolume", [1.4, 1.2, 1.4], [0, 1.0, 1.5], comp("Pantherpunch", effect={"prefab": "HitSpark"}),
               children=[mesh("Trail", "capsule", [0.2, 0.9, 0.2], "BeastSlash", active=False)]),
        volume("PawVolume", [1.8, 1.2, 1.6], [0, 1.0, 1.6], comp("Pantherpunch", effect={"prefab": "HitSpark"}),
               children=[mesh("TrailL", "capsule", [0.2, 0.9, 0.2], "BeastSlash", pos=[-0.4, 0, 0], rot=[60, 0, 0], active=False),
                         mesh("TrailR", "capsule", [0.2, 0.9, 0.2], "BeastSlash", pos=[0.4, 0, 0], rot=[60, 0, 0], active=False)]),
        volume("LeapVolume", [1.8, 1.8, 2.4], [0, 1.2, 1.2], comp("jumpattack", effect={"prefab": "HitSpark"}),
               children=[mesh("Trail", "sphere", [1.6, 1.2, 2.4], "BeastSlash", active=False)]),
        mesh("FrontLegFlash", "torus", [1.6, 0.2, 1.6], "BeastSlash", pos=[0, 0.2, 1.6], active=False),
        mesh("Shield", "sphere", [2.4, 2.2, 3.2], "BeastShield", pos=[0, 1.1, 0], active=False),
        canvas("LemoCanvas", [
            button("RightPunch", "RIGHT\n1", SLOTS[0], color, [call(r, "PantherController", "RightPunch")]),
            button("LeftPunch", "LEFT\n2", SLOTS[1], color, [call(r, "PantherController", "LeftPunch")]),
            button("Rake", "RAKE\n3", SLOTS[2], color, [call(r, "PantherController", "Attackpaw")]),
            button("Strike", "STRIKE\n4", SLOTS[3], color, [call(r, "PantherController", "Attack")]),
            button("Leap", "LEAP\n5", SLOTS[4], "#2fa36b", [call(r, "PantherController", "Jump")]),
            button("Dash", "DASH\n6", SLOTS[5], "#2fa36b", [call(r, "PantherController", "DogAttack")]),
            button("Fire", "FIRE\nF", SLOTS[6], "#c7452f", fire_down),
            obj("RunGauge", [rect([0.5, 0], [0, 40], [300, 18]), comp("Image", color="#0a0f1acc")], children=[
                obj("Fill", [rect([0.5, 0.5], [0, 0], [296, 14]),
                             comp("Image", color="#ffd43a", type=3, fillMethod=0, fillAmount=1, raycastTarget=False)])]),
        ], keys=[("Alpha1", cv + "/RightPunch"), ("Alpha2", cv + "/LeftPunch"), ("Alpha3", cv + "/Rake"),
                 ("Alpha4", cv + "/Strike"), ("Alpha5", cv + "/Leap"), ("Alpha6", cv + "/Dash"), ("F", cv + "/Fire"),
                 ("JoystickButton2", cv + "/RightPunch"), ("JoystickButton1", cv + "/LeftPunch"),
                 ("JoystickButton5", cv + "/Rake"), ("JoystickButton0", cv + "/Strike"),
                 ("JoystickButton3", cv + "/Leap"), ("JoystickButton4", cv + "/Dash"), ("JoystickButton9", cv + "/Fire")])])


# ---- Dragon -------------------------------------------------------------------------------------------


def dragon_model():
    d, w, h, e = "BeastDragon", "BeastWing", "BeastHorn", "BeastEye"

    def leg(name, x, z):
        return part(name, pos=[x, 1.3, z], children=[
            part(name + "Upper", "roundedBox", [0.45, 0.9, 0.55], [0, -0.4, 0], mat=d, radius=0.14),
            part(name + "Lower", "roundedBox", [0.34, 0.7, 0.4], [0, -0.95, 0.05], mat=d, radius=0.1),
            part(name + "Claw", "roundedBox", [0.46, 0.16, 0.6], [0, -1.24, 0.15], mat=h, radius=0.05)])

    def wing(side, s):
        return part("Wing" + side, pos=[0.65 * s, 2.5, 0.3], rot=[0, 0, 10 * s], children=[
            part("Arm" + side, "capsule", [0.16, 2.6, 0.16], [1.3 * s, 0.1, 0], [0, 0, 90], h),
            part("Membrane" + side, "wedge", [2.8, 0.06, 2.0], [1.5 * s, 0, -0.8], [0, 0, 0], w)])

    return {"parts": [
        part("Torso", "roundedBox", [1.4, 1.3, 2.8], [0, 2.0, 0], mat=d, radius=0.45, children=[
            part("Belly", "roundedBox", [1.1, 0.8, 2.2], [0, -0.3, 0.1], mat=w, radius=0.3),
            part("Spine", "cube", [0.12, 0.3, 2.2], [0, 0.7, 0], mat=h)]),
        part("Neck", pos=[0, 2.3, 1.3], rot=[-35, 0, 0], children=[
            part("NeckRod", "capsule", [0.6, 1.8, 0.6], [0, 0.7, 0], mat=d),
            part("Head", pos=[0, 1.6, 0], rot=[35, 0, 0], children=[
                part("Skull", "roundedBox", [0.75, 0.6, 1.3], [0, 0, 0.45], mat=d, radius=0.18),
                part("HornL", "cone", [0.14, 0.6, 0.14], [-0.25, 0.4, -0.05], [-50, 0, 0], h),
                part("HornR", "cone", [0.14, 0.6, 0.14], [0.25, 0.4, -0.05], [-50, 0, 0], h),
                part("EyeL", "sphere", [0.14, 0.12, 0.1], [-0.3, 0.12, 0.7], mat=e),
                part("EyeR", "sphere", [0.14, 0.12, 0.1], [0.3, 0.12, 0.7], mat=e),
                part("Jaw", pos=[0, -0.25, 0.1], children=[
                    part("JawBone", "roundedBox", [0.62, 0.2, 1.1], [0, -0.08, 0.5], mat=w, radius=0.06)])])]),
        part("Tail", pos=[0, 2.0, -1.4], children=[
            part("TailRod", "cone", [0.9, 3.4, 0.9], [0, -0.2, -1.6], [-100, 0, 0], d),
            part("TailSpike", "cone", [0.5, 0.6, 0.1], [0, -0.5, -3.3], [-100, 0, 0], h)]),
        wing("L", -1), wing("R", 1),
        leg("FrontL", -0.5, 0.9), leg("FrontR", 0.5, 0.9), leg("BackL", -0.5, -0.9), leg("BackR", 0.5, -0.9)]}


def dragon_clips():
    flap = lambda side, s: {"path": "Body/Wing" + side, "property": "localEulerAngles.z", "interpolation": "hermite",
                            "keys": [[0, 35 * s], [0.4, -30 * s], [0.8, 35 * s]]}
    fold = lambda side, s: {"path": "Body/Wing" + side, "property": "localEulerAngles.z", "keys": [[0, 25 * s]]}
    return {
        "BeastDragonIdle": {"length": 2.0, "curves": [fold("L", -1), fold("R", 1), sway("Body/Tail", "localEulerAngles.y", 10, 2.0),
                                                      sway("Body/Neck", "localEulerAngles.x", 4, 2.0, -35)]},
        "BeastDragonWalk": walk_clip(1.0, [("Body/FrontL", 0), ("Body/BackR", 0), ("Body/FrontR", 0.5), ("Body/BackL", 0.5)], 25,
                                     [fold("L", -1), fold("R", 1), sway("Body/Tail", "localEulerAngles.y", 14, 1.0)]),
        "BeastDragonHover": {"length": 0.8, "curves": [flap("L", -1), flap("R", 1),
                                                       {"path": "Body/FrontL", "property": "localEulerAngles.x", "keys": [[0, 40]]},
                                                       {"path": "Body/FrontR", "property": "localEulerAngles.x", "keys": [[0, 40]]},
                                                       {"path": "Body/BackL", "property": "localEulerAngles.x", "keys": [[0, 50]]},
                                                       {"path": "Body/BackR", "property": "localEulerAngles.x", "keys": [[0, 50]]},
                                                       sway("Body/Torso", "localPosition.y", 0.1, 0.8, 2.0)]},
        # Head thrown forward, jaw open: the breath.
        "BeastDragonFire": {"length": 1.5, "curves": [
            pulse("Body/Neck", "localEulerAngles.x", -35, 5, 1.5, 0.25, 0.8),
            pulse("Body/Neck/Head/Jaw", "localEulerAngles.x", 0, 35, 1.5, 0.25, 0.8)]},
        "BeastDragonBreath": {"length": 1.0, "curves": [
            {"path": "Body/Neck/Head/Jaw", "property": "localEulerAngles.x", "keys": [[0, 30]]},
            {"path": "Body/Neck", "property": "localEulerAngles.x", "keys": [[0, -10]]}]},
    }


def dragon_controller():
    params = KIT_PARAMS + [{"name": "Fly", "type": "bool"}, {"name": "fire", "type": "trigger"},
                           {"name": "flyfire", "type": "trigger"}, {"name": "dragonfire", "type": "bool"}]
    breath = ({"name": "Breath", "length": 1.0, "loop": True, "clip": "BeastDragonBreath"},
              [{"from": "any", "to": "Breath", "duration": 0.1, "conditions": [{"parameter": "dragonfire", "mode": "if"}]},
               {"from": "Breath", "to": "Idle", "duration": 0.2, "conditions": [{"parameter": "dragonfire", "mode": "ifNot"}]}])
    ctl = locomotion_controller(params, ("BeastDragonIdle", 2.0), ("BeastDragonWalk", 1.0),
                                [{"time": 0.25, "function": "DragonWalk"}, {"time": 0.75, "function": "DragonWalk"}],
                                [], base_extra=[breath], attack_layer=False)
    # Layer 1: flying (wing beats; the air fire); layer 2: the ground fire.
    ctl["layers"].append({"name": "Fly", "weight": 0, "defaultState": "Hover",
                          "states": [{"name": "Hover", "length": 0.8, "loop": True, "clip": "BeastDragonHover",
                                      "events": [{"time": 0.1, "function": "Dragonwingsup"}, {"time": 0.4, "function": "DragonFly"}]},
                                     {"name": "flyfire", "length": 1.5, "clip": "BeastDragonFire",
                                      "events": [{"time": 0.4, "function": "EnemyShoot"}, {"time": 0.7, "function": "EnemyShoot"},
                                                 {"time": 0.5, "function": "DragonRoar"}]}],
                          "transitions": [{"from": "any", "to": "flyfire", "duration": 0.1,
                                           "conditions": [{"parameter": "flyfire", "mode": "if"}]},
                                          {"from": "flyfire", "to": "Hover", "exitTime": 1, "duration": 0.15}]})
    ctl["layers"].append({"name": "GroundFire", "weight": 0, "defaultState": "Empty",
                          "states": [{"name": "Empty", "length": 1, "loop": True},
                                     {"name": "fire", "length": 1.5, "clip": "BeastDragonFire",
                                      "events": [{"time": 0.35, "function": "fireAnimation"}, {"time": 0.4, "function": "EnemyShoot"},
                                                 {"time": 0.7, "function": "EnemyShoot"}]}],
                          "transitions": [{"from": "any", "to": "fire", "duration": 0.1,
                                           "conditions": [{"parameter": "fire", "mode": "if"}]},
                                          {"from": "fire", "to": "Empty", "exitTime": 1, "duration": 0.15}]})
    return ctl


def dragon_template():
    r = "/Dragon"
    cv = r + "/DragonCanvas"
    breath_down = [call(r, "DragonFlyController", "pointdownfire"), call(r, "DragonControllerFire", "Dragonfire", True)]
    breath_up = [call(r, "DragonFlyController", "pointup"), call(r, "DragonControllerFire", "Dragonfire", False)]

    def breath_button():
        return button("Breath", "BREATH\nF", SLOTS[1], "#c7452f",
                      extra=[comp("EventTrigger", onPointerDown=breath_down, onPointerUp=breath_up)])

    return obj("Dragon", [
        comp("CharacterController", radius=0.9, height=3.0, center=[0, 1.5, 0]),
        comp("Rigidbody", mass=800, isKinematic=True, constraints=112),
        comp("SphereCollider", radius=1.3, center=[0, 2.0, 0]),
        comp("ThirdPersonInput"), comp("ThirdPersonMotor", moveSpeed=5, canJump=False),
        comp("HelicopterController", model=ref(r + "/Body", "Transform"), maxSpeed=28, climbSpeed=8),
        comp("HelicopterControlPanel", controller=ref(r, "HelicopterController"),
             upButton=ref(cv + "/FlyControls/Up", "Button"), downButton=ref(cv + "/FlyControls/Down", "Button")),
        comp("Animator", controller={"controller": "Dragon"}),
        comp("DragonFlyController",
             dragonanim=ref(r, "Animator"), dragonrigidbody=ref(r, "Rigidbody"),
             vinput=ref(r, "ThirdPersonInput"), vcontroller=ref(r, "ThirdPersonMotor"),
             helicontroller=ref(r, "HelicopterController"), helicontrolpanel=ref(r, "HelicopterControlPanel"),
             flyButton=ref(cv + "/TakeOff"), flycontrol=[ref(cv + "/FlyControls")],
             fire=ref(r + "/Mouth", "MissileLauncher"),
             groundfire=ref(cv + "/GroundFire"), Flyfire=ref(cv + "/AirFire"),
             walksource=ref(r + "/Sounds/Footsteps", "AudioSource"), walksound={"clip": "footstep"},
             dragonsource=ref(r + "/Sounds/Roar", "AudioSource"), dragonroar={"clip": "explosion"},
             dragonflysource=ref(r + "/Sounds/Wings", "AudioSource"), dragonfly={"clip": "footstep"}),
        comp("DragonControllerFire", anim=ref(r, "Animator"), wingsup={"clip": "footstep"},
             flyingsound=ref(r + "/Sounds/Wings", "AudioSource"), _dragonfire=ref(r + "/Mouth/Breath")),
        comp("AnimEvent", bulletParticle={"prefab": "DragonFireball"}, bulletSpawnPoint=ref(r + "/Mouth", "Transform"),
             bulletSpeed=20),
        comp("DragonSound"), comp("Eventcontroller")], tag="Player", children=[
        obj("AimPoint", pos=[0, 2.2, 0]),
        obj("Body", model="Dragon"),
        obj("Sounds", children=[sound("Footsteps", "footstep"), sound("Roar", "explosion"), sound("Wings", "footstep")]),
        obj("Mouth", [comp("MissileLauncher", targetSeeking=False, fireInterval=0.15,
                           projectile={"prefab": "DragonFireball"}, shooter=ref(r))],
            pos=[0, 3.9, 2.4], children=[
                mesh("Breath", "cone", [1.2, 4.0, 1.2], "Flame",
                    pos=[0, 0, 2.0], rot=[-90, 0, 0], active=False)]),
        canvas("DragonCanvas", [
            button("TakeOff", "FLY\nT", SLOTS[2], "#2fa36b", [call(r, "DragonFlyController", "FlyingDragon")]),
            obj("GroundFire", [rect([1, 0], [0, 0], [0, 0])], children=[
                button("Claw", "FIRE\n1", SLOTS[0], "#b3302b", [call(r, "DragonFlyController", "GroundAttack")]),
                breath_button()]),
            obj("AirFire", [rect([1, 0], [0, 0], [0, 0])], active=False, children=[
                button("Blast", "AIR FIRE\n1", SLOTS[0], "#b3302b", [call(r, "DragonFlyController", "GroundAttack_2")]),
                breath_button()]),
            obj("FlyControls", [rect([1, 0], [0, 0], [0, 0])], active=False, children=[
                button("Land", "LAND\nG", SLOTS[2], "#2fa36b", [call(r, "DragonFlyController", "WalkDragon")]),
                button("Up", "UP\nE", SLOTS[4], "#3a7bd5", []),
                button("Down", "DOWN\nQ", SLOTS[5], "#3a7bd5", [])]),
        ], keys=[("T", cv + "/TakeOff"), ("G", cv + "/FlyControls/Land"), ("Alpha1", cv + "/GroundFire/Claw"),
                 ("Alpha1", cv + "/AirFire/Blast"), ("JoystickButton3", cv + "/TakeOff"),
                 ("JoystickButton0", cv + "/FlyControls/Land"), ("JoystickButton2", cv + "/GroundFire/Claw"),
                 ("JoystickButton2", cv + "/AirFire/Blast")],
            holds=[("F", cv + "/GroundFire/Breath"), ("F", cv + "/AirFire/Breath"),
                   ("JoystickButton5", cv + "/GroundFire/Breath"), ("JoystickButton5", cv + "/AirFire/Breath")])])


# ---- Crocodile ---------------------------------------------------------------------------------------------


def croc_model():
    c, b, m, e, t = "BeastCroc", "BeastCrocBelly", "BeastGunMetal", "BeastEye", "BeastWhite"

    def leg(name, x, z):
        s = -1 if x < 0 else 1
        return part(name, pos=[x, 0.55, z], rot=[0, 0, -25 * s], children=[
            part(name + "Limb", "roundedBox", [0.5, 0.5, 0.34], [0.22 * s, -0.22, 0], mat=c, radius=0.1),
            part(name + "Foot", "roundedBox", [0.4, 0.12, 0.5], [0.38 * s, -0.45, 0.1], mat=b, radius=0.04)])

    def gun(side, s):
        return part("Gun" + side, pos=[0.5 * s, 1.05, 0.6], children=[
            part("Mount" + side, "roundedBox", [0.3, 0.25, 0.6], [0, 0, 0], mat=m, radius=0.05),
            part("Barrel" + side, "cylinder", [0.14, 1.3, 0.14], [0, 0.05, 0.7], [90, 0, 0], m)])

    def pod(side, s):
        return part("Pod" + side, "roundedBox", [0.45, 0.4, 0.9], [0.55 * s, 1.0, -0.5], mat=m, radius=0.08, children=[
            part("PodTip" + side, "cone", [0.3, 0.3, 0.3], [0, 0, 0.5], [90, 0, 0], "PlayerMissile")])

    return {"parts": [
        part("Torso", "roundedBox", [1.3, 0.65, 3.2], [0, 0.65, 0], mat=c, radius=0.25, children=[
            part("Belly", "roundedBox", [1.1, 0.3, 2.9], [0, -0.2, 0], mat=b, radius=0.12)] + [
            part("Scute%d" % i, "cube", [0.9, 0.12, 0.18], [0, 0.34, -1.2 + 0.5 * i], mat="BeastStripe") for i in range(6)]),
        part("Head", pos=[0, 0.7, 1.55], children=[
            part("Snout", "roundedBox", [0.8, 0.32, 1.8], [0, 0.05, 0.9], mat=c, radius=0.12),
            part("EyeL", "sphere", [0.16, 0.16, 0.16], [-0.3, 0.27, 0.25], mat=e),
            part("EyeR", "sphere", [0.16, 0.16, 0.16], [0.3, 0.27, 0.25], mat=e),
            part("Teeth", "cube", [0.74, 0.08, 1.6], [0, -0.12, 0.95], mat=t),
            part("Jaw", pos=[0, -0.12, 0.1], children=[
                part("JawBone", "roundedBox", [0.74, 0.2, 1.7], [0, -0.08, 0.85], mat=b, radius=0.06)])]),
        part("Tail", pos=[0, 0.6, -1.6], children=[
            part("TailRod", "cone", [0.9, 3.0, 0.5], [0, 0, -1.4], [-90, 0, 0], c)]),
        gun("L", -1), gun("R", 1), pod("L", -1), pod("R", 1),
        leg("FrontL", -0.6, 1.0), leg("FrontR", 0.6, 1.0), leg("BackL", -0.6, -0.9), leg("BackR", 0.6, -0.9)]}


def croc_clips():
    return {
        "BeastCrocIdle": {"length": 3.0, "curves": [sway("Body/Tail", "localEulerAngles.y", 10, 3.0)]},
        "BeastCrocWalk": walk_clip(0.9, [("Body/FrontL", 0), ("Body/BackR", 0), ("Body/FrontR", 0.5), ("Body/BackL", 0.5)], 30,
                                   [sway("Body/Tail", "localEulerAngles.y", 20, 0.9),
                                    sway("Body/Torso", "localEulerAngles.y", 4, 0.9)]),
        # A full lash of the tail round the body.
        "BeastCrocSweep": {"length": 1.2, "curves": [
            {"path": "Body", "property": "localEulerAngles.y", "keys": [[0, 0], [0.5, 180], [1.0, 360], [1.2, 360]]},
            pulse("Body/Tail", "localEulerAngles.y", 0, 40, 1.2, 0.3, 0.8)]},
        "BeastCrocFlame": {"length": 2.8, "curves": [pulse("Body/Head/Jaw", "localEulerAngles.x", 0, 35, 2.8, 0.45, 0.9),
                                                     pulse("Body/Head", "localEulerAngles.x", 0, -12, 2.8, 0.45, 0.9)]},
        "BeastCrocCharge": {"length": 1.5, "curves": [
            {"path": "Body", "property": "localPosition.z", "interpolation": "hermite",
             "keys": [[0, 0], [0.25, -0.4], [0.5, 1.6], [1.1, 1.6], [1.5, 0]]},
            pulse("Body/Head/Jaw", "localEulerAngles.x", 0, 30, 1.5, 0.3, 0.7)]},
    }


def croc_controller():
    params = [{"name": "Walk", "type": "float"}] + [{"name": n, "type": "trigger"} for n in ("Sweep", "Flame", "Charge")]
    ctl = locomotion_controller(
        params, ("BeastCrocIdle", 3.0), ("BeastCrocWalk", 0.9), [],
        [("Sweep", "BeastCrocSweep", 1.2, []), ("Flame", "BeastCrocFlame", 2.8, []),
         ("Charge", "BeastCrocCharge", 1.5, [{"time": 0.45, "function": "ChargeDamage"}])],
        attack_layer=False, speed_parameter="Walk", walk_threshold=1)
    ctl["layers"][0]["states"][1].pop("speedParameter")
    ctl["layers"][0]["states"][1].pop("events")
    return ctl


def croc_template():
    r = "/Croc"
    cv = r + "/CrocCanvas"
    color = "#4c7a2c"

    def fire_button(name, text, pos, button_name):
        return button(name, text, pos, "#c7452f", extra=[comp("TouchButton", buttonName=button_name)])

    return obj("Croc", [
        comp("CharacterController", radius=0.8, height=1.6, center=[0, 0.85, 0]),
        # The body the charge takes off; a trigger, so the capsule never meets its own box.
        comp("BoxCollider", isTrigger=True, size=[1.4, 1.0, 3.6], center=[0, 0.7, 0.2]),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("Animator", controller={"controller": "Croc"}),
        comp("CrocShootingControls",
             speed=9, flame=ref(r + "/FlameVolume"), sweep={"prefab": "CrocSweep"}, charge=ref(r + "/ChargeVolume"),
             player_Bullet={"prefab": "PlayerBullet"}, bulletEffect={"prefab": "MuzzleFlash"},
             missile={"prefab": "PlayerMissile"}, missileEffect={"prefab": "MuzzleFlash"},
             bullet_shells=[ref(r + "/MuzzleL/Shells"), ref(r + "/MuzzleR/Shells")],
             bullets_spawnPoints=[ref(r + "/MuzzleL", "Transform"), ref(r + "/MuzzleR", "Transform")],
             sweepButton=ref(cv + "/Sweep"))], tag="Player", children=[
        obj("AimPoint", pos=[0, 0.9, 0]),
        obj("Body", model="Croc"),
        obj("MuzzleL", pos=[-0.5, 1.1, 2.0], children=[
            mesh("Shells", "cube", [0.08, 0.08, 0.16], "CoinGold", pos=[-0.25, 0.1, -1.2], active=False)]),
        obj("MuzzleR", pos=[0.5, 1.1, 2.0], children=[
            mesh("Shells", "cube", [0.08, 0.08, 0.16], "CoinGold", pos=[0.25, 0.1, -1.2], active=False)]),
        volume("FlameVolume", [1.6, 1.4, 6.0], [0, 0.8, 5.0], comp("CombatDamage", damage=60), children=[
            mesh("Fire", "cone", [1.4, 5.0, 1.4], "Flame", rot=[-90, 0, 0])]),
        volume("ChargeVolume", [1.8, 1.4, 2.4], [0, 0.8, 3.0], comp("CombatDamage", damage=250), children=[
            mesh("Wave", "sphere", [1.8, 1.2, 2.2], "BeastSlash")]),
        canvas("CrocCanvas", [
            button("Sweep", "SWEEP\n1", SLOTS[0], color, [call(r, "CrocShootingControls", "Sweep")], children=[
                obj("CoolDown", [rect([0.5, 0.5], [0, 0], [110, 110]),
                                 comp("Image", color="#0a0f1acc", type=3, fillMethod=4, fillAmount=0, raycastTarget=False)],
                    active=False)]),
            button("Flame", "FLAME\n2", SLOTS[1], color, [call(r, "CrocShootingControls", "Flame")]),
            button("Charge", "CHARGE\n3", SLOTS[2], color, [call(r, "CrocShootingControls", "Charge")]),
            fire_button("Guns", "GUNS\nJ", SLOTS[3], "FireBullets"),
            fire_button("Missiles", "MISSILES\nK", SLOTS[4], "FireMissile"),
        ], keys=[("Alpha1", cv + "/Sweep"), ("Alpha2", cv + "/Flame"), ("Alpha3", cv + "/Charge"),
                 ("JoystickButton2", cv + "/Sweep"), ("JoystickButton1", cv + "/Flame"),
                 ("JoystickButton0", cv + "/Charge")])])


# ---- Shots and effects ----------------------------------------------------------------------------------------

def fireball_template():
    return obj("DragonFireball", [comp("Rigidbody", mass=1, useGravity=False, drag=0),
                                  comp("SphereCollider", radius=0.45),
                                  comp("PlayerBulletMover", Lifetime=2, Speed=40, damage=60)], children=[
        mesh("Core", "sphere", [0.8, 0.8, 0.8], "Flame"),
        mesh("Smoke", "sphere", [1.2, 1.2, 1.6], "FireballGlow", pos=[0, 0, -0.4])])


def sweep_template():
    return obj("CrocSweep", [comp("Rotation", speed=540)], children=[
        volume("Blade", [7, 1.2, 7], [0, 0.8, 0], comp("CombatDamage", damage=120), active=True),
        mesh("Ring", "torus", [7, 0.35, 7], "BeastSlash", pos=[0, 0.8, 0])])


# ---- Writing ---------------------------------------------------------------------------------------------------


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, indent=1) + "\n"
    with open(path, "w") as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--data", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))
    args = ap.parse_args()
    d = os.path.normpath(args.data)
    for name, m in MATERIALS.items():
        write(os.path.join(d, "materials", name + ".json"), m)
    models = {"Dino": dino_model(), "Lemo": cat_model("BeastPanther", "BeastPantherSheen", "BeastPantherSheen", 1.2, 0),
              "Tiger": cat_model("BeastTiger", "BeastWhite", "BeastWhite", 1.3, 6),
              "Dragon": dragon_model(), "Croc": croc_model()}
    for name, m in models.items():
        write(os.path.join(d, "models", name + ".json"), m)
    clips = {}
    clips.update(dino_clips())
    clips.update(cat_clips("BeastLemo", 1.2))
    clips.update(cat_clips("BeastTiger", 1.3))
    clips.update(dragon_clips())
    clips.update(croc_clips())
    for name, c in clips.items():
        write(os.path.join(d, "anims", "clips", name + ".json"), c)
    controllers = {"Dino": dino_controller(), "Lemo": panther_controller(), "Tiger": tiger_controller(),
                   "Dragon": dragon_controller(), "Croc": croc_controller()}
    for name, c in controllers.items():
        write(os.path.join(d, "anims", name + ".json"), c)
    for t in (dino_template(), panther_template(), tiger_template(), dragon_template(), croc_template(),
              fireball_template(), sweep_template()):
        write(os.path.join(d, "prefabs", t["name"] + ".json"), t)


if __name__ == "__main__":
    main()
