"""The pieces every interface template generator writes the same way: vectors, rect transforms and
the object tree."""


def v2(x, y):
    return {"x": x, "y": y}


def rect(amin=(0, 0), amax=(1, 1), pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"$type": "Engine.UI.RectTransform", "_anchorMin": v2(*amin), "_anchorMax": v2(*amax),
            "_pivot": v2(*pivot), "_anchoredPosition": v2(*pos), "_sizeDelta": v2(*size)}


def node(name, components, children=None, active=True):
    n = {"name": name, "components": components}
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    return n
