#!/usr/bin/env python3
"""Writes the demo template data of the plug-in.

    data/tools/make_templates.py            # rewrites every file
    data/tools/make_templates.py --check    # fails when a file is out of date

It writes, from the demo figure data/content/Figures/Mannequin/mannequin.hxfig:

- data/Korrin/Templates.qpf: the template suite with the default set, whose
  one template (Default/Body.qpf) serves any biped;
- data/Korrin/bipedDynamics.qpf: the default stiffness file;
- data/content/Figures/Mannequin/Tools/Korrin/Templates.qpf: the mannequin's
  base template set, with the templates Body, Hands and Face in Mannequin/;
- the templates' background pictures (PNG), drawn here from the figure's
  bones: a front view of the body, a view of both hands from above, and a
  view of the face.

The XML is written exactly as the plug-in's writers lay it out (one space of
indent per level, no declaration), so saving a set back into its own folder
gives the same bytes. Points sit on the figure's joints as the pictures show
them; node names are the template names that the plug-in's bone alias table
matches to the figure's bone labels.

Every control moves its part the way the mouse goes where the motion lies in
the picture (a sideways drag moves it sideways on the picture the same way, a
drag up moves it up), in the channel sense of docs/architecture.md ("Rotation
conventions"). Turns toward or away from the viewer and turns of a bone about
itself mirror between the figure's sides: each point on the left has the
controls of its twin on the right, mirrored (see mirrored()).
"""

import json
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.normpath(os.path.join(HERE, ".."))
FIGURE_PATH = os.path.join(DATA, "content", "Figures", "Mannequin", "mannequin.hxfig")
KORRIN = os.path.join(DATA, "Korrin")
MANNEQUIN_SET = os.path.join(DATA, "content", "Figures", "Mannequin", "Tools", "Korrin")


# --- XML in the writers' layout ---------------------------------------------

def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;")


class E:
    """An element: a text element when given a string, else one with children."""

    def __init__(self, tag, *children):
        self.tag = tag
        self.children = children

    def write(self, out, depth):
        pad = " " * depth
        if len(self.children) == 1 and isinstance(self.children[0], str):
            out.append("%s<%s>%s</%s>\n" % (pad, self.tag, escape(self.children[0]), self.tag))
        elif not self.children:
            out.append("%s<%s/>\n" % (pad, self.tag))
        else:
            out.append("%s<%s>\n" % (pad, self.tag))
            for child in self.children:
                child.write(out, depth + 1)
            out.append("%s</%s>\n" % (pad, self.tag))


def document(root):
    out = []
    root.write(out, 0)
    return "".join(out).encode("utf-8")


# --- PNG ----------------------------------------------------------------------

