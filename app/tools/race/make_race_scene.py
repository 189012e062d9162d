#!/usr/bin/env python3
"""Writes assets/scenes/Race.json: two lanes toward one goal line, the player's at x = 0 and
the racer's at x = RACER_X, each with its own finish trigger, three obstacle sets that the
race switches on in turn, a car in the player's lane and the race's start and result screens.
The racer is the player's ragdoll prefab with the racer's controller and torso helper in
place of the player's, and three looks, one shown at random.

    python3 app/tools/race/make_race_scene.py   # from the repository root
"""
import copy
import json
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui_sprites"))
from make_ui_sprites import BUTTON_SPRITE  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
RACER_X = -3.0
GOAL_Z = 16.0
FLOOR = "Floor"


def box(name, pos, scale, color, layer=FLOOR, friction=1.0, trigger=False, extra=None, active=None):
    o = {"name": name, "layer": layer, "position": pos, "scale": scale,
         "components": [{"type": "BoxCollider", "material": {"friction": friction, "bounciness": 0}}] if not trigger else
         [{"type": "BoxCollider", "isTrigger": True}]}
    if color:
        o["components"].append({"type": "MeshRenderer", "mesh": "Box", "color": color})
    if extra:
        o["components"] += extra
    if active is not None:
        o["active"] = active
    return o


def lane(x, prefix):
    """The start platform, its back wall and the ground of one lane."""
    return [
        box(prefix + "StartPlatform", [x, -0.5, -1.5], [2.6, 1, 5], "#E8E0D4"),
        box(prefix + "BackWall", [x, 2, -4.1], [2.6, 6, 0.2], None, layer="Default", friction=0.5),
        box(prefix + "Ground", [x, -1.5, (1.0 + GOAL_Z - 3.0) / 2], [2.6, 1, GOAL_Z - 4.0], "#7CC26B" if x == 0 else "#6BB2C2"),
    ]


def obstacle_sets():
    """Posts between and beside the lanes, one set per race. They stand clear of the lanes'
    landings: a ragdoll landing on an edge in its lane tips over backwards and stays there."""
    layouts = [[5, 10], [7.5], [4, 8.5, 12]]
    colors = ["#F2A65A", "#C77DFF", "#FF6B6B"]
    sets = []
    for i, zs in enumerate(layouts):
        kids = []
        for z in zs:
            for x in (RACER_X / 2, 1.6, RACER_X - 1.6):
                kids.append(box("Post", [x, -0.4, z], [0.25, 1.2, 0.25], colors[i], layer="Default"))
        sets.append({"id": "obstacles%d" % i, "name": "ObstacleSet%d" % i, "active": False, "children": kids})
    return sets


def racer_skins(ragdoll):
    """Copies of the ragdoll's skin for the racer, each wired to the racer's own parts."""
    # The ragdoll's skin parent holds one body model per catalogue skin; the first is the plain one.
    skin = next(c for c in ragdoll["children"] if c["name"] == "Skin")["children"][0]
    palettes = [("#F5CBA7", "#E74C3C", "#2C3E50", "#FFFFFF"),
                ("#8D5524", "#27AE60", "#34495E", "#F1C40F"),
                ("#FFDBAC", "#F39C12", "#5D6D7E", "#1ABC9C")]
    out = []
    for i, (s, shirt, trousers, shoes) in enumerate(palettes):
        if i == 0:
            continue  # the prefab's own skin, recoloured by an override
        c = copy.deepcopy(skin)
        c["id"] = "racerSkin%d" % i
        c["name"] = "RacerSkin%d" % i
        c["components"] = [{"type": "RagdollSkin", "skinColor": s, "shirtColor": shirt, "trousersColor": trousers, "shoesColor": shoes}]
        for part in c["children"]:
            for comp in part["components"]:
                if comp["type"] == "BodyPartMesh":
                    comp["part"] = "#racer." + comp["part"][1:]
        out.append(c)
    return out


