#!/usr/bin/env python3
"""Writes the developer editor's assets (run from the repository root): the hue wheel picture
(hue h at 360*h degrees counter-clockwise from the rightward axis, transparent outside the
ring), the swatch template and the colour picker panel."""
import json, math, os, struct, sys, zlib

sys.path.insert(0, os.path.dirname(__file__))
from ui import rect, stretch, image, text, obj, label, button, input_field, slider, toggle, dropdown  # noqa: E402

ASSETS = "assets"
WHEEL = "pictures/editor/hue_wheel.png"
HUE_BAR = "pictures/editor/hue_bar.png"
BUBBLE = "pictures/editor/bubble.png"


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def hsv(h, s, v):
    i = int(h * 6) % 6
    f = h * 6 - int(h * 6)
    p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
    return [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]


def wheel(size=256, inner=0.62):
    rows = []
    c = size / 2
    for top in range(size):
        y = size - 1 - top  # rows are written top first; y grows upward
        row = []
        for x in range(size):
            dx, dy = x + 0.5 - c, y + 0.5 - c
            r = math.hypot(dx, dy) / c
            if inner <= r <= 1:
                h = (math.atan2(dy, dx) / (2 * math.pi)) % 1.0
                rgb = hsv(h, 1, 1)
                row += [round(ch * 255) for ch in rgb] + [255]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    write_png(os.path.join(ASSETS, WHEEL), size, size, rows)


def hue_bar(width=256, height=8):
    row = []
    for x in range(width):
        row += [round(ch * 255) for ch in hsv((x + 0.5) / width, 1, 1)] + [255]
    write_png(os.path.join(ASSETS, HUE_BAR), width, height, [row] * height)


def bubble_disc(size=128):
    # A white disc with a soft edge, tinted by the bubble's gradient colour.
    rows, c = [], size / 2
    for y in range(size):
        row = []
        for x in range(size):
            edge = c - math.hypot(x + 0.5 - c, y + 0.5 - c)
            row += [255, 255, 255, max(0, min(255, round((edge + 0.5) * 255)))]
        rows.append(row)
    write_png(os.path.join(ASSETS, BUBBLE), size, size, rows)


def swatch():
    return obj("Swatch", [rect(size=(90, 90)), image("#FFFFFF"),
                          {"type": "Swatch", "image": "#swatch:Image", "deletedImage": "#del"}],
               [obj("Delete", [rect(size=(50, 50)), image("#D02020", raycast=False)],
                    [obj("X", [stretch(), text("x", 40)])], oid="del", active=False)], oid="swatch")


def slider_row(kind, y, p):
    oid = p + kind
    comps = [rect((0.5, 1), (0.5, 1), (0, y), (900, 80))]
    track = slider("Slider", rect((0, 0.5), (0, 0.5), (90 + 280, 0), (560, 50)), oid + "_s")
    track["components"].append({"type": "GradientImage", "leftColor": "#000000", "rightColor": "#FFFFFF"})
    children = [label("Name", kind, rect((0, 0.5), (0, 0.5), (40, 0), (60, 70)), 40),
                track,
                input_field("Number", rect((1, 0.5), (1, 0.5), (-70, 0), (130, 70)), oid + "_n", "IntegerNumber")]
    row = obj(kind + "Slider", comps + [{"type": "ColorSlider", "colorPicker": "#" + p + "picker:ColorPicker",
                                          "slider": "#" + oid + "_s:Slider", "inputField": "#" + oid + "_n:InputField",
                                          "sliderType": kind}], children)
    if kind != "H":
        row["components"][-1]["image"] = "#" + oid + "_s:GradientImage"
    else:  # the hue track shows every hue
        track["components"] = [c for c in track["components"] if c["type"] != "GradientImage"]
        track["components"][1] = image("#FFFFFF", HUE_BAR)
    return row