def png(width, height, pixels):
    """pixels: rows of (r, g, b) tuples."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b in row:
            raw += bytes((r, g, b))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


class Canvas:
    """Shapes drawn as a signed distance field, filled with a soft outline."""

    def __init__(self, width, height, top, bottom):
        self.width = width
        self.height = height
        self.top = top
        self.bottom = bottom
        self.field = [[1e9] * width for _ in range(height)]
        self.marks = []

    def capsule(self, a, b, radius):
        ax, ay = a
        bx, by = b
        x0 = max(0, int(min(ax, bx) - radius - 2))
        x1 = min(self.width - 1, int(max(ax, bx) + radius + 2))
        y0 = max(0, int(min(ay, by) - radius - 2))
        y1 = min(self.height - 1, int(max(ay, by) + radius + 2))
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy
        for y in range(y0, y1 + 1):
            row = self.field[y]
            for x in range(x0, x1 + 1):
                px, py = x + 0.5 - ax, y + 0.5 - ay
                t = 0.0 if length2 == 0 else max(0.0, min(1.0, (px * dx + py * dy) / length2))
                ex, ey = px - t * dx, py - t * dy
                d = math.sqrt(ex * ex + ey * ey) - radius
                if d < row[x]:
                    row[x] = d

    def disc(self, centre, radius):
        self.capsule(centre, centre, radius)

    def mark(self, centre, radius, colour):
        """A small filled detail (eyes, mouth) drawn over the shape."""
        self.marks.append((centre, radius, colour))

    def pixels(self, fill, line):
        rows = []
        for y in range(self.height):
            t = y / max(1, self.height - 1)
            back = tuple(int(round(self.top[i] + (self.bottom[i] - self.top[i]) * t)) for i in range(3))
            row = []
            for x in range(self.width):
                d = self.field[y][x]
                if d <= -2.0:
                    colour = fill
                elif d <= 0.0:
                    colour = line
                elif d < 1.0:
                    colour = tuple(int(round(line[i] + (back[i] - line[i]) * d)) for i in range(3))
                else:
                    colour = back
                for (cx, cy), radius, mark in self.marks:
                    if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius * radius:
                        colour = mark
                row.append(colour)
            rows.append(row)
        return rows


# --- the figure -----------------------------------------------------------------

def load_bones():
    with open(FIGURE_PATH, encoding="utf-8") as f:
        figure = json.load(f)
    bones = {}

    def walk(bone):
        bones[bone["name"]] = bone
        for child in bone.get("children", []):
            walk(child)

    for bone in figure["bones"]:
        walk(bone)
    return bones


# Drawing radius (cm) of each bone by its name without the side letter.
RADIUS = {
    "hip": 11, "abdomen": 11, "chest": 13, "neck": 5, "head": 0, "lowerJaw": 0, "tongue": 0, "Eye": 0,
    "Pectoral": 0, "Collar": 4.5, "Shldr": 5, "ForeArm": 4, "Hand": 3.5, "Carpal1": 0, "Carpal2": 0,
    "Carpal3": 0, "Carpal4": 0, "Butt": 0, "Thigh": 7.5, "Shin": 5.5, "Foot": 4.5, "Toe": 3.5,
}
FINGER = 1.0
THUMB = 1.3


def radius_of(name):
    key = name if name in RADIUS else name[1:]
    if key in RADIUS:
        return RADIUS[key]
    return THUMB if "Thumb" in name else FINGER


class View:
    """Maps figure centimetres to picture pixels: u and v pick the axes."""

    def __init__(self, scale, centre, origin, u=0, v=1, flip_v=True):
        self.scale = scale
        self.centre = centre
        self.origin = origin
        self.u = u
        self.v = v
        self.flip_v = flip_v

    def __call__(self, p):
        x = self.origin[0] + (p[self.u] - self.centre[0]) * self.scale
        dv = (p[self.v] - self.centre[1]) * self.scale
        y = self.origin[1] - dv if self.flip_v else self.origin[1] + dv
        return (x, y)

    def point(self, p):
        x, y = self(p)
        return (int(round(x)), int(round(y)))


def mid(a, b, t=0.5):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


# --- template points --------------------------------------------------------------

PREFIX = ("lmb_horiz", "lmb_vert", "rmb_horiz", "rmb_vert")


def position(xy):
    return [E("x", str(xy[0])), E("y", str(xy[1]))]


def controls(mapping):
    """mapping: {control 1-4: (property, positive, size)} in the writer's form."""
    out = []
    for m in range(1, 5):
        if m not in mapping:
            continue
        name, positive, size = mapping[m]
        out.append(E(PREFIX[m - 1] + "_prop", name))
        if not positive:
            out.append(E(PREFIX[m - 1] + "_sign", "neg"))
        if size > 0:
            out.append(E(PREFIX[m - 1] + "_size", str(size)))
    return out


def mirrored(mapping):
    """The controls of a point on the figure's left from those of its twin on
    the right: the same channels, each direction chosen so that the mirrored
    drag gives the mirrored motion. A mirror across the figure's middle turns
    a horizontal drag (controls 1 and 3) the other way and reverses turns
    about Y and Z; turns about X and vertical drags stay as they are."""
    out = {}
    for m, (name, positive, size) in mapping.items():
        flip = (m in (1, 3)) != (name in ("yRot", "zRot"))
        out[m] = (name, positive != flip, size)
    return out


