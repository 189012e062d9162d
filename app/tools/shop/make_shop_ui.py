#!/usr/bin/env python3
"""Writes the shops' screens as prefabs (assets/prefabs/ui/shop): the skin and trick shop
windows in their three configured variants (old, improved videos, advanced), their tiles, the
flying coin, the video skin window, and wires them into the level HUD (the shop buttons, the
level play manager's window fields and the menu switcher's button lists). The boot scene gets
the hat inventory. Reproducible; run from the repository root."""
import json, os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui_sprites"))
from make_ui_sprites import BUTTON_SPRITE  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
ASSETS = os.path.join(ROOT, "assets")
UI = "prefabs/ui/shop/"

BG = "#1B2433"
PANEL = "#26344A"
GREEN = "#2FB36B"
PURPLE = "#8E5BD9"
BLUE = "#3C8CE0"
GREY = "#5B6678"


def rect(amin, amax, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "anchoredPosition": list(pos),
            "sizeDelta": list(size), "pivot": list(pivot)}


def centred(pos, size):
    return rect((0.5, 0.5), (0.5, 0.5), pos, size)


def stretch():
    return rect((0, 0), (1, 1), (0, 0), (0, 0))


def node(name, comps, children=None, id=None, active=None):
    o = {"name": name}
    if id:
        o["id"] = id
    if active is not None:
        o["active"] = active
    o["components"] = comps
    if children:
        o["children"] = children
    return o


