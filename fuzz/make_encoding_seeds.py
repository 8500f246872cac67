#!/usr/bin/env python3
"""Writes the XML fuzz targets' seeds that declare an encoding.

A reader that looked for markup in the raw bytes would see end tags inside
ISO-2022-JP runs and miss start tags written in UTF-7; these seeds give the
fuzzer files whose text only makes sense decoded: ordinary files in
ISO-2022-JP, Shift_JIS and UTF-16 (with and without a byte-order mark),
nesting hidden from a byte scan, and an encoding that has no codec.

    fuzz/make_encoding_seeds.py      (re)writes fuzz/corpus/<target>/enc-*
"""

import pathlib

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"

# Every seed stays below the -max_len that scripts/fuzz.sh gives these targets.
MAX_LEN = 262144

# Japanese words; the second one's Shift_JIS trail bytes include a backslash.
NIHONGO = "\u65e5\u672c\u8a9e"
SO_HYOU = "\u65e5\u672c\u30bd\u8868"
UMLAUTS = "Gr\u00f6\u00dfe \u65e5\u672c"

SUITE = (
    "<template_suite><version>2</version><title>{w}</title><default_set>{w}</default_set>"
    "<template_sets><template_set><name>{w}</name><dynamics_file>d.qpf</dynamics_file>"
    "<geometries><name>{w}</name></geometries><default_label>{w}</default_label><templates>"
    "<template><label>{w}</label><file>{w}.qpf</file></template></templates></template_set>"
    "</template_sets></template_suite>"
)

TEMPLATE = (
    "<template_file><version>3</version><bg_file>{w}.png</bg_file><width>640</width>"
    "<height>480</height><geometries><name>{w}</name></geometries><template_points><tpl_data>"
    "<x>1</x><y>2</y><label>{w}</label><tpl_label>{w}</tpl_label></tpl_data></template_points>"
    "<node_points><node_data><x>3</x><y>4</y><label>{w}</label><node_label>{w}</node_label>"
    "<lmb_horiz_prop>yRot</lmb_horiz_prop><lmb_horiz_sign>neg</lmb_horiz_sign>"
    "<lmb_horiz_size>50</lmb_horiz_size></node_data></node_points><node_group_points><group_data>"
    "<x>5</x><y>6</y><label>{w}</label><lmb_vert_label>{w}</lmb_vert_label><group_members>"
    "<node_data><node_label>{w}</node_label><lmb_vert_prop>xRot</lmb_vert_prop></node_data>"
    "</group_members></group_data></node_group_points><property_points><prop_data><x>7</x><y>8</y>"
    "<label>{w}</label><lmb_horiz_prop>{w}</lmb_horiz_prop></prop_data></property_points>"
    "</template_file>"
)

STIFFNESS = (
    "<dynamics><version>1</version><def_stiff>30</def_stiff><dynamics_data><base_name>{w}"
    "</base_name><reg_exp><exprn>*{w}?</exprn></reg_exp><stiffness>12</stiffness></dynamics_data>"
    "</dynamics>"
)

# Target, the document it reads, the byte in front of every input (the
# template targets: plain file; the stiffness file target: no link; the
# stiffness data target takes the bytes as they are).
TARGETS = [
    ("fuzz_templatesuite", SUITE, b"\x00"),
    ("fuzz_templateset", SUITE, b"\x00"),
    ("fuzz_templatefile", TEMPLATE, b"\x00"),
    ("fuzz_stiffnessfile", STIFFNESS, b"\x00"),
    ("fuzz_stiffness", STIFFNESS, b""),
]


def declaration(encoding):
    return '<?xml version="1.0" encoding="%s"?>' % encoding


def open_close(document):
    """The root's start tag, its content and its end tag."""
    start = document[: document.index(">") + 1]
    end = document[document.rindex("</"):]
    return start, document[len(start): len(document) - len(end)], end


def jis_hidden(document, depth):
    # Each level's JIS run reads "</>>" as ASCII: two characters to the decoder.
    start, content, end = open_close(document)
    return (
        declaration("ISO-2022-JP").encode("ascii")
        + start.encode("ascii")
        + content.encode("ascii")
        + b"<a>\x1b$B</>>\x1b(B" * depth
        + b"</a>" * depth
        + end.encode("ascii")
    )


def utf7_hidden(document, depth):
    # Start tags without a "<" byte.
    start, content, end = open_close(document)
    return (declaration("UTF-7") + start + content).encode("ascii") + b"+ADw-a+AD4-" * depth + (
        "</a>" * depth + end
    ).encode("ascii")


def nested(document, depth):
    start, content, end = open_close(document)
    return start + content + "<a>" * depth + "</a>" * depth + end


def seeds(document):
    word = document.format
    yield "enc-iso2022jp", (declaration("ISO-2022-JP") + word(w=NIHONGO)).encode("iso2022_jp")
    yield "enc-iso2022jp-hidden", jis_hidden(word(w="x"), 300)
    # As deep as the input length allows.
    yield "enc-iso2022jp-hidden-deep", jis_hidden(word(w="x"), 14000)
    yield "enc-shiftjis", (declaration("Shift_JIS") + word(w=SO_HYOU)).encode("shift_jis")
    yield "enc-shiftjis-deep", (declaration("Shift_JIS") + nested(word(w=SO_HYOU), 300)).encode("shift_jis")
    text = declaration("UTF-16") + word(w=UMLAUTS)
    yield "enc-utf16le-bom", b"\xff\xfe" + text.encode("utf-16-le")
    yield "enc-utf16be-bom", b"\xfe\xff" + text.encode("utf-16-be")
    yield "enc-utf16le", (declaration("UTF-16LE") + word(w=UMLAUTS)).encode("utf-16-le")
    yield "enc-utf16be", (declaration("UTF-16BE") + word(w=UMLAUTS)).encode("utf-16-be")
    yield "enc-utf16-deep", b"\xff\xfe" + (declaration("UTF-16") + nested(word(w="x"), 300)).encode("utf-16-le")
    yield "enc-utf7-hidden", utf7_hidden(word(w="x"), 300)
    yield "enc-unknown", (declaration("x-no-such-code") + word(w="x")).encode("ascii")


def write_seeds(seeds):
    """Writes what seeds(document) yields for each target into its corpus."""
    for target, document, prefix in TARGETS:
        folder = CORPUS / target
        folder.mkdir(parents=True, exist_ok=True)
        for name, data in seeds(document):
            data = prefix + data
            if len(data) > MAX_LEN:
                raise SystemExit("%s/%s is %d bytes, more than %d" % (target, name, len(data), MAX_LEN))
            (folder / name).write_bytes(data)


def main():
    write_seeds(seeds)


if __name__ == "__main__":
    main()
