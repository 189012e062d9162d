#!/usr/bin/env python3
"""Writes the meta rooms' prefabs and animations: the level key (prefabs/devices/Key.json), the
keys manager with its in-level key counter (prefabs/meta/ChestRoomKeys.json), the chest room
panel and its templates (chest, content cards, key visual), the mystery prize board and the
leaderboard under prefabs/meta/, and their animation controllers and clips under data/anim/.
The rewards, the grid, the dice faces and the leaderboard's settings are set here.
Run from the repository root: python3 app/tools/meta/make_meta_prefabs.py"""
import json, os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui_sprites"))
from make_ui_sprites import BUTTON_SPRITE  # noqa: E402

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "..", "assets")
PIC = "pictures/meta/"


def write(rel, data):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
                "sizeDelta": [0, 0], "pivot": [0.5, 0.5]}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos),
            "sizeDelta": list(size), "pivot": [0.5, 0.5]}


def image(color="#FFFFFF", sprite=None, raycast=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    return c


def text(s, size=56, color="#FFFFFF"):
    return {"type": "Text", "text": s, "fontSize": size, "color": color, "horizontalAlignment": "Centre",
            "outlineColor": "#203040", "outlineWidth": 0.06, "raycastTarget": False}


def ui(name, comps, children=(), id=None, active=True):
    o = {"name": name, "components": comps}
    if id:
        o["id"] = id
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o


def button(name, id, label, pos, size, color, extra=(), children=()):
    return ui(name, [rect(pos, size), dict(image(color, raycast=True), **BUTTON_SPRITE), {"type": "Button"}] + list(extra),
              [ui("Label", [rect(stretch=True), text(label, 52)])] + list(children), id=id)


def clip(name, length, tracks, events=(), loop=False):
    c = {"name": name, "length": length, "loop": loop, "tracks": tracks}
    if events:
        c["events"] = [{"time": t, "function": f} for t, f in events]
    return c


def track(path, prop, keys):
    return {"path": path, "property": prop, "keys": [{"time": t, "value": list(v)} for t, v in keys]}


def animations():
    a = "data/anim/"
    write(a + "RoomChestHidden.json", clip("Hidden", 0.1, [track("", "localScale", [(0, (0, 0, 1)), (0.1, (0, 0, 1))])]))
    write(a + "RoomChestShow.json", clip("Show", 0.35, [track("", "localScale", [(0, (0, 0, 1)), (0.25, (1.15, 1.15, 1)), (0.35, (1, 1, 1))])]))
    write(a + "RoomChestIdle.json", clip("Idle", 1, [track("", "localScale", [(0, (1, 1, 1)), (1, (1, 1, 1))])], loop=True))
    write(a + "RoomChestGiggle.json", clip("Giggle", 0.5, [track("", "localRotation", [(0, (0, 0, 0)), (0.1, (0, 0, 8)), (0.2, (0, 0, -8)),
                                                                                     (0.3, (0, 0, 6)), (0.4, (0, 0, -4)), (0.5, (0, 0, 0))])]))
    write(a + "RoomChestOpen.json", clip("Open", 0.45, [track("", "localScale", [(0, (1, 1, 1)), (0.2, (1.3, 0.8, 1)), (0.45, (1.2, 1.2, 1))]),
                                                       track("", "localRotation", [(0, (0, 0, 0)), (0.45, (0, 0, 0))])],
                                        events=[(0.45, "ChestOpened")]))
    trig = lambda n: {"parameter": n, "mode": "If"}
    write(a + "RoomChest.controller.json", {
        "defaultState": "Hidden",
        "parameters": [{"name": n, "type": "Trigger"} for n in ("Show", "Open", "Giggle")],
        "states": [{"name": "Hidden", "clip": a + "RoomChestHidden.json", "loop": True},
                   {"name": "Show", "clip": a + "RoomChestShow.json"},
                   {"name": "Idle", "clip": a + "RoomChestIdle.json", "loop": True},
                   {"name": "Giggle", "clip": a + "RoomChestGiggle.json"},
                   {"name": "Open", "clip": a + "RoomChestOpen.json"}],
        "transitions": [{"from": "Any", "to": "Open", "conditions": [trig("Open")]},
                        {"from": "Any", "to": "Show", "conditions": [trig("Show")]},
                        {"from": "Show", "to": "Idle", "hasExitTime": True, "exitTime": 1},
                        {"from": "Idle", "to": "Giggle", "conditions": [trig("Giggle")]},
                        {"from": "Giggle", "to": "Idle", "hasExitTime": True, "exitTime": 1}]})
    write(a + "ChestCardOpen.json", clip("Open", 0.35, [track("", "localScale", [(0, (0.2, 0.2, 1)), (0.25, (1.2, 1.2, 1)), (0.35, (1, 1, 1))])]))
    write(a + "ChestCardRest.json", clip("Rest", 1, [track("", "localScale", [(0, (1, 1, 1)), (1, (1, 1, 1))])], loop=True))
    write(a + "ChestCard.controller.json", {
        "defaultState": "Rest", "parameters": [{"name": "Open", "type": "Trigger"}],
        "states": [{"name": "Rest", "clip": a + "ChestCardRest.json", "loop": True}, {"name": "Open", "clip": a + "ChestCardOpen.json"}],
        "transitions": [{"from": "Rest", "to": "Open", "conditions": [trig("Open")]}]})
    write(a + "KeyIdle.json", clip("KeyIdle", 2, [track("Visual", "localRotation", [(0, (0, 0, 0)), (1, (0, 180, 0)), (2, (0, 360, 0))])], loop=True))
    write(a + "KeyCollect.json", clip("Collect", 0.4, [track("Visual", "localScale", [(0, (1, 1, 1)), (0.15, (1.4, 1.4, 1.4)), (0.4, (0, 0, 0))])]))
    write(a + "KeyGone.json", clip("Gone", 1, [track("Visual", "localScale", [(0, (0, 0, 0)), (1, (0, 0, 0))])], loop=True))
    write(a + "Key.controller.json", {
        "defaultState": "KeyIdle", "parameters": [{"name": "Collect", "type": "Trigger"}],
        "states": [{"name": "KeyIdle", "clip": a + "KeyIdle.json", "loop": True}, {"name": "Collect", "clip": a + "KeyCollect.json"},
                   {"name": "Gone", "clip": a + "KeyGone.json", "loop": True}],
        "transitions": [{"from": "KeyIdle", "to": "Collect", "conditions": [trig("Collect")]},
                        {"from": "Collect", "to": "Gone", "hasExitTime": True, "exitTime": 1}]})


def level_key():
    gold = "#FFC93A"
    write("prefabs/devices/Key.json", {
        "id": "key", "name": "Key",
        "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 0.4, 0], "size": [1.4, 3.6, 1.2]},
                       {"type": "Animator", "controller": "data/anim/Key.controller.json"},
                       {"type": "KeyCollectable", "Collider": "#key:BoxCollider", "ParticleGetKey": "#keyBurst",
                        "ParticleGlow": "#keyGlow", "Anim": "#key:Animator", "CollectSound": "sounds/unlock.wav"}],
        "children": [
            {"name": "Visual", "children": [
                {"name": "Ring", "position": [0, 0.45, 0], "scale": [0.45, 0.45, 0.12], "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "color": gold}],
                 "rotation": [90, 0, 0]},
                {"name": "Shaft", "position": [0, -0.05, 0], "scale": [0.12, 0.8, 0.12], "components": [{"type": "MeshRenderer", "mesh": "Box", "color": gold}]},
                {"name": "Tooth1", "position": [0.12, -0.3, 0], "scale": [0.2, 0.1, 0.1], "components": [{"type": "MeshRenderer", "mesh": "Box", "color": gold}]},
                {"name": "Tooth2", "position": [0.12, -0.42, 0], "scale": [0.14, 0.08, 0.1], "components": [{"type": "MeshRenderer", "mesh": "Box", "color": gold}]}]},
            {"id": "keyGlow", "name": "Glow", "active": False, "position": [0, 0.2, 0], "scale": [1.1, 1.1, 1.1],
             "components": [{"type": "MeshRenderer", "mesh": "Sphere", "color": "#FFE88A40"}]},
            {"id": "keyBurst", "name": "CollectBurst", "active": False,
             "components": [{"type": "ParticleSystem", "duration": 0.6, "looping": False, "startLifetime": 0.6, "startSpeed": 4,
                             "startSize": 0.15, "startColor": "#FFE066", "gravityModifier": 0.3, "rateOverTime": 0,
                             "bursts": [{"time": 0, "count": 24}], "shape": "Sphere", "radius": 0.2, "endSizeFactor": 0.2,
                             "endAlpha": 0, "maxParticles": 32}]}]})


