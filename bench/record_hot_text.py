#!/usr/bin/env python3
"""Records the code an idle phone runs, for the link to keep it together.

    bench/record_hot_text.py BUILD_DIR [--seconds N] [--check]

Starts BUILD_DIR/orlivan headless, in real time, on a device of its own under callgrind
(package valgrind), lets it start and settle, and then records every function of the
executable that runs in the next N seconds (130 by default: two turns of the minute as
well as the heartbeats). Writes their symbols to cmake/hot_text.txt, which
cmake/Linking.cmake turns into the order of the executable's code.

--check writes nothing: it says how many of the listed symbols the built executable still
has, and how many of the recorded ones the list lacks.
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SETTLE_SECONDS = 30  # start-up under callgrind, and the first heartbeats
SYMBOL = re.compile(r"^[A-Za-z_.$][A-Za-z0-9_.$]*$")
HEADER = """\
# The functions an idle phone runs every second and every minute, by their symbols:
# written by bench/record_hot_text.py; see cmake/Linking.cmake.
"""


def recorded_functions(profile, executable):
    """The executable's functions that have a cost in a callgrind profile."""
    objects, names = {}, {}
    current_object, current = None, None
    found = set()
    with open(profile) as f:
        for line in f:
            line = line.rstrip("\n")
            m = re.match(r"^(c?)(ob|fn)=\((\d+)\)(?: (.*))?$", line)
            if m:
                table = objects if m.group(2) == "ob" else names
                if m.group(4):
                    table[m.group(3)] = m.group(4)
                if m.group(1) == "":
                    if m.group(2) == "ob":
                        current_object = objects.get(m.group(3), "")
                    else:
                        current = (current_object, names[m.group(3)])
                continue
            if current and re.match(r"^[+-]?\d+ [1-9]", line):
                found.add(current)
    # Callgrind does not know the object of the code outside the section called .text
    # ("???"): a function is the executable's if the executable defines it.
    defined = defined_symbols(executable)
    ours = set()
    for obj, name in found:
        if obj not in ("", "???") and os.path.realpath(obj) != os.path.realpath(executable):
            continue
        name = re.sub(r"'\d+$", "", name)  # callgrind's mark of a recursion level
        if SYMBOL.match(name) and name in defined:
            ours.add(name)
    return ours


def record(orlivan, seconds):
    work = tempfile.mkdtemp(prefix="orlivan-hot-text-")
    profile = os.path.join(work, "callgrind.out")
    try:
        device = os.path.join(work, "device")
        # A device made and started once before, as a phone that has run before.
        subprocess.run([orlivan, "--device", device, "--headless", "--script", "-"],
                       input=b"wait 2000ms\n", check=True, stdout=subprocess.DEVNULL)
        phone = subprocess.Popen(
            ["valgrind", "--tool=callgrind", "--demangle=no", f"--callgrind-out-file={profile}",
             orlivan, "--device", device, "--headless"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(SETTLE_SECONDS)
            subprocess.run(["callgrind_control", "--zero", str(phone.pid)], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(seconds)
            subprocess.run(["callgrind_control", "--dump", str(phone.pid)], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        finally:
            phone.send_signal(signal.SIGKILL)
            phone.wait()
        dumps = sorted(p for p in os.listdir(work) if p.startswith("callgrind.out."))
        if not dumps:
            sys.exit("record_hot_text: callgrind wrote no profile")
        return recorded_functions(os.path.join(work, dumps[-1]), orlivan)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def listed(path):
    with open(path) as f:
        return {line.strip() for line in f if SYMBOL.match(line.strip())}


def defined_symbols(executable):
    out = subprocess.run(["nm", "--defined-only", executable], check=True, capture_output=True,
                         text=True).stdout
    return {fields[2] for fields in (line.split() for line in out.splitlines()) if len(fields) == 3}


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("--seconds", type=int, default=130)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    for tool, package in (("valgrind", "valgrind"), ("callgrind_control", "valgrind"),
                          ("nm", "binutils")):
        if shutil.which(tool) is None:
            sys.exit(f"record_hot_text: {tool} is missing: install the Debian package {package}")
    orlivan = os.path.join(args.build, "orlivan")
    hot_text = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cmake",
                            "hot_text.txt")
    if args.check:
        have = listed(hot_text)
        missing = have - defined_symbols(orlivan)
        print(f"{len(have) - len(missing)} of the {len(have)} listed functions are in {orlivan}")
        for name in sorted(missing):
            print(f"  gone: {name}")
    functions = record(orlivan, args.seconds)
    if args.check:
        new = functions - listed(hot_text)
        print(f"{len(functions)} functions ran; the list lacks {len(new)}")
        for name in sorted(new):
            print(f"  not listed: {name}")
        return
    with open(hot_text, "w") as f:
        f.write(HEADER)
        for name in sorted(functions):
            f.write(name + "\n")
    print(f"{len(functions)} functions written to {os.path.normpath(hot_text)}")


if __name__ == "__main__":
    main()
