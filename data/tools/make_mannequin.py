#!/usr/bin/env python3
"""Writes the demo figures of the host program (docs/figure-format.md).

    data/tools/make_mannequin.py            # rewrites both figure files
    data/tools/make_mannequin.py --check    # fails when a file is out of date

The mannequin is a 175 cm human in a T-pose: standing on y = 0, facing +z, y up,
so its left side is +x. Positions are in centimetres. Only the left side is
described here; the right side is its mirror image across x = 0.

Each bone's orientation turns the axis named by the first letter of its rotation
order (its twist axis) onto the bone's direction by the shortest rotation, so
the twist channel turns the bone about itself. Mirrored bones get mirrored
orientations; their Y and Z limits change sign, X limits stay.

Channel signs follow the host's convention: a positive value turns the bone
right-handed about the positive axis (clockwise as seen looking along it),
e.g. a positive X swings a downward thigh backward and tips an upward spine
forward, so knees bend with positive X and necks nod forward with positive X.
"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "content")
MANNEQUIN_PATH = os.path.join(CONTENT, "Figures", "Mannequin", "mannequin.hxfig")
LEGACY_PATH = os.path.join(CONTENT, "Figures", "Legacy", "legacy.hxfig")

AXES = {"X": (1.0, 0.0, 0.0), "Y": (0.0, 1.0, 0.0), "Z": (0.0, 0.0, 1.0)}


# --- small vector and quaternion helpers (standard Hamilton quaternions) -----

def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit(v):
    n = math.sqrt(dot(v, v))
    return tuple(x / n for x in v)


def shortest_rotation(a, b):
    """Standard unit quaternion (w, x, y, z) turning unit vector a onto b."""
    c = max(-1.0, min(1.0, dot(a, b)))
    axis = cross(a, b)
    s = math.sqrt(dot(axis, axis))
    if s < 1e-9:
        # Parallel: the caller picks the axis sign so that this is the identity.
        return (1.0, 0.0, 0.0, 0.0)
    angle = math.atan2(s, c)
    axis = tuple(x / s for x in axis)
    h = math.sin(angle / 2.0)
    return (math.cos(angle / 2.0), axis[0] * h, axis[1] * h, axis[2] * h)


def orientation(origin, end, order):
    """The host quaternion [x, y, z, w] of a bone: the host's quaternion stands
    for the conjugate of the standard one, so the vector part is negated."""
    twist = AXES[order[0]]
    d = unit(sub(end, origin))
    sign = -1.0 if dot(twist, d) < 0.0 else 1.0
    w, x, y, z = shortest_rotation(tuple(sign * t for t in twist), d)
    q = [-x, -y, -z, w]
    if max(abs(q[0]), abs(q[1]), abs(q[2])) < 1e-7:
        return None
    return [round(c, 6) for c in q]


def mirror_point(p):
    return (-p[0], p[1], p[2])


# --- the mannequin -----------------------------------------------------------

class Bone:
    def __init__(self, name, label, origin, end, order, limits, parent=None, defaults=None, limits_on=True):
        self.name = name
        self.label = label
        self.origin = tuple(float(c) for c in origin)
        self.end = tuple(float(c) for c in end)
        self.order = order
        self.limits = limits  # {"x": (min, max), ...} or None
        self.limits_on = limits_on
        self.defaults = defaults or {}
        self.children = []
        if parent is not None:
            parent.children.append(self)

    def to_json(self):
        out = {
            "name": self.name,
            "label": self.label,
            "origin": [round(c, 3) for c in self.origin],
            "end": [round(c, 3) for c in self.end],
            "rotationOrder": self.order,
        }
        q = orientation(self.origin, self.end, self.order)
        if q is not None:
            out["orientation"] = {"quat": q}
        if self.limits is not None:
            out["limitsOn"] = self.limits_on
            out["limits"] = {axis: list(self.limits[axis]) for axis in ("x", "y", "z")}
        if self.defaults:
            out["defaults"] = dict(self.defaults)
        if self.children:
            out["children"] = [child.to_json() for child in self.children]
        return out


def lim(x, y, z):
    return {"x": x, "y": y, "z": z}


def mirrored_limits(limits):
    # A mirror across x = 0 keeps rotations about X and reverses those about Y
    # and Z.
    def flip(r):
        return (-r[1], -r[0])
    return {"x": limits["x"], "y": flip(limits["y"]), "z": flip(limits["z"])}


# Left side descriptions: (name suffix, label suffix, origin, end, order, limits)
# for one side; side() builds the left bone and its mirror image.

def side(parent_left, parent_right, name, label, origin, end, order, limits):
    left = Bone("l" + name, "Left " + label, origin, end, order, limits, parent_left)
    right = Bone("r" + name, "Right " + label, mirror_point(origin), mirror_point(end), order,
                 mirrored_limits(limits), parent_right)
    return left, right


def finger_chain(hand_l, hand_r, key, label, wrist, knuckle, segments, order_limits):
    """A metacarpal ("carpal") from the wrist to the knuckle, then the finger's
    three joints, each starting where the one before ends."""
    carpal = side(hand_l, hand_r, "Carpal%d" % key[1], "Carpal %d" % key[1], wrist, knuckle, "XYZ",
                  lim((-3, 3), (-5, 5), (-8, 2) if key[1] > 2 else (-2, 2)))
    parents = carpal
    start = knuckle
    for i, (vec, limits) in enumerate(zip(segments, order_limits), start=1):
        end = tuple(s + v for s, v in zip(start, vec))
        parents = side(parents[0], parents[1], "%s%d" % (key[0], i), "%s %d" % (label, i), start, end,
                       "XYZ", limits)
        start = end


def build_mannequin():
    hip = Bone("hip", "Hip", (0, 100, 0), (0, 106, -0.5), "YZX", lim((-180, 180), (-180, 180), (-180, 180)),
               limits_on=False)
    abdomen = Bone("abdomen", "Abdomen", (0, 106, -0.5), (0, 123, -1.5), "YZX",
                   lim((-20, 45), (-30, 30), (-30, 30)), hip)
    chest = Bone("chest", "Chest", (0, 123, -1.5), (0, 146, -3.0), "YZX",
                 lim((-15, 25), (-25, 25), (-20, 20)), abdomen)
    neck = Bone("neck", "Neck", (0, 146, -3.0), (0, 156, -1.5), "YZX", lim((-30, 30), (-40, 40), (-25, 25)), chest)
    head = Bone("head", "Head", (0, 156, -1.5), (0, 175, 0), "YZX", lim((-25, 35), (-45, 45), (-25, 25)), neck)
    jaw = Bone("lowerJaw", "Lower Jaw", (0, 160, 1.5), (0, 155.5, 8.5), "YZX", lim((0, 25), (-5, 5), (-5, 5)), head)
    Bone("tongue", "Tongue", (0, 157.5, 3.5), (0, 157.5, 8.0), "ZYX", lim((-20, 20), (-15, 15), (-10, 10)), jaw)
    side(head, head, "Eye", "Eye", (3.2, 165.5, 7.0), (3.2, 165.5, 9.5), "ZXY", lim((-25, 30), (-35, 35), (0, 0)))
    side(chest, chest, "Pectoral", "Pectoral", (5.5, 137, 3.5), (10.0, 133.5, 9.0), "ZYX",
         lim((-10, 10), (-10, 10), (-5, 5)))

    # Legs. The buttock carries the pelvis from the hip's centre to the hip joint.
    butt = side(hip, hip, "Butt", "Buttock", (3.0, 100, -1.0), (9.0, 93, 0.0), "YZX",
                lim((-10, 10), (-5, 5), (-10, 10)))
    thigh = side(butt[0], butt[1], "Thigh", "Thigh", (9.0, 93, 0.0), (9.5, 50, 0.5), "YZX",
                 lim((-115, 30), (-45, 35), (-25, 45)))
    shin = side(thigh[0], thigh[1], "Shin", "Shin", (9.5, 50, 0.5), (9.5, 8.5, -1.5), "YZX",
                lim((0, 150), (-20, 20), (-5, 5)))
    foot = side(shin[0], shin[1], "Foot", "Foot", (9.5, 8.5, -1.5), (10.5, 2.0, 13.0), "ZYX",
                lim((-20, 45), (-25, 25), (-20, 25)))
    side(foot[0], foot[1], "Toe", "Toe", (10.5, 2.0, 13.0), (11.0, 1.5, 19.5), "ZYX",
         lim((-60, 40), (-10, 10), (-5, 5)))

    # Arms, palms down, thumbs forward.
    collar = side(chest, chest, "Collar", "Collar", (2.0, 144, -1.0), (16.0, 146.5, -3.0), "XYZ",
                  lim((-10, 10), (-25, 15), (-10, 30)))
    shoulder = side(collar[0], collar[1], "Shldr", "Shoulder", (16.0, 146.5, -3.0), (44.0, 146.5, -3.0), "XZY",
                    lim((-60, 80), (-110, 40), (-90, 85)))
    forearm = side(shoulder[0], shoulder[1], "ForeArm", "Forearm", (44.0, 146.5, -3.0), (70.0, 146.5, -3.0),
                   "XZY", lim((-80, 80), (-150, 0), (-5, 5)))
    hand = side(forearm[0], forearm[1], "Hand", "Hand", (70.0, 146.5, -3.0), (80.0, 146.5, -2.2), "XYZ",
                lim((-15, 15), (-20, 35), (-80, 70)))

    wrist = (71.0, 146.5, -3.0)
    mcp_limits = lim((-5, 5), (-20, 20), (-90, 20))
    pip_limits = lim((-3, 3), (-3, 3), (-100, 5))
    dip_limits = lim((-3, 3), (-3, 3), (-80, 5))
    joints = (mcp_limits, pip_limits, dip_limits)
    fingers = [
        # key, label, knuckle, three segment vectors (slightly splayed, relaxed)
        (("Index", 1), "Index", (79.5, 146.5, -0.6), [(3.9, -0.3, 0.35), (2.45, -0.3, 0.2), (1.95, -0.25, 0.1)]),
        (("Mid", 2), "Middle", (80.0, 146.5, -2.2), [(4.4, -0.3, 0.0), (2.75, -0.3, 0.0), (2.05, -0.25, 0.0)]),
        (("Ring", 3), "Ring", (79.5, 146.5, -3.8), [(4.1, -0.3, -0.3), (2.55, -0.3, -0.2), (1.95, -0.25, -0.1)]),
        (("Pinky", 4), "Pinky", (78.5, 146.3, -5.4), [(3.2, -0.3, -0.55), (1.85, -0.25, -0.3), (1.65, -0.2, -0.2)]),
    ]
    for key, label, knuckle, segments in fingers:
        finger_chain(hand[0], hand[1], key, label, wrist, knuckle, segments, joints)

    thumb_limits = (lim((-40, 25), (-40, 20), (-35, 15)), lim((-10, 10), (-10, 60), (-50, 10)),
                    lim((-5, 5), (-10, 80), (-10, 10)))
    start = (71.5, 146.0, -1.0)
    parents = hand
    for i, vec in enumerate([(3.5, -1.0, 3.5), (3.0, -0.5, 2.0), (2.5, -0.3, 1.3)], start=1):
        end = tuple(s + v for s, v in zip(start, vec))
        parents = side(parents[0], parents[1], "Thumb%d" % i, "Thumb %d" % i, start, end, "XYZ",
                       thumb_limits[i - 1])
        start = end

    return hip


def morph(name, label, node=None, minimum=0.0, maximum=1.0, default=0.0, limits_on=True):
    out = {"name": name, "label": label, "min": minimum, "max": maximum, "default": default,
           "limitsOn": limits_on}
    if node:
        out["node"] = node
    return out


def mannequin():
    return {
        "format": "hxfig",
        "version": 1,
        "name": "Mannequin_1",
        "label": "Mannequin",
        "kind": "figure",
        "asset": "/Figures/Mannequin/mannequin.hxfig",
        "morphs": [
            morph("Smile", "Smile"),
            morph("Blink", "Blink"),
            morph("BrowUp", "Brow Up", None, -1.0, 1.0),
            morph("Breathe", "Breathe", "chest"),
            morph("Heavy", "Heavy", None, -1.0, 1.0, limits_on=False),
        ],
        "bones": [build_mannequin().to_json()],
    }


# --- the legacy figure ------------------------------------------------------
# An older kind of figure: its morphs belong to the figure and are driven
# through alias properties on the bones; the morph labels carry the "CTRL" or
# "SCL" prefix and the label of the bone that shows them.

def build_legacy():
    hip = Bone("hip", "hip", (0, 95, 0), (0, 101, 0), "YZX", None)
    abdomen = Bone("abdomen", "abdomen", (0, 101, 0), (0, 117, -1), "YZX", lim((-20, 45), (-30, 30), (-30, 30)), hip)
    chest = Bone("chest", "Chest", (0, 117, -1), (0, 139, -2), "YZX", lim((-15, 25), (-25, 25), (-20, 20)), abdomen)
    neck = Bone("neck", "neck", (0, 139, -2), (0, 148, -1), "YZX", lim((-30, 30), (-40, 40), (-25, 25)), chest)
    Bone("head", "Head", (0, 148, -1), (0, 166, 0), "YZX", lim((-25, 35), (-45, 45), (-25, 25)), neck)
    shoulder = side(chest, chest, "Shldr", "Shldr", (15, 138, -2), (42, 138, -2), "XZY",
                    lim((-60, 80), (-110, 40), (-90, 85)))
    side(shoulder[0], shoulder[1], "ForeArm", "ForeArm", (42, 138, -2), (66, 138, -2), "XZY",
         lim((-80, 80), (-150, 0), (-5, 5)))
    thigh = side(hip, hip, "Thigh", "Thigh", (8.5, 90, 0), (9, 48, 0.5), "YZX", lim((-115, 30), (-45, 35), (-25, 45)))
    side(thigh[0], thigh[1], "Shin", "Shin", (9, 48, 0.5), (9, 8, -1.5), "YZX", lim((0, 150), (-20, 20), (-5, 5)))
    # Labels in the older style: "lThigh", not "Left Thigh".
    for bone in walk(hip):
        if bone.label.startswith("Left "):
            bone.label = "l" + bone.label[5:]
        elif bone.label.startswith("Right "):
            bone.label = "r" + bone.label[6:]
    return hip


def walk(bone):
    yield bone
    for child in bone.children:
        yield from walk(child)


def legacy():
    root = build_legacy()
    aliases = {
        "head": [("Smile", "Smile", "CTRLSmile_Head"), ("Blink", "Blink", "CTRLBlink_Head"),
                 ("NoseWidth", "Nose Width", "SCLNoseWidth")],
        "chest": [("Breathe", "Breathe", "CTRLBreathe_Chest")],
    }
    bones = root.to_json()

    def attach(node):
        for name, label, target in aliases.get(node["name"], []):
            node.setdefault("aliases", []).append({"name": name, "label": label, "target": target})
        for child in node.get("children", []):
            attach(child)

    attach(bones)
    return {
        "format": "hxfig",
        "version": 1,
        "name": "Legacy_1",
        "label": "Legacy",
        "kind": "legacy",
        "asset": "/Figures/Legacy/legacy.hxfig",
        "morphs": [
            morph("CTRLSmile_Head", "CTRLSmile_Head"),
            morph("CTRLBlink_Head", "CTRLBlink_Head"),
            morph("SCLNoseWidth", "SCLNoseWidth", None, -1.0, 1.0),
            morph("CTRLBreathe_Chest", "CTRLBreathe_Chest"),
            # No prefix: the pose pane ignores it.
            morph("Smile", "Smile"),
        ],
        "bones": [bones],
    }


# --- output ------------------------------------------------------------------

def dumps(value, indent=0):
    """JSON with one key per line and short number lists kept on one line."""
    pad = "  " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = ['%s  %s: %s' % (pad, json.dumps(k), dumps(v, indent + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(isinstance(v, (int, float)) and not isinstance(v, bool) for v in value):
            return "[" + ", ".join(number(v) for v in value) + "]"
        items = [pad + "  " + dumps(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    if isinstance(value, float):
        return number(value)
    return json.dumps(value)


def number(v):
    if isinstance(v, float) and v.is_integer():
        return str(int(v))
    return repr(v)


def main(argv):
    check = "--check" in argv
    stale = []
    for path, doc in ((MANNEQUIN_PATH, mannequin()), (LEGACY_PATH, legacy())):
        text = dumps(doc) + "\n"
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(path)
            except OSError:
                stale.append(path)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    if stale:
        sys.stderr.write("out of date: %s\n" % ", ".join(os.path.relpath(p) for p in stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
