#!/usr/bin/env python3
"""Writes the expected outputs the XML tests compare with, using Python's own base64,
xml.sax.saxutils and xml.etree modules as the reference. Each line: input hex, TAB, expected
hex (further TAB-separated columns where a file has more than one expectation)."""
import base64
import os
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, rows):
    with open(os.path.join(HERE, name), "w", encoding="ascii", newline="\n") as f:
        for row in rows:
            f.write("\t".join(col.hex() for col in row) + "\n")


texts = [
    b"", b"f", b"fo", b"foo", b"foob", b"fooba", b"foobar",
    bytes(range(1, 256)),
    "\u4e2d\u6587 device name \u00e9".encode("utf-8"),
    b"<request version=\"1.0\">&amp;</request>",
    bytes((i * 37 + 11) % 255 + 1 for i in range(1000)),
]
write("base64.txt", [(t, base64.b64encode(t)) for t in texts])

escapes = [
    "a<b & 'c'", "plain", "", "&&&<<>>\"\"''", "&amp; already", "x > y < z",
    "\u4e2d\u6587 & \"quote\"", "tab\tline\r\nend", "&#65; &lt;",
]
quotes = {"'": "&apos;", '"': "&quot;"}
write("escape.txt", [(s.encode(), escape(s).encode(), escape(s, quotes).encode()) for s in escapes])

# Element text as an XML parser reads it, character references included.
unescapes = [
    "x &amp; y&#65;&#x4E2D;", "&lt;tag&gt; &quot;q&quot; &apos;a&apos;", "&#x1F600;&#128512;",
    "&#x10FFFF;", "&#127;&#128;&#2047;&#2048;&#65533;&#65536;", "no refs at all",
    "&#x7FF;&#xFFFD;&#x10000;",
]
write("unescape.txt", [(s.encode(), (ET.fromstring("<a>" + s + "</a>").text or "").encode("utf-8"))
                       for s in unescapes])
