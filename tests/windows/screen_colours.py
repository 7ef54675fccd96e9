#!/usr/bin/env python3
"""Checks the colours of a screenshot (an xwd dump of an Xvfb screen): for each
RED,GREEN,BLUE:LENGTH given, some row of the screen must hold LENGTH pixels of exactly that
colour side by side, as the background of a run of cells shows it. A cell's background is
one colour across its whole width: stripes, a wrong colour or a gap between cells fail.
    screen_colours.py SHOT.xwd WIDTH HEIGHT R,G,B:LENGTH...
Only the top left WIDTH x HEIGHT of the screen is looked at."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xwd_to_png import read_xwd  # noqa: E402


def longest_run(rows, colour):
    best = 0
    for row in rows:
        run = 0
        for pixel in row:
            run = run + 1 if pixel == colour else 0
            best = max(best, run)
    return best


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    rows = read_xwd(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]))
    failed = False
    for wanted in sys.argv[4:]:
        colour_text, length = wanted.split(':')
        colour = tuple(int(c) for c in colour_text.split(','))
        run = longest_run(rows, colour)
        print(f'colour {colour}: longest run {run} pixels, {length} wanted')
        failed |= run < int(length)
    sys.exit(1 if failed else 0)


if __name__ == '__main__':
    main()
