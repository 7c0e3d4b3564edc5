#!/usr/bin/env python3
"""The #include graph between the folders of quillview/.

Counts, for every ordered pair of folders, the #include lines of one folder's sources that name
a header of the other, and fails (exit 1) when
  - two folders include each other (both ways),
  - a framework folder includes a folder other than a framework or a library,
  - a library folder includes a folder other than a library,
  - any folder includes the composition root (app).

usage: folder_includes.py QUILLVIEW_DIR [--table]
  --table  prints every pair with its count, and the pairs per folder.
"""
import collections
import os
import re
import sys

# Built as libraries of their own: they include nothing of the windows.
LIBRARIES = {'Database', 'config', 'devicexml', 'skin'}
# What every subsystem builds on; they include no subsystem.
FRAMEWORKS = {'widgets', 'shell', 'funcpage'}
# Main, the main window, the menus, the page table and the view factories: the one folder that
# knows every subsystem, and that none includes.
ROOT = 'app'

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE = ('.h', '.hpp', '.cpp', '.cc')


def sources(top):
    for folder in sorted(os.listdir(top)):
        path = os.path.join(top, folder)
        if not os.path.isdir(path):
            continue
        for dirpath, _, names in os.walk(path):
            for name in sorted(names):
                if name.endswith(SOURCE):
                    yield folder, os.path.join(dirpath, name)


def folder_pairs(top):
    """{(from, to): count} over the #include lines that cross folders."""
    files = list(sources(top))
    # A name without a folder is found beside the including file or, through the include paths
    # the build gives, in the folder that holds a file of that name.
    by_name = collections.defaultdict(set)
    for folder, path in files:
        by_name[os.path.basename(path)].add(folder)
    pairs = collections.Counter()
    for folder, path in files:
        with open(path, encoding='utf-8', errors='replace') as text:
            for line in text:
                match = INCLUDE.match(line)
                if not match:
                    continue
                name = match.group(1)
                if os.path.isfile(os.path.join(os.path.dirname(path), name)):
                    continue
                if os.path.isfile(os.path.join(top, name)):
                    targets = {name.split('/')[0]}
                elif '/' not in name:
                    targets = by_name.get(name, set())
                else:
                    targets = set()
                for target in targets - {folder}:
                    pairs[(folder, target)] += 1
    return pairs


def lines(n):
    return f'{n} line' if n == 1 else f'{n} lines'


def faults(pairs):
    found = []
    for (a, b), n in sorted(pairs.items()):
        if a < b and (b, a) in pairs:
            found.append(f'{a} and {b} include each other ({lines(n)} and {lines(pairs[(b, a)])})')
        if b == ROOT:
            found.append(f'{a} includes the composition root {ROOT} ({lines(n)})')
        elif a in FRAMEWORKS and b not in FRAMEWORKS | LIBRARIES:
            found.append(f'framework {a} includes subsystem {b} ({lines(n)})')
        elif a in LIBRARIES and b not in LIBRARIES:
            found.append(f'library {a} includes {b} ({lines(n)})')
    return found


def main(argv):
    if len(argv) < 2 or not os.path.isdir(argv[1]):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    pairs = folder_pairs(argv[1])
    if '--table' in argv:
        for (a, b), n in sorted(pairs.items()):
            print(f'{a:>10} -> {b:<10} {n:4}')
        folders = sorted({f for pair in pairs for f in pair})
        print(f'\n{"folder":>10}  includes  included by  both ways')
        for f in folders:
            out = sum(1 for a, _ in pairs if a == f)
            into = sum(1 for _, b in pairs if b == f)
            both = sum(1 for a, b in pairs if a == f and (b, a) in pairs)
            print(f'{f:>10}  {out:8}  {into:11}  {both:9}')
    problems = faults(pairs)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
