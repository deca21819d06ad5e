"""Switches the lines of a digital output module on one after the other.

    python toggle_outputs.py --card 1 --slot B --rounds 3
    python toggle_outputs.py --simulate                 # the demo rack's first output module
"""

import argparse
import contextlib
import sys
import time

import vx40

OUTPUT_FAMILIES = ("digital-out", "digital-io")


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--simulate", nargs="?", const="", metavar="RACK")
    parser.add_argument("--card", type=int, default=1)
    parser.add_argument("--slot", help="the slot A..H (default: the card's first output module)")
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--step-ms", type=int, default=50)
    arguments = parser.parse_args()
    with contextlib.ExitStack() as stack:
        if arguments.simulate is not None:
            stack.enter_context(vx40.simulate(arguments.simulate))
        card = stack.enter_context(vx40.open()).card(arguments.card)
        slots = [card.slot(arguments.slot)] if arguments.slot else card.slots
        module = next((s for s in slots if s.family in OUTPUT_FAMILIES), None)
        if module is None:
            sys.exit("toggle_outputs: no digital output module there")
        print(f"card {card.number} slot {module.letter}: {module.model}, "
              f"{module.output_lines} outputs")
        try:
            for _ in range(arguments.rounds):
                for line in range(1, module.output_lines + 1):
                    module.write(1 << (line - 1))  # the whole word: one line on
                    print(f"S {line} on")
                    time.sleep(arguments.step_ms / 1000)
        finally:
            module.write(0)


if __name__ == "__main__":
    main()
