#!/usr/bin/env python3
"""Every row of the export table has its own prototype in the public headers,
under a documentation block that names the row's ordinal (@ordinal{N}), and
no header declares an export that the table lacks. The compiler checks the
types (vx40.h declares the rows again); this checks that nothing is missing.

check_header_prototypes.py vx40_exports.h vx40.h [vx40_driver.h ...]"""
import re
import sys

ROW = re.compile(r"X\((\d+),\s*[A-Za-z0-9_ *]+,\s*(VX40_[A-Za-z0-9_]+),")
PROTOTYPE = re.compile(r"^VX40_API\b[^;(]*\bVX40_CALL\s+(VX40_[A-Za-z0-9_]+)\s*\(", re.M)
BLOCK_BEFORE = re.compile(r"/\*\*((?:[^*]|\*(?!/))*)\*/\s*$")


def main(table_path, headers):
    with open(table_path, encoding="utf-8") as f:
        table = {name: int(ordinal) for ordinal, name in ROW.findall(f.read())}
    problems = []
    documented = {}
    for header in headers:
        with open(header, encoding="utf-8") as f:
            text = f.read()
        for match in PROTOTYPE.finditer(text):
            name = match.group(1)
            block = BLOCK_BEFORE.search(text, 0, match.start())
            if not block:
                problems.append(f"{header}: {name} has no documentation block")
                continue
            ordinal = re.search(r"@ordinal\{(\d+)\}", block.group(1))
            if not ordinal:
                problems.append(f"{header}: the documentation of {name} names no @ordinal{{N}}")
                continue
            if name in documented:
                problems.append(f"{header}: {name} declared twice")
            documented[name] = int(ordinal.group(1))
    for name, ordinal in sorted(table.items(), key=lambda item: item[1]):
        if name not in documented:
            problems.append(f"{name} (ordinal {ordinal}) has no documented prototype")
        elif documented[name] != ordinal:
            problems.append(f"{name}: the documentation says ordinal {documented[name]}, "
                            f"the table {ordinal}")
    for name in sorted(set(documented) - set(table)):
        problems.append(f"{name} is declared in the headers but is no row of the export table")
    for problem in problems:
        print(problem, file=sys.stderr)
    if not problems:
        print(f"{len(table)} exports, each with its documented prototype")
    return 1 if problems or not table else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2:]))
