"""Small builders for UI prefab objects in the scene-file form (RectTransform, Image, Text,
controls), shared by the editor's asset script."""


def rect(anchor_min=(0.5, 0.5), anchor_max=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def stretch(inset=0):
    return rect((0, 0), (1, 1), (0, 0), (-2 * inset, -2 * inset))


def image(color="#FFFFFF", sprite=None, raycast=True):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(value, size=36, color="#FFFFFF", align="Centre", raycast=False, wrapping=True):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "horizontalAlignment": align,
            "raycastTarget": raycast, "wrapping": wrapping}


def obj(name, components, children=None, oid=None, active=True):
    o = {"name": name, "layer": "UI", "components": components}
    if oid:
        o["id"] = oid
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def label(name, value, r, size=36, color="#FFFFFF", align="Centre", oid=None):
    return obj(name, [r, text(value, size, color, align)], oid=oid)


def button(name, caption, r, oid, color="#3A4A6A", text_size=36, text_color="#FFFFFF", label_id=None):
    return obj(name, [r, image(color), {"type": "Button"}],
               [obj("Label", [stretch(), text(caption, text_size, text_color)], oid=label_id)], oid=oid)


def input_field(name, r, oid, content="Standard", placeholder="", size=34):
    return obj(name, [r, image("#E8ECF2"), {"type": "InputField", "contentType": content,
                                              "textComponent": "#" + oid + "_text:Text",
                                              "placeholder": "#" + oid + "_ph"}],
               [obj("Text", [stretch(8), text("", size, "#101010", "Left", wrapping=False)], oid=oid + "_text"),
                obj("Placeholder", [stretch(8), text(placeholder, size, "#808080", "Left", wrapping=False)], oid=oid + "_ph")],
               oid=oid)


def slider(name, r, oid, track="#5A6A8A"):
    return obj(name, [r, image(track), {"type": "Slider", "minValue": 0, "maxValue": 1,
                                          "handleRect": "#" + oid + "_handle:RectTransform"}],
               [obj("Handle", [rect((0, 0.5), (0, 0.5), (0, 0), (24, 60)), image("#FFFFFF", raycast=False)], oid=oid + "_handle")],
               oid=oid)


def toggle(name, r, oid):
    return obj(name, [r, image("#E8ECF2"), {"type": "Toggle", "graphic": "#" + oid + "_mark:Image"}],
               [obj("Checkmark", [stretch(10), image("#2E9E4E", raycast=False)], oid=oid + "_mark")], oid=oid)


def dropdown(name, r, oid):
    return obj(name, [r, image("#E8ECF2"), {"type": "Dropdown", "captionText": "#" + oid + "_cap:Text", "itemHeight": 70}],
               [obj("Label", [stretch(8), text("", 32, "#101010", "Left", wrapping=False)], oid=oid + "_cap")], oid=oid)