def text(name, value, pos, size, font, color="#FFFFFF", id=None, active=None, r=None):
    return node(name, [r or centred(pos, size),
                       {"type": "Text", "text": value, "fontSize": font, "color": color, "horizontalAlignment": "Centre",
                        "outlineColor": "#101822", "outlineWidth": 0.06, "raycastTarget": False,
                        "resizeTextForBestFit": True, "resizeTextMinSize": max(12, font // 3)}], id=id, active=active)


def image(name, pos, size, color="#FFFFFF", sprite=None, id=None, active=None, r=None, raycast=True, extra=None):
    img = {"type": "Image", "color": color}
    if sprite:
        img["sprite"] = sprite
    if not raycast:
        img["raycastTarget"] = False
    if extra:
        img.update(extra)
    return node(name, [r or centred(pos, size), img], id=id, active=active)


def button(name, label, pos, size, color, id, font=52, children=None, active=None, r=None):
    kids = [text("Label", label, (0, 0), (0, 0), font, r=rect((0, 0), (1, 1), (0, 0), (-24, -16)))] + (children or [])
    return node(name, [r or centred(pos, size), {"type": "Image", "color": color, **BUTTON_SPRITE}, {"type": "Button"}], kids, id=id, active=active)


# ---- tiles ----

def skin_card(advanced):
    kids = [
        image("Silhouette", (0, 30), (180, 180), "#00000080", id="silhouette", raycast=False),
        image("SkinIcon", (0, 30), (180, 180), id="icon", raycast=False),
        text("QuestionMark", "?", (0, 30), (160, 160), 120, "#C8D0DC", id="question"),
        dict(image("Check", (0, -105), (170, 50), GREEN, id="check", raycast=False),
             children=[text("Label", "WORN", (0, 0), (160, 44), 34)]),
        button("UnlockRV", "VIDEO", (0, -105), (170, 56), PURPLE, "unlockRv", font=30, active=False),
    ]
    tile = {"type": "SkinLayoutElement", "selectButton": "#card:Button", "unlockRVSkinButton": "#unlockRv:Button",
            "silouhetteIcon": "#silhouette:Image", "skinIcon": "#icon:Image", "checkIcon": "#check:Image",
            "questionMarkIcon": "#question", "isAdvanced": advanced}
    if advanced:
        kids += [node("Retake", [stretch(), {"type": "SkinRetakeButtonVisuals", "Icons": ["#icon:Image"],
                                             "LockedVisuals": "#locked", "UnLockedVisuals": "#unlocked",
                                             "NextToUnlockVisuals": "#next", "SelectedVisuals": ["#check"]}],
                      [image("Locked", (0, 30), (180, 180), "#0B1018D0", id="locked", raycast=False),
                       node("Unlocked", [stretch()], id="unlocked"),
                       text("Next", "NEXT", (0, 125), (170, 44), 34, "#FFD54F", id="next")], id="retake")]
        tile["RetakeVisuals"] = "#retake:SkinRetakeButtonVisuals"
    return node("SkinCard", [rect((0, 0.5), (0, 0.5), (0, 0), (230, 300)), {"type": "Image", "color": PANEL},
                             {"type": "Button"}, tile], kids, id="card")


def trick_card():
    kids = [
        image("Icon", (0, 30), (180, 180), id="icon", raycast=False),
        text("Secret", "?", (0, 30), (160, 160), 120, "#C8D0DC", id="secret"),
        dict(image("Arrow", (0, -105), (170, 50), GREEN, id="arrow", raycast=False),
             children=[text("Label", "IN USE", (0, 0), (160, 44), 34)]),
    ]
    tile = {"type": "TrickLayoutElement", "selectButton": "#card:Button", "spriteIcon": "#icon:Image",
            "secret": "#secret", "selectArrow": "#arrow", "isAdvanced": False}
    return node("TrickCard", [rect((0, 0.5), (0, 0.5), (0, 0), (230, 300)), {"type": "Image", "color": PANEL},
                              {"type": "Button"}, tile], kids, id="card")


def ui_coin():
    return node("UICoin", [centred((0, 0), (64, 64)), {"type": "Image", "sprite": "pictures/ui/coin.png", "raycastTarget": False}])


# ---- windows ----

def shop_window(kind, variant):
    skin = kind == "skin"
    title = "SKINS" if skin else "TRICKS"
    offers_video = variant != "Old"
    strip = node("Strip", [centred((0, 180), (1000, 330)),
                           {"type": "ScrollRect", "content": "#content:RectTransform", "horizontal": True, "vertical": False,
                            "normalizedPosition": [0, 0]}, {"type": "RectMask2D"}, {"type": "Image", "color": "#00000030"},
                           {"type": "ShopScrollView", "LeftArrow": "#left", "RightArrow": "#right", "scrollView": "#strip:ScrollRect"}],
                 [node("Content", [rect((0, 0), (0, 1), (0, 0), (2600, 0), (0, 0.5))], id="content")], id="strip")
    panel = node("Panel", [stretch(), {"type": "CanvasGroup"}, {"type": "Image", "color": BG}], [
        text("Title", title, (0, 700), (700, 120), 96),
        image("CoinsBackground", (310, 820), (320, 90), "#00000060", raycast=False),
        image("CoinsIcon", (195, 820), (70, 70), sprite="pictures/ui/coin.png", raycast=False),
        text("Coins", "0", (345, 820), (215, 80), 56, id="coins"),
        button("Close", "X", (-430, 820), (130, 110), GREY, "close", font=60),
        text("Hint", "Tap an owned %s to use it" % kind, (0, 450), (900, 70), 44, "#C8D0DC"),
        strip,
        text("LeftArrow", "<", (-515, 180), (50, 120), 90, id="left"),
        text("RightArrow", ">", (515, 180), (50, 120), 90, id="right"),
        node("CoinsTarget", [centred((0, -150), (10, 10))], id="coinsTarget"),
        button("Buy", "", (0, -330), (560, 170), GREEN, "buy", children=[
            text("BuyLabel", "UNLOCK NEXT", (0, 30), (500, 60), 44),
            image("PriceCoin", (-90, -35), (54, 54), sprite="pictures/ui/coin.png", raycast=False),
            text("Price", "0", (30, -35), (260, 64), 56, id="price")]),
        image("Bubble", (250, -260), (56, 56), "#E53935", sprite="pictures/ui/dot.png", id="bubble", raycast=False),
        button("Video", "", (0, -560), (560, 140), PURPLE, "rv", active=offers_video, children=[
            text("VideoLabel", "WATCH VIDEO", (0, 25), (500, 50), 38),
            text("Reward", "+0", (0, -30), (400, 56), 48, "#FFD54F", id="reward")]),
        node("VideoCoinsTarget", [centred((0, -430), (10, 10))], id="rvTarget"),
    ], id="panel", active=False)
    fields = {"type": "SkinShopWindow" if skin else "TrickShopWindow",
              ("skinCard" if skin else "trickCard"): UI + ("SkinCardAdvanced.json" if skin and variant == "Advanced" else
                                                          "SkinCard.json" if skin else "TrickCard.json"),
              ("skinButtonsParent" if skin else "root"): "#content",
              ("closeSkinShop" if skin else "closeTrickShop"): "#close:Button",
              "coinsCounterText": "#coins:Text",
              ("buySkinButton" if skin else "buyTrickButton"): "#buy:Button",
              ("buySkinButtonPriceText" if skin else "buyTrickButtonPriceText"): "#price:Text",
              "uiCoinPrefab": UI + "UICoin.json",
              "coinsTargetPosition": "#coinsTarget",
              ("SkinShopHighlightBubble" if skin else "trickShopHighlightBubble"): ["#bubble"],
              "canvasGroup": "#panel:CanvasGroup",
              "rvButton": "#rv:Button", "rvButtonRewardText": "#reward:Text", "rvButtonCoinsTargetPosition": "#rvTarget",
              "ScrollView": "#strip:ShopScrollView", "tileSpacing": 260}
    return node(("SkinShop" if skin else "TrickShop") + variant, [stretch(), fields], [panel])


def rv_skin_window():
    panel = node("Panel", [stretch(), {"type": "CanvasGroup"}, {"type": "Image", "color": "#101826F0"}], [
        text("Title", "NEW SKIN", (0, 620), (800, 130), 96, "#FFD54F"),
        image("Silhouette", (0, 160), (520, 520), "#00000099", id="silhouette", raycast=False),
        image("Skin", (0, 160), (520, 520), id="skin", raycast=False, extra={"imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0}),
        text("Percentage", "0%", (0, -170), (500, 130), 96, id="percentage"),
        button("Continue", "CONTINUE", (0, -420), (520, 150), BLUE, "continue", active=False),
        button("Unlock", "UNLOCK (VIDEO)", (0, -400), (620, 170), PURPLE, "unlock", active=False),
        button("LoseIt", "NO, THANKS", (0, -600), (420, 110), GREY, "loseIt", font=44, active=False),
        button("UseNow", "USE NOW", (0, -620), (480, 140), GREEN, "useNow", active=False),
    ], id="panel", active=False)
    return node("RVSkinWindow", [stretch(), {"type": "RVSkinWindow", "skinImage": "#skin:Image", "silhouetteImage": "#silhouette:Image",
                                             "percentageText": "#percentage:Text", "canvasGroup": "#panel:CanvasGroup",
                                             "continueButton": "#continue:Button", "unlockButton": "#unlock:Button",
                                             "loseItButton": "#loseIt:Button", "useNowButton": "#useNow:Button",
                                             "percentageIncreaseSound": "sounds/coin.wav",
                                             "reached100PercentageSound": "sounds/unlock.wav"}], [panel], id="rvWindow")


def write(rel, obj):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(json.dumps(obj, indent=1, ensure_ascii=False) + "\n")


def shop_buttons(group, y, ids, active):
    skins_id, tricks_id = ids
    return node(group, [rect((1, 0.5), (1, 0.5), (-110, y), (180, 300))], [
        button("SkinsButton", "SKINS", (0, 75), (180, 130), "#E0703C", skins_id, font=40),
        button("TricksButton", "TRICKS", (0, -75), (180, 130), "#3CA8E0", tricks_id, font=40),
    ], id=group[0].lower() + group[1:], active=active)


def wire_hud():
    path = os.path.join(ASSETS, "prefabs", "hud", "LevelHud.json")
    hud = json.load(open(path))
    kids = [c for c in hud["children"] if not c.get("name", "").startswith(("SkinShop", "TrickShop", "RVSkinWindow", "ShopButtons", "NewShopButtons"))
            and c.get("prefab", "").find("/shop/") < 0]
    opens = {"skin": ["#skinsBtn:Button", "#newSkinsBtn:Button"], "trick": ["#tricksBtn:Button", "#newTricksBtn:Button"]}
    windows = []
    for kind in ("skin", "trick"):
        for variant in ("Old", "ImprovedRVs", "Advanced"):
            name = ("SkinShop" if kind == "skin" else "TrickShop") + variant
            windows.append({"prefab": UI + name + ".json", "id": kind + "Shop" + variant, "name": name,
                            "overrides": {("SkinShopWindow" if kind == "skin" else "TrickShopWindow"):
                                          {("openSkinShopButton" if kind == "skin" else "openTrickShopButton"): opens[kind]}}})
    windows.append({"prefab": UI + "RVSkinWindow.json", "id": "rvSkinWindow", "name": "RVSkinWindow"})
    buttons = [shop_buttons("ShopButtons", 60, ("skinsBtn", "tricksBtn"), False),
               shop_buttons("NewShopButtons", -300, ("newSkinsBtn", "newTricksBtn"), True)]
    # The shop buttons sit where the unlock announcement was; the shops cover the HUD, its
    # settings gear included, and the unlock announcement (of a purchase) must stay above them.
    # On a second run they go back where the first put them (whatever was added to the HUD since).
    at = next(i for i, c in enumerate(kids) if c.get("name") == "NewUnlockPanel")
    panel = kids[at]
    rest = kids[:at] + kids[at + 1:]
    names = [c.get("name") for c in hud["children"]]
    if "ShopButtons" in names:
        before = set(map(id, hud["children"][:names.index("ShopButtons")]))
        at = sum(1 for c in rest if id(c) in before)
    hud["children"] = rest[:at] + buttons + rest[at:] + windows + [panel]
    qx = next(c for c in hud["components"] if c["type"] == "QX_GAME")
    qx.update({"rvSkinWindow": "#rvSkinWindow",
               "skinShopWindowOld": "#skinShopOld:SkinShopWindow", "skinShopWindowImprovedRVs": "#skinShopImprovedRVs:SkinShopWindow",
               "skinShopAdvanced": "#skinShopAdvanced:SkinShopWindow",
               "trickShopWindowOld": "#trickShopOld:TrickShopWindow", "trickShopWindowImprovedRVs": "#trickShopImprovedRVs:TrickShopWindow",
               "trickShopAdvanced": "#trickShopAdvanced:TrickShopWindow"})
    menu = next(c for c in hud["children"] if c.get("prefab") == "prefabs/ui/SettingsMenu.json")
    menu["overrides"] = {"MenuSwitcher": {"Default": ["#shopButtons"], "NewShopButtons": ["#newShopButtons"]}}
    with open(path, "w") as f:
        f.write(json.dumps(hud, indent=1, ensure_ascii=False) + "\n")


def wire_boot():
    path = os.path.join(ASSETS, "scenes", "Boot.json")
    boot = json.load(open(path))
    objs = [o for o in boot["objects"] if o.get("name") != "InventoryManager"]
    items = sorted(os.listdir(os.path.join(ASSETS, "data", "items")))
    order = ["Default.json"] + [i for i in items if i != "Default.json"]
    inv = {"name": "InventoryManager", "components": [{"type": "InventoryManager", "AllItems": ["data/items/" + i for i in order],
                                                      "UnlockOnNextHomeScreen": False, "winHatPercentage": 34}]}
    at = next(i for i, o in enumerate(objs) if o.get("name") == "DataManager") + 1
    boot["objects"] = objs[:at] + [inv] + objs[at:]
    with open(path, "w") as f:
        f.write(json.dumps(boot, indent=1, ensure_ascii=False) + "\n")


def main():
    write(UI + "SkinCard.json", skin_card(False))
    write(UI + "SkinCardAdvanced.json", skin_card(True))
    write(UI + "TrickCard.json", trick_card())
    write(UI + "UICoin.json", ui_coin())
    for kind in ("skin", "trick"):
        for variant in ("Old", "ImprovedRVs", "Advanced"):
            w = shop_window(kind, variant)
            write(UI + w["name"] + ".json", w)
    write(UI + "RVSkinWindow.json", rv_skin_window())
    wire_hud()
    wire_boot()


if __name__ == "__main__":
    main()
