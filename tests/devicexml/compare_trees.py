"""Compare XML files as element trees: names, attributes, stripped texts and child order.

Arguments are pairs: produced golden [produced golden ...]. Exit status 0 when every pair is
equal; otherwise prints the first difference of each differing pair and exits with 1.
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
    args = sys.argv[1:]
    if not args or len(args) % 2:
        print("usage: compare_trees.py produced golden [produced golden ...]")
        return 2
    status = 0
    for produced, golden in zip(args[::2], args[1::2]):
        d = diff(ET.parse(produced).getroot(), ET.parse(golden).getroot(), "")
        if d:
            print("%s: %s" % (golden, d))
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
