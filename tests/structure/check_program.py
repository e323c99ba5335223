#!/usr/bin/env python3
"""Checks the rules the program's files keep, which no compiler checks:

- no include circle among the program's files;
- nothing in sound/ includes a header of dialogs/: the sound player is below the dialogs
  that hold one;
- every member function of a program class is defined in the files of its class: the
  header that defines the class and the source of the same name (CMainDlg: app/main_dlg.h
  and app/main_dlg.cpp), but for the few exceptions declared below;
- every id of the program (IDD_, IDR_, IDM_, IDS_, IDT_, IDC_, IDB_, IDI_ ...) is defined
  once, in app/resource_ids.h, and no resource, command or string there has two names.
  (The resource files write the ids by these names: the resource compiler refuses a number
  that has a name.)

usage: check_program.py [ROOT]   (default: the tree this script is in)
Prints one line per fault, "path:line: message", and exits 1 when there is any.
"""

import os
import re
import sys

PROGRAM_FOLDERS = ["app", "settings", "scheduler", "sound", "device", "tray", "dialogs"]

# Includes that would turn the layers upside down: folder -> folders it must not include.
FORBIDDEN_INCLUDES = {
    "sound": {"dialogs": "the sound player needs nothing of the dialogs that hold one"},
}

# Member functions defined outside the files of their class, each with its reason.
MEMBER_EXCEPTIONS = {
    ("CMainDlg", "OnTick"): (
        "scheduler/on_tick.cpp",
        "the scheduler's second is the main window's UM_TICK handler and lives with the scheduler",
    ),
}

IDS_HEADER = "app/resource_ids.h"
# Kinds whose numbers name one thing each; timers and controls are numbered per window.
ONE_NAME_KINDS = ("IDD_", "IDR_", "IDM_", "IDS_", "IDB_", "IDI_")

INCLUDE_RE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
CLASS_RE = re.compile(r"(?<!enum )\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?(?::[^;{()]*)?\{")
DEFINITION_RE = re.compile(r"^(?![\s#/])[^=;(]*?\b(\w+)::(~?\w+)\s*\(")
ID_DEFINE_RE = re.compile(r"^\s*#\s*define\s+(ID[A-Z]{1,2}_\w+)\b\s*(.*?)\s*(?://.*)?$")


def program_files(root):
    """The program's sources and headers, as paths relative to root with '/'."""
    files = []
    for folder in PROGRAM_FOLDERS:
        base = os.path.join(root, folder)
        for directory, _, names in os.walk(base):
            for name in names:
                if name.endswith((".h", ".cpp")):
                    path = os.path.join(directory, name)
                    files.append(os.path.relpath(path, root).replace(os.sep, "/"))
    return sorted(files)


def read_lines(root, path):
    with open(os.path.join(root, path), encoding="utf-8") as f:
        return f.read().split("\n")


def includes_of(root, path, lines, known):
    """(line number, included program file) for each include of another program file."""
    found = []
    for number, line in enumerate(lines, 1):
        match = INCLUDE_RE.match(line)
        if not match:
            continue
        name = match.group(1)
        beside = os.path.normpath(os.path.join(os.path.dirname(path), name)).replace(os.sep, "/")
        for candidate in (name, beside):
            if candidate in known:
                found.append((number, candidate))
                break
    return found


def check_circles(graph):
    faults = []
    state = {}  # 1 on the path being walked, 2 done
    path = []

    def walk(node):
        state[node] = 1
        path.append(node)
        for line, target in graph.get(node, []):
            if state.get(target) == 1:
                circle = path[path.index(target):] + [target]
                faults.append(f"{node}:{line}: include circle: {' -> '.join(circle)}")
            elif target not in state:
                walk(target)
        path.pop()
        state[node] = 2

    for node in sorted(graph):
        if node not in state:
            walk(node)
    return faults


def check_layers(graph):
    faults = []
    for path, edges in sorted(graph.items()):
        rules = FORBIDDEN_INCLUDES.get(path.split("/")[0], {})
        for line, target in edges:
            reason = rules.get(target.split("/")[0])
            if reason:
                faults.append(f"{path}:{line}: {path.split('/')[0]}/ includes {target}: {reason}")
    return faults


def check_members(texts):
    classes = {}  # name -> the header that defines it
    for path, lines in texts.items():
        if path.endswith(".h"):
            for name in CLASS_RE.findall("\n".join(lines)):
                classes.setdefault(name, path)
    faults = []
    for path, lines in sorted(texts.items()):
        for number, line in enumerate(lines, 1):
            match = DEFINITION_RE.match(line)
            if not match or match.group(1) not in classes:
                continue
            name, member = match.groups()
            header = classes[name]
            own = {header, header[: -len(".h")] + ".cpp"}
            exception = MEMBER_EXCEPTIONS.get((name, member))
            if path in own or (exception and exception[0] == path):
                continue
            faults.append(
                f"{path}:{number}: {name}::{member} is defined outside the files of {name} "
                f"({' and '.join(sorted(own))})"
            )
    return faults


def id_value(text):
    text = text.strip()
    if text.startswith("(") and text.endswith(")"):
        text = text[1:-1].strip()
    try:
        return int(text, 0)
    except ValueError:
        return None


def check_ids(texts):
    faults = []
    names = {}  # name -> line in the ids header
    numbers = {}  # (kind, value) -> (name, line)
    for path, lines in sorted(texts.items()):
        for number, line in enumerate(lines, 1):
            match = ID_DEFINE_RE.match(line)
            if not match:
                continue
            name, value = match.group(1), id_value(match.group(2))
            if path != IDS_HEADER:
                faults.append(
                    f"{path}:{number}: {name} is defined here: every id of the program is "
                    f"written once, in {IDS_HEADER}"
                )
                continue
            if name in names:
                faults.append(f"{path}:{number}: {name} is defined twice; first at line {names[name]}")
                continue
            names[name] = number
            kind = next((k for k in ONE_NAME_KINDS if name.startswith(k)), None)
            if kind is None or value is None:
                continue
            first = numbers.setdefault((kind, value), (name, number))
            if first[0] != name:
                faults.append(
                    f"{path}:{number}: {name} is {value}, as {first[0]} (line {first[1]}) is: "
                    f"one id with two names"
                )
    return faults


def check(root):
    files = program_files(root)
    known = set(files)
    texts = {path: read_lines(root, path) for path in files}
    graph = {path: includes_of(root, path, texts[path], known) for path in files}
    return check_circles(graph) + check_layers(graph) + check_members(texts) + check_ids(texts)


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    faults = check(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
