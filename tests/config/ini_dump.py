#!/usr/bin/env python3
"""Prints an ini file written with Qt's ini format as one JSON object {"GROUP/key": value},
read with configparser (no interpolation, keys kept as written). Qt's escapes are undone;
byte-array values are given as "bytes:" followed by their bytes in hexadecimal."""
import configparser
import json
import string
import sys

ESCAPES = {"a": "\a", "b": "\b", "f": "\f", "n": "\n", "r": "\r", "t": "\t", "v": "\v",
           '"': '"', "'": "'", "\\": "\\", "?": "?"}


def unescape(raw):
    out = []
    i = 0
    raw = raw.strip()
    while i < len(raw):
        c = raw[i]
        if c == '"':
            i += 1
        elif c == "\\" and i + 1 < len(raw):
            n = raw[i + 1]
            i += 2
            if n == "x":
                j = i
                while j < len(raw) and raw[j] in string.hexdigits:
                    j += 1
                out.append(chr(int(raw[i:j], 16)))
                i = j
            elif n in "01234567":
                j = i
                while j < len(raw) and raw[j] in "01234567":
                    j += 1
                out.append(chr(int(raw[i - 1:j], 8)))
                i = j
            else:
                out.append(ESCAPES.get(n, n))
        else:
            out.append(c)
            i += 1
    return "".join(out)


def main():
    parser = configparser.ConfigParser(interpolation=None, strict=True)
    parser.optionxform = str
    with open(sys.argv[1], encoding="utf-8") as f:
        parser.read_file(f)
    result = {}
    for section in parser.sections():
        for key, raw in parser.items(section, raw=True):
            value = unescape(raw)
            if value.startswith("@ByteArray(") and value.endswith(")"):
                value = "bytes:" + bytes(ord(ch) for ch in value[11:-1]).hex()
            result[section + "/" + key] = value
    json.dump(result, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
