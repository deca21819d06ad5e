"""The analog scales: the very values of vx40-config's test windows and the
vx40 tool (their C++ conversions printed to 17 digits), at codes 0, 2048
and 4095, and the nearest codes they turn values into."""

import math

import pytest

from vx40.conversions import INPUT_SCALES, OUTPUT_SCALES, check_code

# (type code, unit, low, high, value at 0, at 2048, at 4095)
SCALES = [
    (0x11, "V", -10, 10, -10.0, 0.0024420024420024333, 10.0),
    (0x12, "V", 0, 5, 0.0, 2.5006105006105006, 5.0),
    (0x13, "mA", 0, 20, 0.0, 10.002442002442002, 20.0),
    (0x17, "mA", 4, 20, 4.0, 12.0, 19.99609375),
    (0x14, "V", 0, 10, 0.0, 5.0012210012210012, 10.0),
    (0x15, "V", -10, 10, -10.0, 0.0024420024420024333, 10.0),
    (0x16, "mA", 4, 20, 4.0, 12.0, 20.0),
]


@pytest.mark.parametrize("type_code,unit,low,high,at_0,at_2048,at_4095", SCALES)
def test_values_at_the_ends_and_the_middle(type_code, unit, low, high, at_0, at_2048, at_4095):
    scale = {**INPUT_SCALES, **OUTPUT_SCALES}[type_code]
    assert (scale.unit, scale.low, scale.high) == (unit, low, high)
    assert [scale.value_of(code) for code in (0, 2048, 4095)] == [at_0, at_2048, at_4095]


# (output type code, value, nearest code), from the tool's nearest_code
NEAREST = [
    (0x14, 0.0, 0), (0x14, 10.0, 4095), (0x14, 5.0, 2048), (0x14, 2.5, 1024),
    (0x15, -10.0, 0), (0x15, 10.0, 4095), (0x15, 0.0, 2048), (0x15, 5.0, 3071),
    (0x15, -2.5, 1536), (0x15, 2.5, 2559),
    (0x16, 4.0, 0), (0x16, 20.0, 4095), (0x16, 12.0, 2048), (0x16, 5.0, 256),
    (0x15, 5, 3071),  # an int is a value too
]


@pytest.mark.parametrize("type_code,value,code", NEAREST)
def test_nearest_code_rounds_half_away_from_zero(type_code, value, code):
    assert OUTPUT_SCALES[type_code].nearest_code(value) == code


@pytest.mark.parametrize("value", [-10.000001, 10.5, math.nan, math.inf, -math.inf])
def test_values_outside_the_range_are_refused(value):
    with pytest.raises(ValueError, match="outside the module's range -10 to 10 V"):
        OUTPUT_SCALES[0x15].nearest_code(value)


@pytest.mark.parametrize("value", ["5", None, True, [1.0]])
def test_values_that_are_no_numbers_are_refused(value):
    with pytest.raises(TypeError):
        OUTPUT_SCALES[0x14].nearest_code(value)


def test_codes_are_checked():
    assert check_code(4095) == 4095
    for bad, error in [(-1, ValueError), (4096, ValueError), (1.0, TypeError), (False, TypeError)]:
        with pytest.raises(error):
            check_code(bad)
