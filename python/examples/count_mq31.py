"""Presets an MQ31 counter, then shows its value and interrupt state.

    python count_mq31.py --card 1 --slot G --preset 1000 --seconds 2
    python count_mq31.py --simulate                     # the demo rack's MQ31
"""

import argparse
import contextlib
import sys
import time

import vx40


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--simulate", nargs="?", const="", metavar="RACK")
    parser.add_argument("--preset", type=int, default=0)
    parser.add_argument("--configuration", type=lambda text: int(text, 0), default=0,
                        help="the configuration byte, passed to the module unchanged")
    parser.add_argument("--seconds", type=float, default=1.0)
    arguments = parser.parse_args()
    with contextlib.ExitStack() as stack:
        if arguments.simulate is not None:
            stack.enter_context(vx40.simulate(arguments.simulate))
        rack = stack.enter_context(vx40.open())
        counter = next((slot for card in rack.cards for slot in card.slots
                        if slot.model == "MQ31"), None)
        if counter is None:
            sys.exit("count_mq31: no MQ31 found")
        counter.configure(arguments.configuration)
        counter.preset(arguments.preset)
        print(f"card {counter.card.number} slot {counter.letter}: preset {arguments.preset}")
        end = time.monotonic() + arguments.seconds
        while time.monotonic() < end:
            time.sleep(0.25)
            print(f"value {counter.read():>10}  interrupt state 0x{counter.irq():02X}")


if __name__ == "__main__":
    main()