def picker(p="", active=True, canvas="#canvas:Canvas"):
    """The colour picker panel; p prefixes its ids so that it can sit inside another prefab."""
    cp = "#" + p + "picker:ColorPicker"
    wheel_obj = obj("Wheel", [rect((0.5, 1), (0.5, 1), (-150, -300), (440, 440)), image("#FFFFFF", WHEEL),
                              {"type": "Wheel", "colorPicker": cp, "rectTransform": "#" + p + "wheel:RectTransform",
                               "image": "#" + p + "wheel:Image", "handler": "#" + p + "handle", "rotator": "#" + p + "rot"}],
                    [obj("Rotator", [rect(size=(0, 0)), ], [
                        obj("Handle", [rect(pos=(188, 0), size=(44, 44)), image("#FFFFFF", raycast=False)],
                            [obj("Inner", [stretch(6), image("#202020", raycast=False)])], oid=p + "handle")], oid=p + "rot")],
                    oid=p + "wheel")
    children = [
        obj("Backdrop", [stretch(), image("#1E2433F0")]),
        label("Title", "Colour", rect((0.5, 1), (0.5, 1), (0, -50), (600, 70)), 48),
        wheel_obj,
        obj("Current", [rect((0.5, 1), (0.5, 1), (300, -200), (180, 180)), image("#FF0000"),
                        {"type": "ColorDisplayer", "colorPicker": cp, "image": "#" + p + "cur:Image"}], oid=p + "cur"),
        obj("Last", [rect((0.5, 1), (0.5, 1), (300, -400), (180, 180)), image("#FF0000"), {"type": "Button"},
                     {"type": "LastColor", "colorPicker": cp, "image": "#" + p + "last:Image", "button": "#" + p + "last:Button"}],
            [label("Caption", "last", rect((0.5, 0), (0.5, 0), (0, -20), (180, 40)), 28)], oid=p + "last"),
        slider_row("H", -600, p), slider_row("S", -700, p), slider_row("V", -800, p), slider_row("A", -900, p),
        obj("Hex", [rect((0.5, 1), (0.5, 1), (-120, -1000), (380, 80)), {"type": "HexDisplayer", "colorPicker": cp,
                                                                        "inputField": "#" + p + "hex:InputField"}],
            [input_field("Box", stretch(), p + "hex")]),
        button("Add", "+", rect((0.5, 1), (0.5, 1), (200, -1000), (120, 80)), p + "add", "#2E7E4E", 48),
        obj("Swatches", [rect((0.5, 1), (0.5, 1), (0, -1180), (900, 200)),
                         {"type": "GridLayoutGroup", "cellSize": [90, 90], "spacing": [10, 10], "columns": 9}], oid=p + "swatches"),
        button("Done", "OK", rect((0.5, 0), (0.5, 0), (150, 70), (260, 100)), p + "done", "#2E7E4E", 44),
        button("Close", "Close", rect((0.5, 0), (0.5, 0), (-150, 70), (260, 100)), p + "close", "#7E2E2E", 44),
    ]
    children[-1]["components"].append({"type": "Quit", "toSetUnactive": "#" + p + "picker", "button": "#" + p + "close:Button"})
    return obj("ColorPicker", [rect(size=(1000, 1400)),
                               {"type": "ColorPicker", "confirmButton": "#" + p + "done", "graphicRaycaster": canvas},
                               {"type": "SwatchLibrary", "colorPicker": cp, "content": "#" + p + "swatches",
                                "swatchPrefab": "prefabs/editor/Swatch.json", "addButton": "#" + p + "add:Button"}],
               children, oid=p + "picker", active=active)


ROW_W = 1000


