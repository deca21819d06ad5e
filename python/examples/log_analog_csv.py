"""Logs the eight channels of an analog input module to CSV, one row per period.

    python log_analog_csv.py --card 1 --slot B --period-ms 100 --count 50 > log.csv
    python log_analog_csv.py --simulate --count 5      # the demo rack's first analog input module
"""

import argparse
import contextlib
import csv
import sys
import time

import vx40


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--simulate", nargs="?", const="", metavar="RACK")
    parser.add_argument("--card", type=int, help="the card (default: the first with analog inputs)")
    parser.add_argument("--slot", help="the slot A..H (default: its first analog input module)")
    parser.add_argument("--period-ms", type=int, default=100)
    parser.add_argument("--count", type=int, default=10, help="rows to write")
    arguments = parser.parse_args()
    with contextlib.ExitStack() as stack:
        if arguments.simulate is not None:
            stack.enter_context(vx40.simulate(arguments.simulate))
        rack = stack.enter_context(vx40.open())
        module = choose(rack, arguments.card, arguments.slot)
        out = csv.writer(sys.stdout)
        out.writerow(["seconds"] + [f"E{k} ({module.unit})" for k in range(1, 9)])
        start = time.monotonic()
        # The polling thread paces the loop; records wait while a row is written.
        for record in module.card.poll(arguments.period_ms):
            out.writerow([f"{record.time - start:.3f}"] + [f"{v:.4f}" for v in module.read()])
            if record.index == arguments.count:
                break


def choose(rack: vx40.Rack, card: int | None, slot: str | None) -> vx40.Slot:
    cards = [rack.card(card)] if card else rack.cards
    for candidate in cards:
        for module in ([candidate.slot(slot)] if slot else candidate.slots):
            if module.family == "analog-in":
                return module
    sys.exit("log_analog_csv: no analog input module there")


if __name__ == "__main__":
    main()
