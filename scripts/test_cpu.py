#!/usr/bin/env python3
"""Processor time of each ctest entry of a build folder.

    scripts/test_cpu.py BUILD_DIR [--jobs N] [--regex RE] [--out FILE]

Runs the entries that `ctest --show-only=json-v1` lists (those whose name
matches RE, longest first as cmake/TestCosts.txt orders them) N at a time,
each with its ctest environment and working folder, and records the user and
system seconds of the entry's process tree (the entry and every descendant it
waited for, from wait4's resource usage). Prints the entries by processor
time, largest first, with the total; --out also writes "name user sys wall
status" lines. Wall time of a loaded machine says little on two cores;
processor seconds are what the entries cost there.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import threading
import time


def entries(build):
    shown = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build,
                           check=True, capture_output=True, text=True)
    for test in json.loads(shown.stdout)["tests"]:
        props = {p["name"]: p["value"] for p in test.get("properties", [])}
        env = dict(os.environ)
        for item in props.get("ENVIRONMENT", []):
            key, _, value = item.partition("=")
            env[key] = value
        yield test["name"], test["command"], props.get("WORKING_DIRECTORY", build), env


def order(build, names):
    costs = {}
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cmake", "TestCosts.txt")
    if os.path.exists(path):
        for line in open(path):
            parts = line.split()
            if len(parts) == 3:
                costs[parts[0]] = float(parts[2])
    return sorted(names, key=lambda n: -costs.get(n[0], 0.0))


def run(name, command, cwd, env):
    began = time.monotonic()
    proc = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    return usage.ru_utime, usage.ru_stime, time.monotonic() - began, proc.returncode


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--regex", default="")
    parser.add_argument("--out")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    pattern = re.compile(args.regex)
    todo = order(build, [e for e in entries(build) if pattern.search(e[0])])
    results = []
    lock = threading.Lock()

    def worker():
        while True:
            with lock:
                if not todo:
                    return
                entry = todo.pop(0)
            user, system, wall, rc = run(*entry)
            with lock:
                results.append((entry[0], user, system, wall, rc))
                print(f"{user + system:8.1f} {wall:7.1f} {rc:3d} {entry[0]}", file=sys.stderr, flush=True)

    threads = [threading.Thread(target=worker) for _ in range(args.jobs)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    results.sort(key=lambda r: -(r[1] + r[2]))
    if args.out:
        with open(args.out, "w") as out:
            for name, user, system, wall, rc in results:
                out.write(f"{name} {user:.2f} {system:.2f} {wall:.2f} {rc}\n")
    total = sum(r[1] + r[2] for r in results)
    for name, user, system, wall, rc in results:
        print(f"{user + system:8.1f} {user:8.1f} {system:7.1f} {wall:7.1f} {rc:3d} {name}")
    print(f"{total:8.1f} total processor seconds, {len(results)} entries")


if __name__ == "__main__":
    main()
