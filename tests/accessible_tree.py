#!/usr/bin/python3
"""What a screen reader finds of a program at the accessibility bus (AT-SPI).

    accessible_tree.py PID [WINDOW]

Waits until the program with process id PID shows at the bus, with a window
named WINDOW when one is given, then prints each of its accessibles on a
line: depth, role, name, its place on the screen as "x y width height", and
its value where it has one (a progress bar's, say), separated by tabs. Of an
accessible's children only the first hundred are printed: a list of a
record's ten million lines has as many. Exits with status 1 when the program
has not shown within 30 seconds.
"""

import sys
import time

import pyatspi

# Children printed of any one accessible.
MOST_CHILDREN = 100


def application(pid, window):
    """The program's accessible application, once it shows with its window."""
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        candidate = desktop.getChildAtIndex(index)
        try:
            if candidate is None or candidate.get_process_id() != pid:
                continue
            names = [candidate.getChildAtIndex(k).name for k in range(candidate.childCount)]
        except Exception:  # the program is still getting to the bus, or has left it
            continue
        if window is None or window in names:
            return candidate
    return None


def lines(accessible, depth=0):
    """The accessible and everything within it, one line each."""
    try:
        extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        place = f"{extents.x} {extents.y} {extents.width} {extents.height}"
    except NotImplementedError:
        place = ""
    try:
        value = f"{accessible.queryValue().currentValue:g}"
    except NotImplementedError:
        value = ""
    yield f"{depth}\t{accessible.getRoleName()}\t{accessible.name}\t{place}\t{value}"
    for index in range(min(accessible.childCount, MOST_CHILDREN)):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            yield from lines(child, depth + 1)


def main():
    pid = int(sys.argv[1])
    window = sys.argv[2] if len(sys.argv) > 2 else None
    deadline = time.monotonic() + 30
    while (found := application(pid, window)) is None:
        if time.monotonic() > deadline:
            print(f"no program {pid} at the accessibility bus", file=sys.stderr)
            return 1
        time.sleep(0.1)
    for line in lines(found):
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