def sided(side, mapping):
    """mapping as the figure's right side has it, for the side given."""
    return mirrored(mapping) if side == "l" else dict(mapping)


def template_point(xy, target, label=""):
    children = position(xy)
    if label:
        children.append(E("label", label))
    children.append(E("tpl_label", target))
    return E("tpl_data", *children)


def node_point(xy, node, mapping, label=""):
    children = position(xy)
    if label:
        children.append(E("label", label))
    children.append(E("node_label", node))
    children += controls(mapping)
    return E("node_data", *children)


def group_point(xy, label, control_labels, members):
    """members: [(node, mapping)]."""
    children = position(xy) + [E("label", label)]
    for m in range(1, 5):
        if control_labels.get(m):
            children.append(E(PREFIX[m - 1] + "_label", control_labels[m]))
    children.append(E("group_members", *[E("node_data", E("node_label", n), *controls(c)) for n, c in members]))
    return E("group_data", *children)


def property_point(xy, label, mapping):
    """mapping: {control: (control label, node label, property, positive, size)}."""
    children = position(xy)
    if label:
        children.append(E("label", label))
    for m in range(1, 5):
        if m not in mapping:
            continue
        control_label, node, prop, positive, size = mapping[m]
        p = PREFIX[m - 1]
        if control_label:
            children.append(E(p + "_label", control_label))
        if node:
            children.append(E(p + "_node", node))
        children.append(E(p + "_prop", prop))
        if not positive:
            children.append(E(p + "_sign", "neg"))
        if size > 0:
            children.append(E(p + "_size", str(size)))
    return E("prop_data", *children)


def template_file(picture, width, height, tpl=(), nodes=(), groups=(), props=()):
    return document(E("template_file",
                      E("version", "3"),
                      E("bg_file", picture),
                      E("width", str(width)),
                      E("height", str(height)),
                      E("template_points", *tpl),
                      E("node_points", *nodes),
                      E("node_group_points", *groups),
                      E("property_points", *props)))


# --- the body ------------------------------------------------------------------------

BODY_SIZE = (680, 700)

# The figure's own bones, by template node name (the alias table's names).
SIDES = {"l": "Left", "r": "Right"}


def body_view():
    return View(3.5, (0.0, 87.5), (BODY_SIZE[0] / 2, BODY_SIZE[1] / 2 + 10))


def draw_body(bones, fill, line, top, bottom):
    view = body_view()
    canvas = Canvas(BODY_SIZE[0], BODY_SIZE[1], top, bottom)
    for name, bone in bones.items():
        r = radius_of(name)
        if r <= 0:
            continue
        canvas.capsule(view(bone["origin"]), view(bone["end"]), r * view.scale)
    head = bones["head"]
    canvas.disc(view(mid(head["origin"], head["end"], 0.55)), 10.5 * view.scale)
    canvas.capsule(view(bones["hip"]["origin"]), view(bones["lThigh"]["origin"]), 10 * view.scale)
    canvas.capsule(view(bones["hip"]["origin"]), view(bones["rThigh"]["origin"]), 10 * view.scale)
    return png(BODY_SIZE[0], BODY_SIZE[1], canvas.pixels(fill, line))


