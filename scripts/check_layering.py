#!/usr/bin/env python3
"""Checks the layers of the source tree by what each file includes.

The engine library, the platform's core, the formats, the world and the
tools' cores run without a window toolkit and below the game: none of their
files may include a Qt header (or a header of the Qt side of the tree), and
none may include a header of the game (game/, multiplayer/, online/). Tests
beside such code may drive the Qt side, but not the game.

Usage: check_layering.py ROOT. Prints each offending include as
"file:line: reason" and exits 1 when there is one.
"""
import os
import pathlib
import re
import sys

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inc"}
SKIPPED_TOP = {"build", ".git"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
GAME = ("game/", "multiplayer/", "online/")


def is_qt_side(path):
    """Folders whose code may use Qt: the window system's Qt backend, the
    tools' window glue, the window programs (app folders) of the tools, and
    landwright's scenario sheet, which is windows throughout."""
    parts = path.split("/")
    if path.startswith(("platform/win/qt/", "platform/appkit/", "landwright/scenario/")):
        return True
    return parts[0] in ("tools", "landwright") and "app" in parts[:-1]


def is_core(path):
    """Code that must stay free of Qt and of the game."""
    top = path.split("/")[0]
    if top in ("w95_lib", "world", "scripting"):
        return True
    if top in ("platform", "tools", "landwright"):
        return not is_qt_side(path)
    return False


def is_qt_header(name):
    if re.match(r"Q[A-Za-z]", name) or re.fullmatch(r"q[a-z0-9_]*\.h", name):
        return True
    return is_qt_side(name)


def check(root):
    problems = []
    checked = 0
    for folder, subfolders, files in os.walk(root):
        if pathlib.Path(folder) == root:
            subfolders[:] = [d for d in subfolders if d not in SKIPPED_TOP]
        subfolders.sort()
        for leaf in sorted(files):
            file = pathlib.Path(folder) / leaf
            rel = file.relative_to(root).as_posix()
            if file.suffix in SOURCE_SUFFIXES and is_core(rel):
                checked += 1
                problems += check_file(file, rel)
    return checked, problems


def check_file(file, rel):
    problems = []
    in_tests = "tests" in rel.split("/")[:-1]
    with open(file, encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            name = match.group(1)
            if name.startswith(GAME):
                problems.append(f"{rel}:{number}: includes the game header {name}")
            elif not in_tests and is_qt_header(name):
                problems.append(f"{rel}:{number}: includes the Qt header {name}")
    return problems


def main(argv):
    if len(argv) != 2:
        print("usage: check_layering.py ROOT", file=sys.stderr)
        return 2
    root = pathlib.Path(argv[1])
    checked, problems = check(root)
    if checked == 0:
        print(f"{root}: no engine, platform, world or tool core sources found", file=sys.stderr)
        return 1
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"{len(problems)} includes across the layers in {checked} files", file=sys.stderr)
        return 1
    print(f"layers hold in {checked} files")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