def member_row():
    """One field row: name on the left, the widgets for every type (all but one hidden), the
    reset button with the original value on the right."""
    mid = rect((0, 0.5), (0, 0.5), (650, 0), (280, 76))
    vec_boxes = [obj("V%d" % i, [rect((0, 0.5), (0, 0.5), (i * 70 + 34, 0), (66, 70)), {"type": "Vector", "inputField": "#vb%d:InputField" % i}],
                     [input_field("Box", stretch(), "vb%d" % i, "DecimalNumber", size=26)], oid="v%d" % i) for i in range(4)]
    widgets = [
        input_field("Input", mid, "in"),
        slider("Slider", rect((0, 0.5), (0, 0.5), (420, 0), (160, 40)), "sl"),
        toggle("Toggle", rect((0, 0.5), (0, 0.5), (545, 0), (70, 70)), "tg"),
        dropdown("Dropdown", mid, "dd"),
        obj("Vectors", [rect((0, 0.5), (0, 0.5), (650, 0), (280, 76)),
                        {"type": "VectorManager", "vectors": ["#v%d:Vector" % i for i in range(4)]}], vec_boxes, oid="vm"),
        obj("ColorButton", [rect((0, 0.5), (0, 0.5), (650, 0), (280, 70)), image("#FFFFFF"), {"type": "Button"},
                            {"type": "ColorButton", "image": "#cb:Image", "button": "#cb:Button"}], oid="cb"),
    ]
    return obj("ElementMember", [rect(size=(ROW_W, 90)), image("#292929"),
                                 {"type": "Background", "background": "#row:Image"},
                                 {"type": "ElementMember", "label": "#name:Text", "inputField": "#in:InputField",
                                  "toggle": "#tg:Toggle", "dropdown": "#dd:Dropdown", "slider": "#sl:Slider",
                                  "resetButton": "#reset:Button", "resetText": "#resetText:Text",
                                  "vectorManager": "#vm:VectorManager", "colorButton": "#cb:ColorButton"}],
               [label("Name", "", rect((0, 0.5), (0, 0.5), (175, 0), (320, 80)), 30, align="Left", oid="name")] + widgets +
               [button("Reset", "", rect((1, 0.5), (1, 0.5), (-110, 0), (200, 70)), "reset", "#444C5C", 26, label_id="resetText")],
               oid="row")


def title_row():
    return obj("ElementTitle", [rect(size=(ROW_W, 90)), image("#3A4A6A"), {"type": "Button"},
                                {"type": "ElementTitle", "text": "#t:Text", "buttonImage": "#mark:Text", "button": "#title:Button"}],
               [label("Mark", "", rect((0, 0.5), (0, 0.5), (40, 0), (60, 80)), 40, oid="mark"),
                label("Text", "", rect((0, 0.5), (0, 0.5), (500, 0), (860, 80)), 40, align="Left", oid="t")], oid="title")


def subtitle_row():
    return obj("ElementSubtitle", [rect(size=(ROW_W, 60)), image("#20283A"), {"type": "ElementText", "text": "#st:Text"}],
               [label("Text", "", rect((0, 0.5), (0, 0.5), (500, 0), (900, 56)), 28, "#B0C4FF", "Left", oid="st")], oid="sub")


def space_row(h=30):
    return obj("Space", [rect(size=(ROW_W, h))])


MAIN = "Tarvex.Analysis.MainMenu"


def custom_button():
    return obj("CustomButton", [rect(size=(ROW_W, 100)), image("#808080"), {"type": "Button"},
                                {"type": "CustomButtonUI", "buttonText": "#cbt:Text", "buttonBackground": "#cbtn:Image", "button": "#cbtn:Button"}],
               [obj("Label", [stretch(), text("", 38, "#000000")], oid="cbt")], oid="cbtn")


def custom_toggle():
    return obj("CustomToggle", [rect(size=(ROW_W, 100)), image("#292929"),
                                {"type": "CustomToggle", "text": "#ctt:Text", "activatedToggle": "#ctg:Toggle"}],
               [label("Name", "", rect((0, 0.5), (0, 0.5), (400, 0), (760, 90)), 36, align="Left", oid="ctt"),
                toggle("Toggle", rect((1, 0.5), (1, 0.5), (-80, 0), (80, 80)), "ctg")])