def text(name, value, pos, size, font, color="#FFFFFF", anchor=(0.5, 0.5), active=None):
    o = {"name": name, "components": [
        {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": pos, "sizeDelta": size, "pivot": [0.5, 0.5]},
        {"type": "Text", "text": value, "fontSize": font, "color": color, "horizontalAlignment": "Centre", "outlineColor": "#203040",
         "outlineWidth": 0.08, "raycastTarget": False, "resizeTextForBestFit": True, "resizeTextMinSize": max(12, font // 3)}]}
    if active is not None:
        o["active"] = active
    return o


def button(oid, name, label, pos, size, color, font):
    return {"id": oid, "name": name, "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": pos, "sizeDelta": size, "pivot": [0.5, 0.5]},
        {"type": "Image", "color": color, **BUTTON_SPRITE}, {"type": "Button"}],
        "children": [text("Label", label, [0, 0], [size[0] - 40, size[1] - 20], font)]}


def canvas(oid, name, order, children, comps=()):
    return {"id": oid, "name": name, "layer": "UI", "components": [
        {"type": "Canvas", "sortingOrder": order, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0], "sizeDelta": [0, 0], "pivot": [0.5, 0.5]}]
        + list(comps), "children": children}


def screens():
    start = canvas("raceStart", "RaceStartCanvas", 30, [
        dict(text("ReadyBanner", "TAP TO RACE!", [0, 420], [900, 180], 110, "#FFE14D"), id="ready"),
        dict(text("Countdown", "3 . 2 . 1 . GO!", [0, 420], [900, 180], 110, "#FFFFFF"), id="countdown"),
    ], [{"type": "RaceStartCanvas", "ReadyBanner": "#ready", "Countdown": "#countdown"}])
    freeze = button("freezeBtn", "FreezeButton", "FREEZE RIVAL", [0, -560], [560, 150], "#5FC8FF", 60)
    window = {"id": "raceWindow", "name": "RaceResult", "children": [
        {"name": "Shade", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0], "sizeDelta": [0, 0], "pivot": [0.5, 0.5]},
            {"type": "Image", "color": "#10203080"}]},
        dict(text("FirstPlace", "1ST PLACE!", [0, 420], [900, 200], 140, "#FFE14D"), id="first"),
        dict(text("SecondPlace", "2ND PLACE", [0, 420], [900, 200], 140, "#C0C8D0"), id="second"),
        text("PrizeLabel", "PRIZE", [0, 240], [600, 90], 60),
        dict(text("CoinCount", "0", [0, 120], [700, 150], 110, "#FFD24A"), id="coinCount"),
        button("rvBtn", "TripleButton", "x3 PRIZE", [0, -100], [560, 170], "#4CD964", 70),
        button("noThanksBtn", "NoThanksButton", "NO, THANKS", [0, -300], [440, 110], "#8A94A0", 48),
    ]}
    result = canvas("raceResult", "RaceFinishWindow", 45, [window, freeze], [
        {"type": "RaceFinishWindow", "Parent": "#raceWindow", "FirstPlaceObjects": ["#first"], "SecondPlaceObjects": ["#second"],
         "RVButton": "#rvBtn:Button", "NoThanksButton": "#noThanksBtn:Button", "FreezeButton": "#freezeBtn:Button",
         "CoinCount": "#coinCount:Text"}])
    return [start, result]


