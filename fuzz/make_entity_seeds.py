#!/usr/bin/env python3
"""Writes the XML fuzz targets' seeds that declare a document type.

The readers refuse every document type, since the parser would expand its
entities before anything could count what they make. These seeds give the
fuzzer the forms such a file takes: internal entities holding markup,
external entities and an external subset, parameter entities (one that is
never read, in front of an internal entity nesting past the depth limit), and
one entity referenced many times.

    fuzz/make_entity_seeds.py      (re)writes fuzz/corpus/<target>/dtd-*
"""

from make_encoding_seeds import open_close, write_seeds


def with_reference(document, doctype, reference):
    """The document behind doctype, the reference at the start of its root."""
    start, content, end = open_close(document.format(w="x"))
    return (doctype + start + reference + content + end).encode("ascii")


def seeds(document):
    markup = "<a><b>x</b></a>"
    yield "dtd-internal", with_reference(document, '<!DOCTYPE r [<!ENTITY e "%s">]>' % markup, "&e;")
    yield "dtd-external", with_reference(document, '<!DOCTYPE r [<!ENTITY e SYSTEM "e.xml">]>', "&e;")
    yield "dtd-external-subset", with_reference(document, '<!DOCTYPE r SYSTEM "r.dtd">', "")
    deep = "<a>" * 300 + "</a>" * 300
    yield "dtd-parameter", with_reference(
        document, '<!DOCTYPE r [<!ENTITY %% ext SYSTEM "x"> %%ext; <!ENTITY d "%s">]>' % deep, "&d;"
    )
    yield "dtd-amplified", with_reference(
        document, '<!DOCTYPE r [<!ENTITY d "%s">]>' % ("x" * 4000), "<a>" + "&d;" * 1000 + "</a>"
    )


def main():
    write_seeds(seeds)


if __name__ == "__main__":
    main()
