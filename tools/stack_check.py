#!/usr/bin/env python3
"""The rooms of src/ and their stack: every #include "ROOM/file" in src/ROOM2/... must name ROOM2
itself or a room on a lower level of the stack below (docs/architecture.md), never one above or
beside it; and a front end (sdl/, web/) includes none of the game's own rooms (world/ to play/),
whose meaning reaches it through the view and the mid-end. Prints each include that breaks the stack with its file, and the rooms no level holds.

usage: stack_check.py [SRC_DIR]      (default: src; exit status 1 when the stack is broken)

The build holds each room to the rooms it links (CMakeLists.txt: a room's include path has only
its own folder and those of the rooms below it); this check holds the links to the stack."""
import os
import re
import sys

# From the bottom up; rooms on one level see neither each other nor anything above.
STACK = [
    ['compat'],
    ['random'],
    ['world'],
    ['screen'],
    ['game'],
    ['rules', 'odds', 'session'],
    ['human', 'computer'],
    ['play'],
    ['report', 'advisor'],
    ['replay', 'history'],
    ['view'],
    ['midend'],
    ['host'],
    ['sdl', 'web'],
    ['app'],
    ['python'],
]
LEVEL = {room: level for level, rooms in enumerate(STACK) for room in rooms}
# The front ends only pass input and draw what the view and the mid-end say: none of them reads
# the game's own rooms for a meaning (the world's table, the game's state, its rules and turns).
FRONT_ENDS = {'sdl', 'web'}
CORE_MEANING = {'world', 'game', 'rules', 'human', 'computer', 'play'}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.M)


def main(src):
    problems = []
    for room in sorted(os.listdir(src)):
        if not os.path.isdir(os.path.join(src, room)):
            continue
        if room not in LEVEL:
            problems.append('%s: a room the stack does not hold' % room)
            continue
        for top, _, files in os.walk(os.path.join(src, room)):
            for name in sorted(files):
                if not name.endswith(('.cpp', '.hpp')):
                    continue
                path = os.path.join(top, name)
                with open(path, errors='replace') as f:
                    for included in INCLUDE.findall(f.read()):
                        if included == room or included not in LEVEL:
                            continue
                        if room in FRONT_ENDS and included in CORE_MEANING:
                            problems.append('%s includes %s/, the game\'s own meaning, in a front end'
                                            % (os.path.relpath(path, src), included))
                        if LEVEL[included] >= LEVEL[room]:
                            where = 'above' if LEVEL[included] > LEVEL[room] else 'beside'
                            problems.append('%s includes %s/, %s %s' % (
                                os.path.relpath(path, src), included, where, room))
    for problem in problems:
        print('stack_check: ' + problem)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else 'src'))