def goal():
    """The goal of the player's lane (the usual goal platform, with the goal line), the racer's
    goal platform and finish trigger, the podium and where the racer parks."""
    player_goal = {"prefab": "prefabs/finish/GoalPlatform.json", "id": "goal", "name": "Goal", "position": [0, -1.0, GOAL_Z],
                   "overrides": {"GoalLine:GoalLine": {"AIPosition": "#aiPark", "WinnersPlatform": "#podium", "BowAnimator": "#bow"},
                                 "FinishTrigger:FinishTrigger": {"platformPosition": "#podiumPlayer"}}}
    racer_goal = {"name": "RacerGoal", "position": [RACER_X, -1.0, GOAL_Z], "children": [
        box("GoalPlatform", [0, -0.5, -0.75], [2.6, 1, 4.5], "#F2F2F2"),
        box("GoalStripe", [0, 0.005, -2.6], [2.6, 0.02, 0.4], "#202020"),
        {"id": "aiPark", "name": "AIPosition", "position": [0, -0.8, 1.3]},
        {"name": "FinishTrigger", "position": [0, 1.5, -2.6], "scale": [2.6, 4, 0.6],
         "components": [{"type": "BoxCollider", "isTrigger": True}, {"type": "FinishTrigger", "PlayerFinish": False, "platformPosition": "#podiumRacer"}]},
    ]}
    marks = [{"id": "podiumPlayer", "name": "PodiumAtPlayer", "position": [0, -4.5, GOAL_Z + 2.2]},
             {"id": "podiumRacer", "name": "PodiumAtRacer", "position": [RACER_X, -4.5, GOAL_Z + 2.2]}]
    podium = {"id": "podium", "name": "WinnersPlatform", "children": [
        box("Block", [0, 0, 0], [1.6, 3, 1.6], "#FFD24A", layer="Default"),
        {"id": "bow", "name": "Bow", "active": False, "position": [0, 1.9, 0], "components": [
            {"type": "MeshRenderer", "mesh": "Sphere", "color": "#FF5FA2"}], "scale": [0.6, 0.6, 0.6]}]}
    return [player_goal, racer_goal, podium] + marks


