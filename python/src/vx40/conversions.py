"""Analog codes (0..4095) and the volts or milliamperes they stand for.

The scales are those of the test windows of vx40-config and of the ``vx40``
tool, computed with the same arithmetic, so that the three show the very
same values:

========  ============  ===========================================
Module    Range         Value of a code
========  ============  ===========================================
MR21      -10..10 V     code * 20 * (1/4095) - 10
MR22      0..5 V        code * 5 * (1/4095)
MR23      0..20 mA      code * 20 * (1/4095)
MR27      4..20 mA      code * 16 * (1/4096) + 4 (the conditioner's input)
MR24      0..10 V       code * 10 * (1/4095)
MR25      -10..10 V     code * 0.004884004884004884 - 10
MR26      4..20 mA      4 + (16 * code) // 4095 (whole milliamperes)
========  ============  ===========================================

A value to write becomes the code nearest to it on the module's linear
scale; a value outside the range is refused.
"""

from __future__ import annotations

import math
from collections.abc import Callable
from dataclasses import dataclass

MAX_CODE = 4095

# The double nearest 1/4095; every product is taken left to right.
_STEP = 1.0 / 4095.0


@dataclass(frozen=True)
class AnalogScale:
    """The unit ("V" or "mA"), the range and the conversion of an analog module."""

    unit: str
    low: float
    high: float
    value_of: Callable[[int], float]

    def nearest_code(self, value: float) -> int:
        """The code whose value lies nearest ``value``; ValueError outside low..high."""
        if isinstance(value, bool) or not isinstance(value, (int, float)):
            raise TypeError(f"an analog value is a number, not {type(value).__name__}")
        if not (self.low <= value <= self.high):  # NaN fails too
            raise ValueError(
                f"{value!r} {self.unit} is outside the module's range "
                f"{_shown(self.low)} to {_shown(self.high)} {self.unit}"
            )
        steps = (value - self.low) * MAX_CODE / (self.high - self.low)
        return min(max(_round_half_away(steps), 0), MAX_CODE)


def _shown(value: float) -> str:
    return f"{value:g}"


def _round_half_away(value: float) -> int:
    whole = math.trunc(value)
    rest = value - whole  # exact for doubles
    if rest >= 0.5:
        return whole + 1
    if rest <= -0.5:
        return whole - 1
    return whole


INPUT_SCALES: dict[int, AnalogScale] = {
    0x11: AnalogScale("V", -10.0, 10.0, lambda code: code * 20 * _STEP - 10),
    0x12: AnalogScale("V", 0.0, 5.0, lambda code: code * 5 * _STEP),
    0x13: AnalogScale("mA", 0.0, 20.0, lambda code: code * 20 * _STEP),
    0x17: AnalogScale("mA", 4.0, 20.0, lambda code: code * 16 * 0.000244140625 + 4),
}

OUTPUT_SCALES: dict[int, AnalogScale] = {
    0x14: AnalogScale("V", 0.0, 10.0, lambda code: code * 10 * _STEP),
    0x15: AnalogScale("V", -10.0, 10.0, lambda code: code * 0.004884004884004884 - 10),
    0x16: AnalogScale("mA", 4.0, 20.0, lambda code: float(4 + (16 * code) // 4095)),
}


def check_code(code: object) -> int:
    """``code`` as a 12-bit analog code; TypeError or ValueError otherwise."""
    if isinstance(code, bool) or not isinstance(code, int):
        raise TypeError(f"an analog code is an int, not {type(code).__name__}")
    if not 0 <= code <= MAX_CODE:
        raise ValueError(f"analog code {code} is outside 0..{MAX_CODE}")
    return code
