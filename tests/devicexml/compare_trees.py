"""Compare two XML files as element trees: names, attributes, stripped texts and child order.

Exit status 0 when equal; otherwise prints the first difference and exits with 1.
"""
import sys
import xml.etree.ElementTree as ET


def diff(a, b, path):
    here = path + "/" + a.tag
    if a.tag != b.tag:
        return "%s: element %r != %r" % (path, a.tag, b.tag)
    if a.attrib != b.attrib:
        return "%s: attributes %r != %r" % (here, a.attrib, b.attrib)
    if (a.text or "").strip() != (b.text or "").strip():
        return "%s: text %r != %r" % (here, a.text, b.text)
    ca, cb = list(a), list(b)
    if len(ca) != len(cb):
        return "%s: %d children != %d" % (here, len(ca), len(cb))
    for x, y in zip(ca, cb):
        d = diff(x, y, here)
        if d:
            return d
    return None


def main():
    d = diff(ET.parse(sys.argv[1]).getroot(), ET.parse(sys.argv[2]).getroot(), "")
    if d:
        print(d)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