def main():
    level1 = json.load(open(os.path.join(ROOT, "assets/scenes/Level1.json")))
    ragdoll = json.load(open(os.path.join(ROOT, "assets/prefabs/ragdoll/Ragdoll.json")))
    by_name = {o.get("id") or o.get("name"): o for o in level1["objects"]}
    camera = copy.deepcopy(by_name["camera"])
    for c in camera["components"]:
        if c["type"] == "QX_CameraSystem":
            # Higher than a level's view, so the racer's lane shows above the player's.
            c["raceFinishOffset"] = [8, 5, -4]
            c["positionOffset"] = [8, 4.5, 0]
    camera["position"] = [8, 4.5, 0]
    player = copy.deepcopy(by_name["Player"])
    player["position"] = [0, 0, 0]
    racer = {
        "prefab": "prefabs/ragdoll/Ragdoll.json", "id": "racer", "name": "Racer", "tag": "AI", "layer": "AI",
        "position": [RACER_X, 0, 0],
        "removeComponents": ["QX_Controller", "RuntimePoseChanger", "Pelvis:RZ_Helper", "Pelvis:LandPointHelper",
                               "Skin:HatSkinController"],
        "overrides": {"FlipComboHandler": {"isAI": True}},
        "addComponents": {"Pelvis": [{"type": "AIHelper", "mask": 1024, "rayDistance": 1.2, "force": 6, "torqueVec": [-1, 0, 0],
                                      "forceType": "Acceleration", "correctionAngleDir": [0, 1, 0], "bEnableHelper": False}]},
        "components": [{"type": "AIController", "bodyMain": "#racer.pelvis:Rigidbody", "rootRB": "#racer.pelvis:Rigidbody",
                        "leg": "#racer.rightFoot:FootLanderDetector", "helper": "#racer.pelvis:AIHelper",
                        "legsManager": "#racer:LegsManager", "muscleController": "#racer:MuscleController",
                        "flipComboHandler": "#racer:FlipComboHandler",
                        "defaultStand": "data/poses/defaultStand.json", "prepareToJump": "data/poses/prepareToJump.json",
                        # The player's push, stronger: the racer tucks on a fixed air-time timer,
                        # which after the player's push comes at touchdown, too late to spin.
                        "pushPose": "data/poses/racerPushPose.json", "pullPose": "data/poses/pullPose.json",
                        # A foot landing is taken as the player's held tuck takes one.
                        "landingCrouch": "data/poses/landingCrouch.json", "landingPushMultiplier": 1.1, "landingDrag": 20,
                        "usesCharacterRotationAssist": True, "isAI": True,
                        "Skins": ["#racer.skin", "#racerSkin1", "#racerSkin2"], "FreezeObject": "#ice"}],
        "children": racer_skins(ragdoll) + [
            {"id": "ice", "name": "FreezeEffect", "children": [
                {"name": "Ice", "position": [0, 0.2, 0], "scale": [1.0, 1.9, 1.0],
                 "components": [{"type": "MeshRenderer", "mesh": "Box", "color": "#BFEFFFA0"}]}]}],
    }
    racer["overrides"]["Skin/Man_default:RagdollSkin"] = {"skinColor": "#F5CBA7", "shirtColor": "#E74C3C", "trousersColor": "#2C3E50", "shoesColor": "#FFFFFF"}
    car = {"id": "car", "name": "Car", "layer": FLOOR, "position": [2.0, -1.0, GOAL_Z + 6.0], "scale": [2.4, 1.0, 2.2], "components": [
        {"type": "BoxCollider", "material": {"friction": 1.0, "bounciness": 0}},
        {"type": "MeshRenderer", "mesh": "Box", "color": "#E84B3C"},
        {"type": "Car", "moveTime": 2.5, "waitTime": 1.0, "loops": True, "endPoint": [-7.0, 0, 0],
         "standingTrigger": "#carTop:ColliderHandler", "disappearFX": "#carPuff:ParticleSystem", "carSound": "sounds/flip_whoosh.wav"}],
        "children": [{"id": "carTop", "name": "StandingVolume", "position": [0, 0.9, 0], "scale": [1, 1.2, 1],
                      "components": [{"type": "BoxCollider", "isTrigger": True}, {"type": "ColliderHandler"}]}]}
    puff = {"id": "carPuff", "name": "CarPuffTemplate", "active": False, "components": [
        {"type": "ParticleSystem", "playOnAwake": False, "looping": False, "duration": 0.6, "startLifetime": 0.8, "startSpeed": 3,
         "startSize": 0.3, "startColor": "#FFFFFF", "gravityModifier": 0, "rateOverTime": 0, "bursts": [{"time": 0, "count": 30}],
         "shape": "Sphere", "radius": 0.6, "endAlpha": 0, "maxParticles": 40}]}
    race = {"id": "race", "name": "Race", "components": [
        {"type": "RaceController"},
        {"type": "RaceObstacleController", "ObstacleGroups": ["#obstacles0", "#obstacles1", "#obstacles2"]},
        {"type": "Godmode", "character": "#racer.pelvis", "finishLineTargetPosition": "#aiPark"}]}
    hud = copy.deepcopy(by_name["hud"])
    hud["overrides"]["QX_GAME"] = {"RaceFinishWindow": "#raceResult:RaceFinishWindow"}  # no win screen in a race
    objects = [by_name[k] for k in ("Physics", "Sun", "Utils") if k in by_name]
    objects = [o for o in level1["objects"] if o.get("name") in ("Physics", "Sun", "Utils")]
    objects += [camera, {"name": "Course", "children": lane(0.0, "") + lane(RACER_X, "Racer")}]
    objects += goal()
    objects += obstacle_sets()
    objects += [car, puff, race,
                {"name": "DeathZone", "position": [0, -12, 60], "scale": [40, 4, 320],
                 "components": [{"type": "BoxCollider", "isTrigger": True}, {"type": "DeathTrigger"}]},
                by_name["rig"], player, racer, by_name["loseWindow"], hud]
    objects += screens()
    objects += [{"prefab": "prefabs/themes/Meadow.json", "name": "Scenery"}]
    with open(os.path.join(ROOT, "assets/scenes/Race.json"), "w") as f:
        json.dump({"objects": objects}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
