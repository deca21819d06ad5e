"""A Python program that drives the simulated rack through ctypes, starts a
card's polling thread with a Python callback and ends while it runs. The
interpreter is gone before the C runtime's exit handlers run: the process
must still end at once with the script's exit code, without the callback
being called into the finished interpreter.

Arguments: LIBRARY SIMULATOR_LIBRARY."""
import ctypes
import sys
import threading

EXIT_CODE = 7


class PollRecord(ctypes.Structure):
    _fields_ = [("Bytes", ctypes.c_uint8 * 8)]


def main(library_path, simulator_path):
    library = ctypes.CDLL(library_path)
    simulator = ctypes.CDLL(simulator_path)
    simulator.VX40_Sim_Install.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_size_t]
    library.VX40_OpenDevices.argtypes = [ctypes.POINTER(ctypes.c_uint8)]
    callback_type = ctypes.CFUNCTYPE(None, PollRecord)
    library.VX40_Timer.argtypes = [ctypes.c_uint8, callback_type, ctypes.c_uint32]
    library.VX40_errors.restype = ctypes.c_uint32

    polled = threading.Event()
    cards = []

    def on_poll(record):
        cards.append(record.Bytes[0])
        polled.set()

    on_poll_c = callback_type(on_poll)  # kept alive until the end
    count = ctypes.c_uint8(0)
    if not (simulator.VX40_Sim_Install(b"ML11-16-24", None, 0)
            and library.VX40_OpenDevices(ctypes.byref(count))
            and library.VX40_Timer(1, on_poll_c, 5)):
        print("set-up failed: 0x%08X" % library.VX40_errors(), file=sys.stderr)
        return 2
    if not polled.wait(30) or cards[0] != 1:
        print("no callback for card 1", file=sys.stderr)
        return 2
    return EXIT_CODE


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
