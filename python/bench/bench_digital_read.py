"""A digital read through the package against the same export called bare
through ctypes, on the simulated card: prints both times and their ratio
(the aim: package / bare <= 1.5). Not a test.

    python bench_digital_read.py [--reads N] [--runs R]
"""

import argparse
import ctypes
import time

import vx40


def fastest(function, reads: int, runs: int) -> float:
    """The fastest of ``runs`` runs of ``reads`` calls, in seconds per call."""
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        for _ in range(reads):
            function()
        best = min(best, (time.perf_counter() - start) / reads)
    return best


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--reads", type=int, default=20000)
    parser.add_argument("--runs", type=int, default=15)
    arguments = parser.parse_args()
    with vx40.simulate("ML11-16-24"), vx40.open() as rack:
        slot = rack.card(1).slot("A")
        # The bare call: the same library, its prototype as a C program has it.
        bare_library = ctypes.CDLL(str(vx40.library_paths()[0]))
        export = bare_library.VX40_ML11_16Entrees
        export.argtypes = [ctypes.c_uint8, ctypes.c_uint8, ctypes.POINTER(ctypes.c_uint16)]
        export.restype = ctypes.c_int
        value = ctypes.c_uint16()

        def bare() -> None:
            if not export(1, 1, ctypes.byref(value)):
                raise RuntimeError("the bare read failed")

        package, direct = float("inf"), float("inf")
        for _ in range(arguments.runs):  # interleaved, so that both see the same machine
            package = min(package, fastest(slot.read, arguments.reads, 1))
            direct = min(direct, fastest(bare, arguments.reads, 1))
    print(f"package slot.read():       {package * 1e6:8.3f} us")
    print(f"bare ctypes export call:   {direct * 1e6:8.3f} us")
    print(f"ratio package / bare:      {package / direct:8.3f}  (aim <= 1.5)")


if __name__ == "__main__":
    main()
