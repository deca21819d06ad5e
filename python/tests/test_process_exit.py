"""A Python process that ends while polling threads run: no crash, no hang,
no callback once the interpreter's exit has begun."""

import pytest

from conftest import run_python

# Registered before vx40 is imported, this handler runs after the package's
# own (atexit runs last in, first out): the calls must have stopped by then.
PROLOGUE = """
import atexit, sys, time
calls = [0]
def after_the_package():
    seen = calls[0]
    time.sleep(0.05)
    print("calls after exit:", calls[0] - seen, flush=True)
atexit.register(after_the_package)
import vx40
simulation = vx40.simulate("ML11-16-24,MR21-20;ML11-8-24")
rack = vx40.open()
def busy(record):
    calls[0] += 1
    rack.card(record.card).slot("A").read()
"""

ENDINGS = {
    "main returns": "rack.card(1).on_poll(1, busy)\ntime.sleep(0.05)",
    "two cards": "rack.card(1).on_poll(1, busy)\nrack.card(2).on_poll(1, busy)\ntime.sleep(0.05)",
    "iterator left open": "records = rack.card(1).poll(1)\nnext(records)\n"
                          "rack.card(2).on_poll(1, busy)\ntime.sleep(0.02)",
    "slow callback": "rack.card(1).on_poll(1, lambda r: (busy(r), time.sleep(0.02)))\n"
                     "time.sleep(0.05)",
    "sys.exit": "rack.card(1).on_poll(1, busy)\ntime.sleep(0.02)\nsys.exit(3)",
    "unhandled exception": "rack.card(1).on_poll(1, busy)\ntime.sleep(0.02)\nraise KeyError('x')",
}
EXIT_CODES = {"sys.exit": 3, "unhandled exception": 1}


@pytest.mark.parametrize("ending", ENDINGS)
def test_exit_with_polling_threads_running(ending):
    for _ in range(3):
        result = run_python(PROLOGUE + ENDINGS[ending], timeout=30)
        assert result.returncode == EXIT_CODES.get(ending, 0), result.stderr
        assert "calls after exit: 0" in result.stdout
        assert "Fatal Python error" not in result.stderr
        assert "Exception ignored" not in result.stderr