def body_points(bones, with_properties):
    view = body_view()
    at = lambda name, t=0.5: view.point(mid(bones[name]["origin"], bones[name]["end"], t))
    nodes = [
        # A positive Z turn tips an upright bone toward the figure's right,
        # the picture's left: the tilt (control 3) runs against Z. A positive
        # Y turn takes the face and the front of the body above the bone
        # toward the figure's left, the picture's right: the turn (control 1)
        # of the head, the neck, the torso and the whole figure goes with Y.
        node_point(at("head"), "Head", {1: ("yRot", True, 300), 2: ("xRot", False, 300), 3: ("zRot", False, 300)}),
        node_point(at("neck"), "Neck", {1: ("yRot", True, 400), 2: ("xRot", False, 400), 3: ("zRot", False, 400)}),
        node_point(at("chest", 0.6), "Chest", {1: ("yRot", True, 400), 2: ("xRot", False, 400),
                                               3: ("zRot", False, 400)}),
        node_point(at("abdomen"), "Abdomen", {1: ("yRot", True, 400), 2: ("xRot", False, 400),
                                              3: ("zRot", False, 400)}),
        node_point(at("hip", 0.2), "Hip", {1: ("yRot", True, 500), 2: ("xRot", False, 500), 3: ("xTran", True, 800),
                                           4: ("yTran", False, 800)}),
        node_point((view.point(bones["hip"]["origin"])[0], BODY_SIZE[1] - 24), "Figure",
                   {1: ("yRot", True, 600), 3: ("xTran", True, 1000), 4: ("zTran", False, 1000)},
                   label="Whole figure"),
    ]
    for side in "lr":
        # The figure's left is on the right of a front view. The controls are
        # those of the figure's right side, mirrored for its left: parts move
        # with the mouse on the picture, and a drag toward the middle swings
        # an arm forward (the elbow bends only that way).
        nodes += [
            node_point(at(side + "Collar", 0.6), side + "Collar",
                       sided(side, {1: ("yRot", True, 300), 2: ("zRot", True, 300)})),
            node_point(at(side + "Shldr"), side + "Shldr",
                       sided(side, {1: ("yRot", True, 300), 2: ("zRot", True, 250), 3: ("xRot", True, 300)})),
            node_point(at(side + "ForeArm"), side + "ForeArm",
                       sided(side, {1: ("yRot", True, 250), 3: ("xRot", True, 300)})),
            node_point(at(side + "Hand", 0.3), side + "Hand",
                       sided(side, {1: ("yRot", True, 200), 2: ("zRot", True, 200), 3: ("xRot", True, 250)})),
            node_point(at(side + "Thigh"), side + "Thigh",
                       sided(side, {1: ("zRot", True, 300), 2: ("xRot", True, 300), 3: ("yRot", True, 300)})),
            node_point(at(side + "Shin"), side + "Shin", sided(side, {2: ("xRot", False, 300)})),
            # The foot points at the viewer: a positive X turn lowers its toes
            # and its roll (Z) tips its top toward the picture's left.
            node_point(at(side + "Foot", 0.3), side + "Foot",
                       sided(side, {1: ("yRot", True, 250), 2: ("xRot", True, 250), 3: ("zRot", False, 250)})),
        ]
    groups = [
        group_point((view.point(bones["abdomen"]["origin"])[0] + 70, view.point(bones["chest"]["origin"])[1]),
                    "Spine", {1: "Twist", 2: "Bend", 3: "Side-Side"},
                    [("Abdomen", {1: ("yRot", True, 500), 2: ("xRot", False, 500), 3: ("zRot", False, 500)}),
                     ("Chest", {1: ("yRot", True, 500), 2: ("xRot", False, 500), 3: ("zRot", False, 500)})]),
        group_point((view.point(bones["lThigh"]["end"])[0] + 60, view.point(bones["lThigh"]["end"])[1]),
                    "Both legs", {2: "Swing"},
                    [(side + "Thigh", sided(side, {2: ("xRot", True, 300)})) for side in "lr"]),
    ]
    tpl = []
    props = []
    if with_properties:
        lhand = view.point(bones["lHand"]["end"])
        head = view.point(bones["head"]["end"])
        tpl = [template_point((lhand[0] - 10, lhand[1] - 45), "Hands"),
               template_point((head[0] + 60, head[1] + 10), "Face")]
        props = [property_point((view.point(bones["chest"]["origin"])[0] - 70,
                                 view.point(bones["chest"]["origin"])[1]), "Breath",
                                {2: ("Breathe", "Chest", "Breathe", True, 200),
                                 4: ("Weight", "Figure", "Heavy", True, 300)})]
    return tpl, nodes, groups, props