def custom_unlockable():
    return obj("CustomUnlockable", [rect(size=(ROW_W, 120)), image("#292929"),
                                    {"type": "CustomUnlockableUI", "text": "#cut:Text", "image": "#cui:Image",
                                     "unlockedToggle": "#cul:Toggle", "equipedToggle": "#cue:Toggle"}],
               [obj("Picture", [rect((0, 0.5), (0, 0.5), (70, 0), (100, 100)), image("#FFFFFF", raycast=False)], oid="cui"),
                label("Name", "", rect((0, 0.5), (0, 0.5), (400, 0), (560, 100)), 36, align="Left", oid="cut"),
                label("UnlockedCaption", "unlocked", rect((1, 0.5), (1, 0.5), (-330, 30), (160, 40)), 24),
                toggle("Unlocked", rect((1, 0.5), (1, 0.5), (-330, -20), (70, 70)), "cul"),
                label("EquipedCaption", "equipped", rect((1, 0.5), (1, 0.5), (-130, 30), (160, 40)), 24),
                toggle("Equiped", rect((1, 0.5), (1, 0.5), (-130, -20), (70, 70)), "cue")])


def choice_button():
    return obj("ElementButtonSelection", [rect(size=(ROW_W, 100)), image("#1E2433"), {"type": "Button"},
                                          {"type": "ElementButtonSelection", "buttonText": "#ebt:Text", "buttonOutline": "#ebo:Image",
                                           "innerCircle": "#ebi:Image", "button": "#ebs:Button"}],
               [obj("Outline", [rect((0, 0.5), (0, 0.5), (60, 0), (60, 60)), image("#FFFFFF", raycast=False)],
                    [obj("Hole", [stretch(6), image("#1E2433", raycast=False)]),
                     obj("Inner", [stretch(14), image("#FFFFFF", raycast=False)], oid="ebi")], oid="ebo"),
                label("Name", "", rect((0, 0.5), (0, 0.5), (520, 0), (820, 90)), 38, align="Left", oid="ebt")], oid="ebs")


def page(name, oid, comps, children):
    # Between the tabs above and the close button below, which it must not cover.
    return obj(name, [rect((0, 0), (1, 1), (0, -50), (-40, -380))] + comps, children, oid=oid, active=False)


def list_view(oid, extra=None, top=0):
    """A vertical scroll view whose content (id oid) stacks rows."""
    content = obj("Content", [rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), {"type": "VerticalLayoutGroup", "spacing": 6}] + (extra or []),
                  oid=oid)
    return obj("List", [rect((0, 0), (1, 1), (0, -top / 2), (0, -top)), image("#00000000"),
                        {"type": "ScrollRect", "content": "#" + oid + ":RectTransform", "horizontal": False}, {"type": "RectMask2D"}],
               [content])


def small_button(name, caption, x, y, oid, w=240, color="#3A4A6A"):
    return button(name, caption, rect((0.5, 1), (0.5, 1), (x, y), (w, 90)), oid, color, 32)


def tab(name, caption, i, oid, linked):
    col, row = i % 4, i // 4
    b = button(name, caption, rect((0, 1), (0, 1), (20 + 130 + col * 262, -60 - row * 100), (250, 90)), oid, "#2A3550", 32)
    b["components"].append({"type": "MenuButton", "parentMenu": "#main:" + MAIN, "linkedMenu": linked, "selectedMark": "#" + oid + "_sel",
                            "button": "#" + oid + ":Button"})
    b["children"].append(obj("Selected", [rect((0, 0), (1, 0), (0, 4), (0, 8)), image("#FFD84A", raycast=False)], oid=oid + "_sel", active=False))
    return b


def notice(name, caption, oid):
    return obj(name, [rect((0.5, 0), (0.5, 0), (0, 420), (900, 120)), image("#000000E0"), {"type": "Button"},
                      {"type": "InformationMessage", "button": "#" + oid + ":Button"}],
               [obj("Text", [stretch(), text(caption, 40, "#FFFFFF")])], oid=oid, active=False)


