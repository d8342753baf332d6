#!/usr/bin/env python3
"""Prints how often each named function was called in a callgrind output file.

    callgrind_calls.py FILE NAME...   one line a NAME: the calls of every function whose name
                                      contains NAME, summed over all callers
"""
import re
import sys


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: callgrind_calls.py FILE NAME...")
    names = {}  # compressed id -> function name
    calls = {}  # function name -> calls
    target = None
    with open(sys.argv[1]) as data:
        for line in data:
            match = re.match(r"c?fn=\((\d+)\)(?: (.*))?", line)
            if match:
                if match.group(2):
                    names[match.group(1)] = match.group(2)
                if line.startswith("cfn="):
                    target = names.get(match.group(1))
                continue
            if line.startswith("calls=") and target is not None:
                calls[target] = calls.get(target, 0) + int(line.split()[0][6:])
    for wanted in sys.argv[2:]:
        total = sum(count for name, count in calls.items() if wanted in name)
        print(f"{wanted} {total}")


main()
