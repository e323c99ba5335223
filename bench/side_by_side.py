#!/usr/bin/env python3
"""The idle phone beside a clock everyone has: `xclock -digital -update 1`.

    bench/side_by_side.py BUILD_DIR [--seconds N] [--rounds R]

Starts, in the same minutes, a headless phone, the phone in its window and xclock, both on
one Xvfb display of their own, lets them settle, and then reads /proc of each at the same
moments over N seconds (60 by default), R times (2 by default), the three measured
together so that the machine's load weighs on them alike. Prints for each: CPU time a
minute, wake-ups a minute (every thread's switches onto a CPU, voluntary or not), resident
and proportional memory and the number of threads at the end; then each phone's figures
as a multiple of xclock's. Before that, the start: the window and xclock from their start
to their first map, the headless phone to its main window shown (its event log), the
median of 7 starts taken in turns. The phones are started once before, as a phone that has
run before (its device made, its caches filled). Needs Xvfb (package xvfb), xclock
(x11-apps) and xwininfo (x11-utils).
"""

import argparse
import os
import shutil
import statistics
import signal
import subprocess
import sys
import tempfile
import time

SETTLE_SECONDS = 3
STARTS = 7
MAIN_WINDOW = '"action":"show","hwnd":'
PHONE_WINDOW = "鸣钟精灵 phone"


def need(tool, package):
    if shutil.which(tool) is None:
        sys.exit(f"side_by_side: {tool} is missing: install the Debian package {package} "
                 f"(scripts/setup does)")


def cpu_seconds(pid):
    # The scheduler's own count of each thread's time on a CPU, in nanoseconds: finer
    # than the process's clock ticks, which come in tens of milliseconds.
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except FileNotFoundError:
            pass
    return total / 1e9


def switches(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return total


def memory(pid):
    facts = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "Threads"):
                facts[key] = int(value.split()[0])
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            if line.startswith("Pss:"):
                facts["Pss"] = int(line.split()[1])
    return facts["VmRSS"] / 1024, facts.get("Pss", 0) / 1024, facts["Threads"]


def sample(pid):
    return time.monotonic(), cpu_seconds(pid), switches(pid)


def viewable(display, name):
    r = subprocess.run(["xwininfo", "-display", f":{display}", "-name", name],
                       capture_output=True, text=True)
    return "IsViewable" in r.stdout


def main_window_shown(events):
    try:
        with open(events) as f:
            return any(MAIN_WINDOW in line and "鸣钟精灵 " in line for line in f)
    except FileNotFoundError:
        return False


def time_to(command, env, done):
    """Milliseconds from starting `command` until `done()` holds (polled each millisecond)."""
    start = time.monotonic()
    p = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while not done():
            if p.poll() is not None or time.monotonic() - start > 30:
                return float("nan")
            time.sleep(0.001)
        return (time.monotonic() - start) * 1000
    finally:
        p.kill()
        p.wait()


def start_times(orlivan, work, display, env):
    """Median start-up of each, interleaved: the window to its first map, xclock to its
    first map, the headless phone to its main window shown."""
    runs = {"phone, window": [], "xclock": [], "phone, headless": []}
    for n in range(STARTS):
        window = os.path.join(work, "window")
        runs["phone, window"].append(time_to(
            [orlivan, "--device", window], env, lambda: viewable(display, PHONE_WINDOW)))
        runs["xclock"].append(time_to(["xclock", "-digital", "-update", "1"], env,
                                      lambda: viewable(display, "xclock")))
        events = os.path.join(work, f"start-{n}.jsonl")
        runs["phone, headless"].append(time_to(
            [orlivan, "--device", os.path.join(work, "headless"), "--headless", "--events",
             events], None, lambda: main_window_shown(events)))
    return {name: statistics.median(times) for name, times in runs.items()}


def free_display():
    for n in range(90, 200):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return n
    sys.exit("side_by_side: no free X display number")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--rounds", type=int, default=2)
    args = parser.parse_args()
    need("Xvfb", "xvfb")
    need("xclock", "x11-apps")
    need("xwininfo", "x11-utils")
    orlivan = os.path.join(os.path.abspath(args.build), "orlivan")
    if not os.access(orlivan, os.X_OK):
        sys.exit(f"side_by_side: {orlivan} is not built")

    work = tempfile.mkdtemp(prefix="orlivan-side-")
    display = free_display()
    processes = []
    try:
        xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp"], stderr=subprocess.DEVNULL)
        processes.append(xvfb)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{display}"):
                break
            time.sleep(0.05)
        env = dict(os.environ, DISPLAY=f":{display}")
        quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
        # Phones that have started before: their devices made, their caches filled.
        for device in ("headless", "window"):
            subprocess.run([orlivan, "--device", os.path.join(work, device), "--headless",
                            "--script", "-"], input=b"wait 2000ms\n", check=True,
                           stdout=subprocess.DEVNULL)
        starts = start_times(orlivan, work, display, env)
        subjects = {
            "phone, headless": subprocess.Popen(
                [orlivan, "--device", os.path.join(work, "headless"), "--headless"], **quiet),
            "phone, window": subprocess.Popen(
                [orlivan, "--device", os.path.join(work, "window")], env=env, **quiet),
            "xclock": subprocess.Popen(["xclock", "-digital", "-update", "1"], env=env, **quiet),
        }
        processes.extend(subjects.values())
        time.sleep(SETTLE_SECONDS)
        for name, p in subjects.items():
            if p.poll() is not None:
                sys.exit(f"side_by_side: {name} ended early (status {p.returncode})")

        totals = {name: [0.0, 0.0, 0.0] for name in subjects}  # seconds, cpu, switches
        for _ in range(args.rounds):
            before = {name: sample(p.pid) for name, p in subjects.items()}
            time.sleep(args.seconds)
            for name, p in subjects.items():
                after = sample(p.pid)
                for i in range(3):
                    totals[name][i] += after[i] - before[name][i]

        load = os.getloadavg()
        print(f"{os.cpu_count()} CPUs, load average {load[0]:.1f} {load[1]:.1f} {load[2]:.1f}, "
              f"{args.rounds} x {args.seconds:.0f} s")
        rows = {}
        for name, p in subjects.items():
            seconds, cpu, woke = totals[name]
            rss, pss, threads = memory(p.pid)
            rows[name] = (cpu * 60000 / seconds, woke * 60 / seconds, rss, pss, threads)
        header = ("", "CPU ms/min", "wake-ups/min", "RSS MiB", "PSS MiB", "threads")
        print("{:<26}{:>12}{:>14}{:>10}{:>10}{:>9}".format(*header))
        for name, (cpu, woke, rss, pss, threads) in rows.items():
            print(f"{name:<26}{cpu:>12.1f}{woke:>14.0f}{rss:>10.1f}{pss:>10.1f}{threads:>9}")
        print("start, median of {}: window to its first map {:.0f} ms, xclock {:.0f} ms; "
              "headless to the main window {:.0f} ms".format(
                  STARTS, starts["phone, window"], starts["xclock"], starts["phone, headless"]))
        clock = rows["xclock"]
        for name in ("phone, headless", "phone, window"):
            ratios = [a / b if b else float("inf") for a, b in zip(rows[name], clock)]
            print(f"{name + ' / xclock':<26}" + "".join(
                f"{r:>{w}.2f}" for r, w in zip(ratios, (12, 14, 10, 10, 9))))
    finally:
        for p in reversed(processes):
            if p.poll() is None:
                p.send_signal(signal.SIGKILL)
                p.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