def editor_prefab():
    members = page("MembersPage", "members", [
        {"type": "MembersEditor", "page": "members", "ownButton": "#t_members:MenuButton", "content": "#mcontent",
         "elementVariable": "prefabs/editor/ElementMember.json", "title": "prefabs/editor/ElementTitle.json",
         "subtitle": "prefabs/editor/ElementSubtitle.json", "space": "prefabs/editor/Space.json",
         "miniSpace": "prefabs/editor/MiniSpace.json", "colorPicker": "#p_picker:ColorPicker", "notification": "#modmark"}],
        [list_view("mcontent"),
         obj("Modified", [rect((1, 1), (1, 1), (-120, 40), (220, 50)), image("#E07020", raycast=False)],
             [obj("Text", [stretch(), text("modified", 30)])], oid="modmark", active=False)])
    events = page("EventsPage", "events", [
        {"type": "EventsMenu", "page": "events", "ownButton": "#t_events:MenuButton", "customButtonsArea": "#evarea:CustomButtonsArea"},
        {"type": "CustomButtonsArea", "content": "#evcontent", "customPrefab": "prefabs/editor/CustomButton.json"}],
        [list_view("evcontent")], )
    events["id"] = "evarea"
    levels = page("LevelsPage", "levels", [
        {"type": "LevelsMenu", "page": "levels", "ownButton": "#t_levels:MenuButton", "inputField": "#lvbox:InputField",
         "customButtonsArea": "#levels:CustomButtonsArea", "resetAllButton": "#lvra:Button", "unlockAllButton": "#lvua:Button",
         "resetGameButton": "#lvrg:Button", "previousButton": "#lvprev:Button", "nextButton": "#lvnext:Button",
         "reloadButton": "#lvreload:Button"},
        {"type": "CustomButtonsArea", "content": "#lvcontent", "customPrefab": "prefabs/editor/CustomButton.json"}],
        [label("Caption", "Level", rect((0.5, 1), (0.5, 1), (-300, -60), (300, 90)), 40),
         input_field("Level", rect((0.5, 1), (0.5, 1), (0, -60), (260, 90)), "lvbox", "IntegerNumber"),
         small_button("Previous", "<", -360, -180, "lvprev", 200), small_button("Next", ">", -120, -180, "lvnext", 200),
         small_button("Reload", "Reload", 140, -180, "lvreload", 260), small_button("ResetGame", "Reset game", 400, -180, "lvrg", 220),
         small_button("ResetAll", "Reset all", -200, -300, "lvra", 360), small_button("UnlockAll", "Unlock all", 200, -300, "lvua", 360),
         obj("Buttons", [rect((0, 0), (1, 1), (0, -200), (0, -400))], [list_view("lvcontent")])])
    currencies = page("CurrenciesPage", "currencies", [
        {"type": "CurrenciesMenu", "page": "currencies", "ownButton": "#t_cur:MenuButton", "inputField": "#cubox:InputField",
         "customCurrenciesArea": "#currencies:CustomButtonsArea", "dropdown": "#cudd:Dropdown"},
        {"type": "CustomButtonsArea", "content": "#cucontent", "customPrefab": "prefabs/editor/CustomButton.json"}],
        [dropdown("Currency", rect((0.5, 1), (0.5, 1), (-220, -60), (420, 90)), "cudd"),
         input_field("Amount", rect((0.5, 1), (0.5, 1), (240, -60), (400, 90)), "cubox", "IntegerNumber"),
         obj("Buttons", [rect((0, 0), (1, 1), (0, -80), (0, -160))], [list_view("cucontent")])])
    ui_page = page("UIPage", "uipage", [
        {"type": "UIMenu", "page": "ui", "ownButton": "#t_ui:MenuButton", "customToggleArea": "#uipage:CustomToggleArea"},
        {"type": "CustomToggleArea", "content": "#uicontent", "customPrefab": "prefabs/editor/CustomToggle.json"}],
        [list_view("uicontent")])
    items = page("UnlockablesPage", "items", [
        {"type": "UnlockableMenu", "page": "unlockables", "ownButton": "#t_items:MenuButton",
         "customUnlockableArea": "#items:CustomUnlockableArea"},
        {"type": "CustomUnlockableArea", "content": "#itcontent", "customPrefab": "prefabs/editor/CustomUnlockable.json",
         "dropdown": "#itdd:Dropdown"}],
        [dropdown("Category", rect((0.5, 1), (0.5, 1), (0, -60), (600, 90)), "itdd"),
         obj("Rows", [rect((0, 0), (1, 1), (0, -80), (0, -160))], [list_view("itcontent")])])
    publisher = page("PublisherPage", "publisher", [
        {"type": "HalyardMenu", "page": "publisher", "ownButton": "#t_ab:MenuButton", "content": "#abcontent",
         "elementButtonSelection": "prefabs/editor/ElementButtonSelection.json", "miniSpace": "prefabs/editor/MiniSpace.json"}],
        [list_view("abcontent")])
    chat = page("ChatPage", "chat", [
        {"type": "MessagePanel", "page": "chat", "ownButton": "#t_chat:MenuButton", "slackCode": "#chcode:InputField",
         "freeMessage": "#chfree:InputField", "validCode": "#chvalid", "receiverPanel": "#chrecv", "sendButton": "#chsend",
         "loadingImage": "#chload", "receiverName": "#chname:Text", "sent": "#n_sent", "alreadySent": "#n_already",
         "noModifications": "#n_nomod", "networkIssue": "#n_net", "wrongCode": "#n_code"}],
        [label("CodeCaption", "Channel code", rect((0.5, 1), (0.5, 1), (0, -50), (900, 60)), 34, align="Left"),
         input_field("Code", rect((0.5, 1), (0.5, 1), (-60, -130), (780, 90)), "chcode", placeholder="C0123456789"),
         obj("Valid", [rect((0.5, 1), (0.5, 1), (400, -130), (80, 80)), image("#2E9E4E", raycast=False)], oid="chvalid", active=False),
         obj("Receiver", [rect((0.5, 1), (0.5, 1), (0, -230), (900, 70))],
             [label("Name", "", stretch(), 34, "#B0FFB0", "Left", oid="chname")], oid="chrecv", active=False),
         label("FreeCaption", "Message", rect((0.5, 1), (0.5, 1), (0, -320), (900, 60)), 34, align="Left"),
         input_field("Free", rect((0.5, 1), (0.5, 1), (0, -400), (900, 90)), "chfree", placeholder="optional"),
         button("Send", "Send", rect((0.5, 1), (0.5, 1), (0, -540), (400, 110)), "chsend", "#2E7E4E", 44),
         obj("Loading", [rect((0.5, 1), (0.5, 1), (300, -540), (80, 80)), image("#FFD84A", raycast=False), {"type": "Loading"}],
             oid="chload", active=False),
         notice("Sent", "Sent to the channel", "n_sent"), notice("AlreadySent", "Already sent", "n_already"),
         notice("NoModifications", "No modifications", "n_nomod"), notice("NetworkIssue", "Network issue", "n_net"),
         notice("WrongCode", "Wrong channel code", "n_code")])
    chat["children"][6]["active"] = False  # the send control waits for a confirmed channel
    tabs = [tab("MembersTab", "Members", 0, "t_members", "#members:MembersEditor"),
            tab("EventsTab", "Events", 1, "t_events", "#evarea:EventsMenu"),
            tab("LevelsTab", "Levels", 2, "t_levels", "#levels:LevelsMenu"),
            tab("CurrenciesTab", "Coins", 3, "t_cur", "#currencies:CurrenciesMenu"),
            tab("UITab", "UI", 4, "t_ui", "#uipage:UIMenu"),
            tab("UnlockablesTab", "Items", 5, "t_items", "#items:UnlockableMenu"),
            tab("PublisherTab", "A/B", 6, "t_ab", "#publisher:HalyardMenu"),
            tab("ChatTab", "Chat", 7, "t_chat", "#chat:MessagePanel")]
    main = obj("MainMenu", [stretch(), image("#12161FF2"),
                            {"type": MAIN, "page": "main", "defaultSubMenu": "#members:MembersEditor",
                             "membersEditor": "#members:MembersEditor", "eventsMenu": "#evarea:EventsMenu",
                             "membersEditorButton": "#t_members:Button", "eventsButton": "#t_events:Button", "vsButton": "#t_ab:Button"}],
               tabs + [button("Close", "Close", rect((1, 0), (1, 0), (-150, 70), (260, 100)), "close", "#7E2E2E", 40),
                       members, events, levels, currencies, ui_page, items, publisher, chat],
               oid="main", active=False)
    hide = obj("HidePanel", [stretch(), image("#00000000", raycast=False), {"type": "HidePanel", "background": "#hide:Image",
                                                                          "logo": "#hlogo:RectTransform"}],
               [obj("HideArea", [rect((0, 0), (1, 0), (0, 160), (0, 320))], oid="harea"),
                obj("Logo", [rect((0.5, 0), (0.5, 0), (0, -256), (160, 160), (0.5, 0)), image("#D02020", raycast=False)],
                    [obj("X", [stretch(), text("x", 90)])], oid="hlogo")], oid="hide")
    bubble = obj("Bubble", [rect(pos=(-470, -250), size=(140, 140)), image("#FFFFFF", BUBBLE),
                            {"type": "BubbleButton", "parentRT": "#ige:RectTransform", "myRect": "#bubble:RectTransform",
                             "hidePanel": "#hide:HidePanel", "hideArea": "#harea:RectTransform", "backgroundImage": "#bubble:Image"}],
                 [obj("Label", [stretch(), text("IGE", 40, "#10141C")])], oid="bubble")
    return obj("InGameEditor", [{"type": "Canvas", "sortingOrder": 29999, "referenceResolution": [1080, 1920]}, stretch(),
                                {"type": "InGameEditor", "data": "data/editor/IGEData.json", "mainMenu": "#main:" + MAIN,
                                 "bubbleButton": "#bubble:BubbleButton", "hidePanel": "#hide:HidePanel", "canvas": "#ige:Canvas",
                                 "closeButton": "#close:Button"}],
               [hide, main, picker("p_", active=False, canvas="#ige:Canvas"), bubble], oid="ige")


