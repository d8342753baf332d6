#!/usr/bin/env python3
"""Writes the exact odds of attacks fought to the end, for the odds tests.

usage: make_exact_table.py > ../data/odds_exact.csv

A simple recursion over exact fractions, independent of the program's propagation: from a attackers
and d defenders (both whole and at least 1) the exchange has m = min(a, d) pairs, each lost by the
defender with probability 15/36 and by the attacker otherwise, and the battle goes on until one side
has no armies left. Each row holds the chance that the defender falls, the armies the attacker has
left on average when it does, and the defenders left on average when the attacker falls, as decimals
with 25 significant digits.
"""
import sys
from decimal import Decimal, getcontext
from fractions import Fraction
from functools import lru_cache
from math import comb

P_DEFENDER_LOSES = Fraction(15, 36)

# Every pair up to 10 against 10, then larger counts, including the rare outcomes at the edges.
PAIRS = [(a, d) for a in range(1, 11) for d in range(1, 11)] + [
    (1, 30), (30, 1), (2, 300), (300, 2), (1, 1500), (1500, 1), (3, 1500), (1500, 3),
    (5, 200), (200, 5), (20, 20), (25, 12), (12, 25), (45, 30), (30, 45), (60, 60), (80, 100),
    (100, 80), (120, 120), (10, 1500), (1500, 10), (40, 400), (400, 40), (150, 250),
    (250, 150), (200, 200),
]


@lru_cache(maxsize=None)
def outcome(a, d):
    """(P(win), E[attackers left; win], P(loss), E[defenders left; loss]) from a against d."""
    if d == 0:
        return (Fraction(1), Fraction(a), Fraction(0), Fraction(0))
    if a == 0:
        return (Fraction(0), Fraction(0), Fraction(1), Fraction(d))
    m = min(a, d)
    p, q = P_DEFENDER_LOSES, 1 - P_DEFENDER_LOSES
    sums = [Fraction(0)] * 4
    for k in range(m + 1):  # k pairs lost by the defender, m - k by the attacker
        weight = comb(m, k) * p**k * q ** (m - k)
        for i, value in enumerate(outcome(a - (m - k), d - k)):
            sums[i] += weight * value
    return tuple(sums)


def decimal(x):
    return str(Decimal(x.numerator) / Decimal(x.denominator))


def main():
    sys.setrecursionlimit(100000)
    getcontext().prec = 25
    print("attackers,defenders,win,attackersLeftIfWon,defendersLeftIfLost")
    for a, d in PAIRS:
        win, won_left, loss, lost_left = outcome(a, d)
        print(f"{a},{d},{decimal(win)},{decimal(won_left / win)},{decimal(lost_left / loss)}")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
