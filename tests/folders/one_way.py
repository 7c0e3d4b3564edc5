#!/usr/bin/env python3
"""Folders outside quillview/ that use another one way only.

For each pair (user, used) below, the folder `used` may name nothing of `user`: no #include of a
header that lives in `user` (by bare name or with the folder's path) and no path into `user` in
its CMake files. Fails (exit 1) and names each reference otherwise.

usage: one_way.py ROOT
"""
import os
import re
import sys

# (user, used): the second is used by the first and names nothing of it.
PAIRS = [
    ('layer3_abstract', 'Common_SDK_2'),  # the foundation includes the shared records
    ('bench', 'tests'),                   # benches build on the tests' support libraries
]

# The checks' own trees of faults, which break the rule on purpose.
SKIP = {os.path.join('tests', 'folders')}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
SOURCE = ('.h', '.hpp', '.cpp', '.cc')
CMAKE = ('CMakeLists.txt', '.cmake')


def files(top, root=None):
    for dirpath, dirnames, names in os.walk(top):
        if root and os.path.relpath(dirpath, root) in SKIP:
            dirnames[:] = []
            continue
        for name in sorted(names):
            yield os.path.join(dirpath, name)


def references(root, user, used):
    user_dir = os.path.join(root, user)
    headers = {os.path.basename(p) for p in files(user_dir) if p.endswith(('.h', '.hpp'))}
    path = re.compile(r'(^|[/"\s}])' + re.escape(user) + r'/')
    found = []
    for p in files(os.path.join(root, used), root):
        name = os.path.basename(p)
        if not (name.endswith(SOURCE) or name.endswith(CMAKE)):
            continue
        with open(p, encoding='utf-8', errors='replace') as text:
            for number, line in enumerate(text, 1):
                where = f'{os.path.relpath(p, root)}:{number}'
                match = INCLUDE.match(line) if name.endswith(SOURCE) else None
                if match:
                    target = match.group(1)
                    if os.path.isfile(os.path.join(os.path.dirname(p), target)):
                        continue
                    if os.path.basename(target) in headers or path.search(target):
                        found.append(f'{where}: {used} includes {target} of {user}')
                elif name.endswith(CMAKE) and not line.lstrip().startswith('#') \
                        and path.search(line):
                    found.append(f'{where}: {used} names a path of {user}')
    return found


def main(argv):
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    problems = []
    for user, used in PAIRS:
        if os.path.isdir(os.path.join(argv[1], user)) and os.path.isdir(os.path.join(argv[1], used)):
            problems += references(argv[1], user, used)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