def picker_canvas():
    """The picker alone on a canvas of its own (tests, screenshots)."""
    return obj("ColorPickerCanvas", [{"type": "Canvas", "sortingOrder": 100, "referenceResolution": [1080, 1920]}, stretch()],
               [picker()], oid="canvas")


def write(rel, data):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    wheel()
    hue_bar()
    bubble_disc()
    write("prefabs/editor/Swatch.json", swatch())
    write("prefabs/editor/ColorPickerPanel.json", picker_canvas())
    write("prefabs/editor/ElementMember.json", member_row())
    write("prefabs/editor/ElementTitle.json", title_row())
    write("prefabs/editor/ElementSubtitle.json", subtitle_row())
    write("prefabs/editor/Space.json", space_row())
    write("prefabs/editor/MiniSpace.json", space_row(10))
    write("prefabs/editor/CustomButton.json", custom_button())
    write("prefabs/editor/CustomToggle.json", custom_toggle())
    write("prefabs/editor/CustomUnlockable.json", custom_unlockable())
    write("prefabs/editor/ElementButtonSelection.json", choice_button())
    write("prefabs/editor/InGameEditor.json", editor_prefab())
    write("data/editor/IGEData.json", {"forceUnActivation": False,
                                       "gradient": ["#FF5A5AFF", "#FFD84AFF", "#5AE07AFF", "#5AB4FFFF", "#C06AFFFF"],
                                       "slackCode": ""})
