#!/usr/bin/python3
"""Write the program's symbol order: the functions a headless game runs, sorted by name.

    bench/symbol_order.py BUILD [OUT]

Runs BUILD/conquest under callgrind on the README's example (a dump and a screenshot) and on a
whole game (tests/data/seed0_market_wins.keys), keeps the functions of the program itself that ran
(callgrind's mangled names, those the program defines), and writes them one a line to OUT
(src/app/conquest.symbol-order by default). The link places them together at the start of the
program's code, so a headless run faults in a few 64 KiB windows of it instead of nearly all of
them. A function missing from the list still links, only further away; rerun this after large
changes to what a headless game runs.
"""
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RUNS = [
    ["--headless", "--keys", "examples/first_turn.keys", "--screenshot", "{tmp}/shot.png",
     "--dump", "-"],
    ["--headless", "--keys", "tests/data/seed0_market_wins.keys", "--screenshot",
     "{tmp}/shot.png", "--dump", "{tmp}/dump.txt"],
]


def functions_run(profile, program):
    """The functions of PROGRAM that ran, in the order callgrind's profile first names them."""
    objects, functions, names = {}, {}, []
    current = None
    for line in open(profile):
        line = line.rstrip("\n")
        m = re.match(r"^(c?ob)=\((\d+)\)(?: (.*))?$", line)
        if m:
            kind, number, name = m.groups()
            if name:
                objects[number] = name
            if kind == "ob":
                current = objects[number]
            continue
        m = re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?$", line)
        if m:
            kind, number, name = m.groups()
            if name:
                functions[number] = name
            if kind == "fn" and current == program:
                names.append(functions[number])
    return names


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: bench/symbol_order.py BUILD [OUT]")
    program = os.path.realpath(os.path.join(sys.argv[1], "conquest"))
    out = sys.argv[2] if len(sys.argv) == 3 else os.path.join(ROOT, "src/app/conquest.symbol-order")
    defined = set(
        line.split()[-1]
        for line in subprocess.run(["nm", "--defined-only", program], check=True,
                                   capture_output=True, text=True).stdout.splitlines()
        if len(line.split()) == 3)
    order, seen = [], set()
    with tempfile.TemporaryDirectory() as tmp:
        for i, run in enumerate(RUNS):
            profile = os.path.join(tmp, "callgrind.%d" % i)
            subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no",
                            "--callgrind-out-file=" + profile, program] +
                           [a.format(tmp=tmp) for a in run],
                           cwd=ROOT, check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            for name in functions_run(profile, program):
                if name in defined and name not in seen:
                    seen.add(name)
                    order.append(name)
    # Sorted, so that the list does not follow the order of the profile, which follows the layout
    # of the build profiled; where the functions sit among each other within the run matters
    # little, as the run touches nearly all of their pages.
    with open(out, "w") as f:
        f.write("".join(name + "\n" for name in sorted(order)))
    print("%d functions -> %s" % (len(order), out))


if __name__ == "__main__":
    main()