def keys_manager():
    slots, dis, en = [], [], []
    for i in range(3):
        x = (i - 1) * 110
        slots.append(ui("KeyOff%d" % i, [rect((x, 0), (100, 100)), image("#FFFFFF", PIC + "key_off.png")], id="keyOff%d" % i))
        slots.append(ui("KeyOn%d" % i, [rect((x, 0), (100, 100)), image("#FFFFFF", PIC + "key.png")], id="keyOn%d" % i, active=False))
        dis.append("#keyOff%d" % i)
        en.append("#keyOn%d" % i)
    write("prefabs/meta/ChestRoomKeys.json", {
        "name": "ChestRoomKeys",
        "components": [{"type": "ChestRoomKeysManager", "chestRoomPanel": "prefabs/meta/ChestRoomPanel.json", "KeysNeededToOpen": 3}],
        "children": [ui("KeyCanvas", [{"type": "Canvas", "sortingOrder": 12, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
                                      {"type": "KeyCanvas", "DisabledKeys": dis, "EnableKeys": en, "Root": "#keyRoot"}],
                                [ui("Root", [rect((0, -470), (400, 130), anchor=(0.5, 1)), image("#00000066")], slots, id="keyRoot")])],
    })


def templates():
    write("prefabs/meta/RoomChest.json", ui("Chest", [rect((0, 0), (230, 230)), image("#FFFFFF00", raycast=True), {"type": "Button"},
                                                      {"type": "Chest", "chestVisual": "#visual:ChestVisual",
                                                       "chestHidderBig": "prefabs/meta/ChestCardBig.json",
                                                       "chestHidderText": "prefabs/meta/ChestCardText.json", "button": "#chest:Button"}],
                                            [ui("Visual", [rect((0, 0), (210, 210)), image("#FFFFFF", PIC + "chest.png"),
                                                           {"type": "Animator", "controller": "data/anim/RoomChest.controller.json", "updateMode": "UnscaledTime"},
                                                           {"type": "ChestVisual", "animator": "#visual:Animator", "timeBetweenLoop": 2.0},
                                                           {"type": "ChestAnimationTrigger"}], id="visual")], id="chest"))
    anim = {"type": "Animator", "controller": "data/anim/ChestCard.controller.json", "updateMode": "UnscaledTime"}
    write("prefabs/meta/ChestCardBig.json", ui("CardBig", [rect((0, 0), (220, 220)), image("#FFF4C8"), anim,
                                                           {"type": "ChestHidder", "animator": "#card:Animator", "image": "#cardImg:Image"}],
                                               [ui("Picture", [rect((0, 0), (180, 180)), image("#FFFFFF")], id="cardImg")], id="card"))
    write("prefabs/meta/ChestCardText.json", ui("CardText", [rect((0, 0), (220, 220)), image("#FFF4C8"), anim,
                                                             {"type": "ChestHidder", "animator": "#card:Animator", "image": "#cardImg:Image", "text": "#cardTxt:Text"}],
                                                [ui("Picture", [rect((0, 25), (120, 120)), image("#FFFFFF")], id="cardImg"),
                                                 ui("Amount", [rect((0, -70), (210, 70)), text("0", 54, "#FFD84A")], id="cardTxt")], id="card"))
    write("prefabs/meta/RoomKey.json", ui("Key", [rect((0, 0), (130, 130)),
                                                  {"type": "KeyVisual", "image": "#keyImg:Image", "keyEnable": PIC + "key.png",
                                                   "keyDisable": PIC + "key_off.png", "disableColor": "#8A8A99FF", "fadeLight": "#keyLight:Image"}],
                                          [ui("Light", [rect((0, 0), (170, 170)), image("#FFE88A66", PIC + "glow.png")], id="keyLight"),
                                           ui("Picture", [rect((0, 0), (120, 120)), image("#FFFFFF", PIC + "key.png")], id="keyImg")]))


def panel():
    coin = "pictures/ui/coin.png"
    rewards = [{"Sprite": coin, "Amount": a, "AmountString": str(a), "ActualAmount": str(a)}
               for a in (50, 75, 100, 100, 150, 200, 250, 300)]
    write("prefabs/meta/ChestRoomPanel.json", ui("ChestRoom", [
        {"type": "Canvas", "sortingOrder": 40, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
        rect(stretch=True), {"type": "CanvasGroup", "alpha": 0, "interactable": False},
        {"type": "ChestRoomAdapter", "canvasGroup": "#room:CanvasGroup", "chestRoomView": "#room:ChestRoomView",
         "rvButton": "#roomRV", "noThanksButton": "#roomNo", "defaultRewards": rewards,
         "defaultBestReward": {"Sprite": PIC + "gem.png", "Amount": 500, "AmountString": "500", "ActualAmount": "500"},
         "BigGemSound": "sounds/unlock.wav", "CollectEffect": "#roomFx", "CollectAnimation": "#bestPic"},
        {"type": "ChestRoomView", "chestArea": "#grid:ChestArea", "keyArea": "#keys:KeyArea", "bestRewardArea": "#best:BestRewardArea",
         "ChestOpenSound": "sounds/collect.wav", "keysMax": 3, "chestsMax": 9}], [
        ui("Background", [rect(stretch=True), image("#2B1A4CFF", raycast=True)]),
        ui("Title", [rect((0, -170), (1000, 120), anchor=(0.5, 1)), text("CHEST ROOM", 96, "#FFD84A")]),
        ui("BestReward", [rect((0, -400), (620, 260), anchor=(0.5, 1)), image("#4A2F7A"), {"type": "BestRewardArea", "image": "#bestPic:Image"}], [
            ui("Label", [rect((0, 95), (600, 60)), text("BEST PRIZE", 48)]),
            ui("Glow", [rect((0, -25), (230, 230)), image("#FFE88AAA", PIC + "glow.png")], id="roomFx", active=False),
            ui("Picture", [rect((0, -25), (170, 170)), image("#FFFFFF", PIC + "gem.png")], id="bestPic")], id="best"),
        ui("Grid", [rect((0, 60), (800, 800)), {"type": "ChestArea", "chest": "prefabs/meta/RoomChest.json", "chestGrid": "#grid",
                                                 "columns": 3, "cellSize": [260, 260]}], id="grid"),
        ui("Keys", [rect((0, -500), (600, 150)), {"type": "KeyArea", "keyPrefab": "prefabs/meta/RoomKey.json", "keySpacing": 150}], id="keys"),
        button("RVButton", "roomRV", "   3 MORE KEYS", (0, -690), (640, 150), "#2FA84F",
               extra=[{"type": "RVLoadingSprite", "image": "#rvIcon:Image", "LoadingSprite": PIC + "loading.png"}],
               children=[ui("Icon", [rect((-250, 0), (90, 90)), image("#FFFFFF", PIC + "key.png")], id="rvIcon")]),
        ui("NoThanks", [rect((0, -840), (400, 90)), image("#00000000", raycast=True), {"type": "Button"}],
           [ui("Label", [rect(stretch=True), text("No, thanks", 44, "#DDDDEE")])], id="roomNo"),
    ], id="room"))


PIPS = {1: [(0, 0)], 2: [(-1, 1), (1, -1)], 3: [(-1, 1), (0, 0), (1, -1)], 4: [(-1, 1), (1, 1), (-1, -1), (1, -1)],
        5: [(-1, 1), (1, 1), (0, 0), (-1, -1), (1, -1)], 6: [(-1, 1), (1, 1), (-1, 0), (1, 0), (-1, -1), (1, -1)]}


def die(name, id, x):
    faces = []
    for v in range(1, 7):
        faces.append(ui("Face%d" % v, [rect((0, 0), (200, 200))],
                        [ui("Pip", [rect((px * 55, py * 55), (38, 38)), image("#FFFFFF", PIC + "pip.png")]) for px, py in PIPS[v]],
                        id="%sFace%d" % (id, v), active=(v == 1)))
    return ui(name, [rect((x, 0), (200, 200)), {"type": "Animator", "controller": "data/anim/DiceRoll.controller.json"},
                     {"type": "Dice", "DiceRotator": "#%sRot" % id, "Anim": "#%s:Animator" % id,
                      "Faces": ["#%sFace%d" % (id, v) for v in range(1, 7)]}],
              [ui("Rotator", [rect((0, 0), (200, 200)), image("#FFFFFF", PIC + "die.png")], faces, id=id + "Rot")], id=id)


def mystery():
    a = "data/anim/"
    write(a + "DiceIdle.json", clip("Idle", 1, [track("", "localScale", [(0, (1, 1, 1)), (1, (1, 1, 1))])], loop=True))
    write(a + "DiceRoll.json", clip("Roll", 0.6, [track("", "localRotation", [(0, (0, 0, 0)), (0.3, (0, 0, 180)), (0.6, (0, 0, 360))]),
                                                  track("", "localScale", [(0, (1, 1, 1)), (0.3, (1.25, 1.25, 1)), (0.6, (1, 1, 1))])]))
    write(a + "DiceRoll.controller.json", {
        "defaultState": "Idle",
        "parameters": [{"name": "Roll", "type": "Trigger"}, {"name": "Choice", "type": "Int"}],
        "states": [{"name": "Idle", "clip": a + "DiceIdle.json", "loop": True}, {"name": "Roll", "clip": a + "DiceRoll.json"}],
        "transitions": [{"from": "Any", "to": "Roll", "conditions": [{"parameter": "Roll", "mode": "If"}], "canTransitionToSelf": True},
                        {"from": "Roll", "to": "Idle", "hasExitTime": True, "exitTime": 1}]})
    faces = [{"DiceValue": v, "Rot": [0, 0, t], "Face": v - 1} for v, t in zip(range(1, 7), (-8, 5, -3, 7, -6, 4))]
    board = ui("Board", [rect(stretch=True), image("#1B2A4CFF", raycast=True)], [
        ui("Title", [rect((0, -170), (1000, 120), anchor=(0.5, 1)), text("MYSTERY PRIZE", 90, "#FFD84A")]),
        ui("PrizeCard", [rect((0, 420), (420, 420)), image("#2E4474")], [
            ui("Glow", [rect((0, 0), (400, 400)), image("#FFE88A88", PIC + "glow.png")], id="mpFx", active=False),
            ui("Hidden", [rect((0, 0), (300, 300)), image("#FFFFFF", PIC + "mystery.png")], id="mpHidden"),
            ui("Reward", [rect((0, 0), (300, 300))], [ui("Picture", [rect((0, 0), (260, 260)), image("#FFFFFF")], id="mpImg")],
               id="mpReward", active=False)]),
        ui("PrizeTitle", [rect((0, 150), (900, 90)), text("Coins!", 64)], id="mpTitle"),
        ui("Bar", [rect((0, 40), (820, 70)), image("#0E1730")], [
            ui("Fill", [rect((0, 0), (800, 52)), {"type": "Image", "color": "#F2B533", "imageType": "Filled", "fillAmount": 0, "raycastTarget": False}],
               id="mpFill"),
            ui("Progress", [rect((0, 0), (800, 70)), text("0/15", 50)], id="mpText")]),
        ui("Dice", [rect((0, -240), (600, 240))], [die("LeftDie", "dieL", -130), die("RightDie", "dieR", 130)]),
        ui("Buttons", [rect((0, -560), (900, 300))], [
            button("RVButton", "mpRV", "   ROLL AGAIN", (0, 60), (640, 150), "#2FA84F",
                   extra=[{"type": "RVLoadingSprite", "image": "#mpRvIcon:Image", "LoadingSprite": PIC + "loading.png"}],
                   children=[ui("Icon", [rect((-250, 0), (90, 90)), image("#FFFFFF", PIC + "die_face.png")], id="mpRvIcon")]),
            ui("Leave", [rect((0, -90), (400, 90)), image("#00000000", raycast=True), {"type": "Button"}],
               [ui("Label", [rect(stretch=True), text("Leave", 46, "#DDDDEE")])], id="mpLeave", active=False)], id="mpButtons", active=False),
        button("CollectButton", "mpCollect", "COLLECT", (0, -500), (560, 150), "#E8A321"),
    ], id="mpBoard", active=False)
    board["children"][-1]["active"] = False
    write("prefabs/meta/MysteryPrize.json", ui("MysteryPrize", [
        {"type": "Canvas", "sortingOrder": 41, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
        rect(stretch=True),
        {"type": "MysteryPrizeController", "DiceRotations": faces, "ProgressText": "#mpText:Text", "ProgressFill": "#mpFill:Image",
         "RewardImage": "#mpImg:Image", "RewardObject": "#mpReward", "HiddenObject": "#mpHidden", "ButtonsParent": "#mpButtons",
         "RVButton": "#mpRV", "LeaveButton": "#mpLeave", "CollectButton": "#mpCollect", "RewardTitle": "#mpTitle:Text",
         "LeftDice": "#dieL:Dice", "RightDice": "#dieR:Dice", "RewardedEffect": "#mpFx", "MysteryParent": "#mpBoard",
         "DiceThrowTime": 1.5}], [board]))


PSEUDONYMS = """FlipMaster Backflipper SkyHopper TuckAndRoll GravityNo SpinDoctor AirKing LandItClean
RagdollRon TwistyTess HighJumper NoSafetyNet CloudSurfer BounceBack SaltoQueen PikePosition
DoubleTuck SoftLanding TripleSpin Flipzilla JumpyJoe AcroBat Somerset Rotator3000 FreeFaller
SpringHeel MoonBoots WhirlWind Twister BarrelRoll LoopDeLoop Tumbleweed Sprocket Cartwheel
Featherfall Zoomer Kip Rolo Nimbus Hopscotch Vaulter Pogo Skyline Orbit Parabola Apex Zenith
Flipsy NoGravity Airtime Hangtime Loopy Bouncer Tuckshop Springbok Kangaroo Leapfrog Grasshopper
Jackrabbit Cricket Flea Frisbee Boomerang Yoyo Slinky Trampo Gymnast Tumbler Aerialist Diver
Swan Falcon Swift Kestrel Comet Meteor Rocket Jetpack Glider Kite Balloon Feather Breeze""".split()


def leaderboard():
    m = "data/meta/"
    write(m + "PseudoPool.json", {"_strings": PSEUDONYMS})
    write(m + "FlagPool.json", {"flags": [PIC + "flags/flag%02d.png" % i for i in range(12)]})
    write(m + "LeaderboardData.json", {
        "slotCount": 9, "playerSlotIndex": 4, "margin": 12,
        "LeaderboardRankData": {
            "playerStartRank": 5000, "minRankStep": 1, "maxRankStep": 250, "maxScore": 200000,
            "colorDatas": [
                {"rankRanges": [{"x": 0, "y": 3}], "backgroundColor": "#5A4A1EFF", "rankBackgroundColor": "#C9A227FF",
                 "playerBackgroundColor": "#2F8A4FFF", "playerRankBackgroundColor": "#F2C94CFF"},
                {"rankRanges": [{"x": 3, "y": 100}], "backgroundColor": "#34406AFF", "rankBackgroundColor": "#5667A8FF",
                 "playerBackgroundColor": "#2F8A4FFF", "playerRankBackgroundColor": "#57C27AFF"},
                {"rankRanges": [{"x": 100, "y": 1000000}], "backgroundColor": "#2A3556FF", "rankBackgroundColor": "#3D4B7AFF",
                 "playerBackgroundColor": "#2F8A4FFF", "playerRankBackgroundColor": "#57C27AFF"}]},
        "leaderboardMedalDatas": [{"ranges": [{"x": i, "y": i + 1}], "medalSprite": PIC + "medal%d.png" % (i + 1)} for i in range(3)]})
    top = lambda pos, size: {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": list(pos),
                             "sizeDelta": list(size), "pivot": [0.5, 1]}
    write("prefabs/meta/LeaderboardSlot.json", ui("Slot", [top((0, 0), (900, 120)),
        {"type": "LeaderboardPlayerSlot", "m_RankTxt": "#lbRank:Text", "m_PlayerName": "#lbName:Text", "m_Score": "#lbScore:Text",
         "m_FlagIcon": "#lbFlag:Image", "m_Background": "#lbBack:Image", "m_RankBackground": "#lbRankBack:Image",
         "m_Medal": "#lbMedal:Image", "m_Outline": "#lbOutline", "m_FXValidation": ["#lbFx"]}], [
        ui("Outline", [rect((0, 0), (916, 136)), image("#FFE066")], id="lbOutline", active=False),
        ui("Glow", [rect((0, 0), (960, 170)), image("#FFF2A055")], id="lbFx", active=False),
        ui("Background", [rect((0, 0), (900, 120)), image("#2A3556")], id="lbBack"),
        ui("RankBackground", [rect((-370, 0), (160, 120)), image("#3D4B7A")], id="lbRankBack"),
        ui("Medal", [rect((-370, 0), (100, 100)), image("#FFFFFF")], id="lbMedal", active=False),
        ui("Rank", [rect((-370, 0), (160, 100)), text("#1", 44)], id="lbRank"),
        ui("Flag", [rect((-225, 0), (100, 100)), image("#FFFFFF")], id="lbFlag"),
        ui("Name", [rect((20, 0), (380, 100)), text("", 48)], id="lbName"),
        ui("Score", [rect((320, 0), (220, 100)), text("0", 48, "#FFE066")], id="lbScore")]))
    write("prefabs/meta/Leaderboard.json", ui("Leaderboard", [
        {"type": "Canvas", "sortingOrder": 42, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0}, rect(stretch=True),
        {"type": "LeaderboardLayoutView", "m_SlotParent": "#lbParent:RectTransform", "m_SlotPrefab": "prefabs/meta/LeaderboardSlot.json",
         "m_LeaderboardData": m + "LeaderboardData.json", "m_PseudoPool": m + "PseudoPool.json", "m_FlagPool": m + "FlagPool.json",
         "m_LeaderboardAnimationData": {"playerUpScaleDuration": 0.2, "playerUpScaleFactor": 1.1, "playerDownScaleDuration": 0.4,
                                        "duration": 4, "waitingTime": 2.5}}], [
        ui("Background", [rect(stretch=True), image("#141C33FF", raycast=True)]),
        ui("List", [rect((0, -120), (1000, 1300))], [ui("Rows", [top((0, 0), (1000, 0))], id="lbParent")]),
        ui("TitleBack", [rect((0, -160), (1080, 200), anchor=(0.5, 1)), image("#141C33")]),
        ui("Title", [rect((0, -160), (1000, 120), anchor=(0.5, 1)), text("LEADERBOARD", 96, "#FFD84A")])]))


if __name__ == "__main__":
    leaderboard()
    mystery()
    animations()
    level_key()
    keys_manager()
    templates()
    panel()