# --- the hands -----------------------------------------------------------------------

HANDS_SIZE = (640, 400)
FINGERS = ("Thumb", "Index", "Mid", "Ring", "Pinky")


def hand_view(side):
    # Seen from above: the figure's left hand on the right. Top of the
    # picture is the figure's back (negative z) so the thumbs point down.
    if side == "l":
        return View(12.0, (77.5, -2.0), (HANDS_SIZE[0] * 0.75, HANDS_SIZE[1] / 2), u=0, v=2, flip_v=False)
    return View(12.0, (-77.5, -2.0), (HANDS_SIZE[0] * 0.25, HANDS_SIZE[1] / 2), u=0, v=2, flip_v=False)


def hand_bones(bones, side):
    return [n for n in bones if n.startswith(side) and (n[1:] == "Hand" or any(f in n for f in FINGERS)
                                                          or "Carpal" in n)]


def draw_hands(bones):
    canvas = Canvas(HANDS_SIZE[0], HANDS_SIZE[1], (236, 240, 246), (214, 222, 232))
    for side in "lr":
        view = hand_view(side)
        hand = bones[side + "Hand"]
        # The palm: a broad capsule from the wrist to the knuckles.
        canvas.capsule(view(hand["origin"]), view(mid(hand["origin"], bones[side + "Mid1"]["origin"], 0.85)),
                       3.6 * view.scale)
        for name in hand_bones(bones, side):
            r = FINGER * 0.9 if name[1:] != "Hand" else 0
            if "Thumb" in name:
                r = THUMB
            if "Carpal" in name or r <= 0:
                continue
            canvas.capsule(view(bones[name]["origin"]), view(bones[name]["end"]), r * view.scale)
    return png(HANDS_SIZE[0], HANDS_SIZE[1], canvas.pixels((204, 170, 150), (120, 92, 80)))


