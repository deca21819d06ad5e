"""Lists the cards and the module in each slot.

    python list_rack.py                 # the cards on USB
    python list_rack.py --simulate      # the simulated demo rack
    python list_rack.py --simulate="ML11-16-24,MR21-20;MQ31"
"""

import argparse
import contextlib

import vx40


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--simulate", nargs="?", const="", metavar="RACK",
                        help="a simulated rack instead of the cards (the demo rack without RACK)")
    arguments = parser.parse_args()
    with contextlib.ExitStack() as stack:
        if arguments.simulate is not None:
            stack.enter_context(vx40.simulate(arguments.simulate))
        rack = stack.enter_context(vx40.open())
        for card in rack.cards:
            print(f"card {card.number}")
            for slot in card.slots:
                print(f"  {slot.letter}  {slot.model:<12} {slot.family:<12} {slot.description}")


if __name__ == "__main__":
    main()