def hand_points(bones):
    nodes = []
    groups = []
    for side in "lr":
        view = hand_view(side)
        sign = side == "l"
        at = lambda name, t=0.5: view.point(mid(bones[name]["origin"], bones[name]["end"], t))
        # Seen from above, a turn about Y swings the hand and the fingers
        # across the picture, up and down as they lie, so the vertical drag
        # does it; bending and curling tip them toward or away from the
        # viewer and take the horizontal drag, toward the wrist to curl.
        # The thumbs point down the picture and keep the other way round.
        # As on the body: the right hand's controls, mirrored for the left.
        nodes.append(node_point(at(side + "Hand", 0.2), side + "Hand",
                                sided(side, {1: ("zRot", True, 200), 2: ("yRot", True, 200), 3: ("xRot", True, 250)})))
        for finger in ("Thumb", "Index"):
            for joint in ("1", "2", "3"):
                name = side + finger + joint
                if finger == "Thumb":
                    mapping = {1: ("yRot", True, 150), 2: ("zRot", True, 150)} if joint == "1" else \
                        {2: ("zRot", True, 150)}
                else:
                    mapping = {1: ("zRot", True, 150), 2: ("yRot", True, 150)} if joint == "1" else \
                        {1: ("zRot", True, 150)}
                nodes.append(node_point(at(name), name, sided(side, mapping)))
        members = []
        for finger in ("Index", "Mid", "Ring", "Pinky"):
            for joint in ("1", "2", "3"):
                mapping = {1: ("zRot", True, 200)}
                if joint == "1":
                    # Spreading opens the outer fingers away from the middle:
                    # a drag toward the thumbs takes the index with it.
                    mapping[2] = ("yRot", finger not in ("Ring", "Pinky"), 250)
                members.append((side + finger + joint, sided(side, mapping)))
        knuckles = view.point(bones[side + "Mid1"]["origin"])
        groups.append(group_point((knuckles[0], knuckles[1] - 70), ("Left" if sign else "Right") + " fingers",
                                  {1: "Curl", 2: "Spread"}, members))
    tpl = [template_point((HANDS_SIZE[0] // 2, 30), "Body", label="Back to the body")]
    return tpl, nodes, groups, []


# --- the face ------------------------------------------------------------------------

FACE_SIZE = (400, 480)


def face_view():
    return View(13.0, (0.0, 162.0), (FACE_SIZE[0] / 2, FACE_SIZE[1] * 0.45))


def draw_face(bones):
    view = face_view()
    canvas = Canvas(FACE_SIZE[0], FACE_SIZE[1], (238, 236, 244), (216, 212, 228))
    canvas.capsule(view((0, 146)), view((0, 152)), 5.5 * view.scale)
    canvas.capsule(view((0, 168)), view((0, 160)), 9.5 * view.scale)
    canvas.capsule(view((0, 160)), view((0, 157.5)), 7.0 * view.scale)
    for side in "lr":
        eye = bones[side + "Eye"]["origin"]
        canvas.mark(view(eye), 1.6 * view.scale, (250, 250, 252))
        canvas.mark(view(eye), 0.7 * view.scale, (60, 70, 90))
        for t in range(-3, 4):
            canvas.mark(view((eye[0] + t * 0.4, eye[1] + 2.6 - abs(t) * 0.08)), 0.25 * view.scale, (90, 70, 60))
    for t in range(-6, 7):
        x = t * 0.5
        canvas.mark(view((x, 158.6 - 0.02 * (36 - t * t))), 0.3 * view.scale, (150, 70, 70))
    return png(FACE_SIZE[0], FACE_SIZE[1], canvas.pixels((222, 196, 178), (128, 100, 88)))


def face_points(bones):
    view = face_view()
    head = view.point((0, 171))
    neck = view.point((0, 149))
    jaw = view.point((0, 156.5))
    # As on the body: the face turns with the mouse.
    nodes = [
        node_point(head, "Head", {1: ("yRot", True, 300), 2: ("xRot", False, 300), 3: ("zRot", False, 300)}),
        node_point(neck, "Neck", {1: ("yRot", True, 400), 2: ("xRot", False, 400)}),
        node_point(jaw, "Lower Jaw", {2: ("xRot", True, 200)}, label="Jaw"),
    ]
    # The eyes look at the viewer: positive Y turns the pupils toward the
    # picture's right, positive X down, so both follow the drag.
    for side in "lr":
        nodes.append(node_point(view.point(bones[side + "Eye"]["origin"]), side + "Eye",
                                sided(side, {1: ("yRot", True, 200), 2: ("xRot", True, 200)})))
    groups = [group_point((FACE_SIZE[0] // 2, view.point(bones["lEye"]["origin"])[1] - 45), "Both eyes",
                          {1: "Look left-right", 2: "Look up-down"},
                          [(side + "Eye", sided(side, {1: ("yRot", True, 200), 2: ("xRot", True, 200)}))
                           for side in "lr"])]
    mouth = view.point((0, 158.5))
    props = [
        property_point((mouth[0] + 70, mouth[1]), "Mouth",
                       {2: ("Smile", "Figure", "Smile", True, 150), 4: ("Heavy", "Figure", "Heavy", True, 300)}),
        property_point((FACE_SIZE[0] - 50, view.point(bones["lEye"]["origin"])[1]), "Brows and lids",
                       {1: ("Blink", "", "Blink", True, 150), 2: ("Brow", "Figure", "BrowUp", False, 150)}),
    ]
    tpl = [template_point((40, 40), "Body", label="Back to the body"),
           template_point((FACE_SIZE[0] - 40, 40), "Hands")]
    return tpl, nodes, groups, props


# --- stiffness -------------------------------------------------------------------------

def stiffness_file():
    entries = [
        ("hip", [], "80"), ("abdomen", [], "60"), ("chest", [], "60"), ("neck", [], "40"), ("head", [], "30"),
        ("jaw", [], "10"), ("eye", [], "5"), ("tongue", [], "5"), ("pectoral", [], "20"),
        ("collar", [], "50"), ("shoulder", ["*sh*ld*r"], "35"), ("forearm", [], "30"), ("carpal", [], "15"),
        ("hand", [], "20"), ("thumb", ["*thumb?"], "10"), ("index", [], "8"), ("mid", [], "8"),
        ("ring", [], "8"), ("pinky", [], "6"), ("buttock", ["*butt"], "60"), ("thigh", [], "60"),
        ("shin", [], "45"), ("foot", [], "30"), ("toe", [], "15"),
    ]
    children = [E("version", "1"), E("def_stiff", "25")]
    for base, patterns, stiffness in entries:
        parts = [E("base_name", base)]
        if patterns:
            parts.append(E("reg_exp", *[E("exprn", p) for p in patterns]))
        parts.append(E("stiffness", stiffness))
        children.append(E("dynamics_data", *parts))
    return document(E("biped_dynamics", *children))


# --- the files ----------------------------------------------------------------------------

def set_element(name, dynamics, geometries, default_label, templates):
    return E("template_set",
             E("name", name),
             E("dynamics_file", dynamics),
             E("geometries", *[E("name", g) for g in geometries]),
             E("default_label", default_label),
             E("templates", *[E("template", E("label", label), E("file", f)) for label, f in templates]))


def files():
    bones = load_bones()
    out = {}
    out[os.path.join(KORRIN, "Templates.qpf")] = document(E(
        "template_suite",
        E("version", "2"),
        E("title", "Korrin Tools templates"),
        E("default_set", "Default"),
        E("default_label", "Body"),
        E("template_sets", set_element("Default", "bipedDynamics.qpf", [], "Body",
                                       [("Body", "Default/Body.qpf")]))))
    out[os.path.join(KORRIN, "bipedDynamics.qpf")] = stiffness_file()

    tpl, nodes, groups, props = body_points(bones, False)
    out[os.path.join(KORRIN, "Default", "Body.qpf")] = template_file("Body.png", *BODY_SIZE, tpl, nodes, groups,
                                                                     props)
    out[os.path.join(KORRIN, "Default", "Body.png")] = draw_body(bones, (176, 184, 196), (96, 104, 120),
                                                                 (244, 244, 244), (222, 222, 226))

    out[os.path.join(MANNEQUIN_SET, "Templates.qpf")] = document(E(
        "template_suite",
        E("version", "2"),
        E("template_sets", set_element("Mannequin", "", ["Mannequin"], "Body",
                                       [("Body", "Mannequin/Body.qpf"), ("Hands", "Mannequin/Hands.qpf"),
                                        ("Face", "Mannequin/Face.qpf")]))))
    folder = os.path.join(MANNEQUIN_SET, "Mannequin")
    tpl, nodes, groups, props = body_points(bones, True)
    out[os.path.join(folder, "Body.qpf")] = template_file("Body.png", *BODY_SIZE, tpl, nodes, groups, props)
    out[os.path.join(folder, "Body.png")] = draw_body(bones, (150, 166, 188), (70, 84, 108),
                                                      (236, 241, 248), (206, 216, 230))
    tpl, nodes, groups, props = hand_points(bones)
    out[os.path.join(folder, "Hands.qpf")] = template_file("Hands.png", *HANDS_SIZE, tpl, nodes, groups, props)
    out[os.path.join(folder, "Hands.png")] = draw_hands(bones)
    tpl, nodes, groups, props = face_points(bones)
    out[os.path.join(folder, "Face.qpf")] = template_file("Face.png", *FACE_SIZE, tpl, nodes, groups, props)
    out[os.path.join(folder, "Face.png")] = draw_face(bones)
    return out


def main(argv):
    check = "--check" in argv
    stale = []
    for path, content in sorted(files().items()):
        if check:
            try:
                with open(path, "rb") as f:
                    if f.read() != content:
                        stale.append(path)
            except OSError:
                stale.append(path)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content)
    if stale:
        sys.stderr.write("out of date: %s\n" % ", ".join(os.path.relpath(p) for p in stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
