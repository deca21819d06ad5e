"""One slot of a card and the operations of the module in it."""

from __future__ import annotations

import ctypes
from collections.abc import Callable, Sequence
from typing import TYPE_CHECKING

from . import _native, errors
from .conversions import AnalogScale, check_code
from .models import Model

if TYPE_CHECKING:
    from .rack import Card

SLOT_LETTERS = "ABCDEFGH"


def slot_number(slot: int | str) -> int:
    """1..8 from a slot letter "A".."H" (either case) or a number 1..8."""
    if isinstance(slot, str):
        letter = slot.strip().upper()
        if len(letter) == 1 and letter in SLOT_LETTERS:
            return SLOT_LETTERS.index(letter) + 1
        raise ValueError(f"no slot {slot!r}: slots are A to H")
    if isinstance(slot, bool) or not isinstance(slot, int):
        raise TypeError(f"a slot is a letter A..H or a number 1..8, not {type(slot).__name__}")
    if not 1 <= slot <= 8:
        raise ValueError(f"no slot {slot}: slots are 1 to 8")
    return slot


def check_word(value: object, lines: int, what: str) -> int:
    """A digital word for ``lines`` lines; TypeError or ValueError otherwise."""
    if isinstance(value, bool) or not isinstance(value, int):
        raise TypeError(f"{what} is an int, not {type(value).__name__}")
    if not 0 <= value < 1 << lines:
        raise ValueError(f"{what} 0x{value:X} does not fit {lines} lines (0..0x{(1 << lines) - 1:X})")
    return value


class Slot:
    """Slot A..H of a card and the module identified in it.

    Attributes: ``card``, ``number`` (1..8), ``letter`` ("A".."H"), ``model``
    ("ML11-16-24") and ``description`` (the library's French text, decoded
    from Windows-1252), ``family`` (one of ``vx40.FAMILIES``), the three
    identification bytes ``module_type``, ``channel_code``, ``range_code``,
    and for analog modules ``unit`` ("V" or "mA") and ``range`` (low, high).

    Each operation exists for the families that have it and raises
    :class:`vx40.UnsupportedError` for the others, before anything is sent:

    - digital-in, digital-io: ``read()`` the input word (bit k-1 = line k,
      1 = active, as the card's lines are);
    - digital-out, digital-io: ``write(word)`` the whole output word;
    - analog-in: ``read()`` the eight values in volts or mA, ``read_codes()``
      the eight codes 0..4095; the MR23 also ``write_byte(value)``;
    - analog-out: ``write(values)`` four values in volts or mA,
      ``write_codes(codes)`` four codes;
    - counter (the MQ31): ``read()`` the 32-bit value, ``preset(value)``,
      ``configure(byte)``, ``irq()`` the interrupt state byte.

    Calls on one card are kept apart by a lock, so that threads (a polling
    callback among them) may share a card.
    """

    def __init__(self, card: Card, number: int, info: tuple[int, int, int, str, str],
                 model: Model) -> None:
        self.card = card
        self.number = number
        self.letter = SLOT_LETTERS[number - 1]
        self.module_type, self.channel_code, self.range_code, self.model, self.description = info
        self._model = model
        self.family: str = model.family
        self.input_lines: int = model.input_lines
        self.output_lines: int = model.output_lines
        scale = model.scale
        self.unit: str | None = scale.unit if scale else None
        self.range: tuple[float, float] | None = (scale.low, scale.high) if scale else None
        self._digital_reader: Callable[[], int] | None = None

    def __repr__(self) -> str:
        return (f"<vx40.Slot card {self.card.number} slot {self.letter}: {self.model} "
                f"({self.family})>")

    @property
    def place(self) -> str:
        """"card 1 slot C", as messages name the slot."""
        return f"card {self.card.number} slot {self.letter}"

    # Checks shared with frames.

    def _unsupported(self, operation: str) -> errors.Vx40Error:
        return errors.library_error(
            errors.ERR_MODULE_TYPE,
            f"{self.place} holds {self.model} ({self.family}), which has no {operation}",
            errors.UnsupportedError)

    def _needs(self, export: str | None, operation: str) -> str:
        if export is None:
            raise self._unsupported(operation)
        return export

    def _scale(self, operation: str) -> AnalogScale:
        if self._model.scale is None:
            raise self._unsupported(operation)
        return self._model.scale

    # Reads.

    def read(self) -> int | list[float]:
        """The inputs: an int for digital inputs (bit k-1 = line k) and for the
        counter (its value), a list of eight floats for analog inputs (volts or
        mA, the test windows' conversions)."""
        reader = self._digital_reader
        if reader is not None:
            return reader()
        if self._model.counter:
            value = ctypes.c_uint32()
            self.card._call("VX40_MQ31_ReadValue", self.number, ctypes.byref(value), place=self.place)
            return value.value
        if self.family == "analog-in":
            scale = self._scale("read()")
            return [scale.value_of(code) for code in self.read_codes()]
        return self._make_digital_reader()()

    def _make_digital_reader(self) -> Callable[[], int]:
        # Digital inputs are read in tight loops: one closure holds what each
        # read needs, so that it costs little more than the bare export.
        export = getattr(_native.library(), self._needs(self._model.read, "read()"))
        # One buffer per slot: it is used only under the card's lock.
        value = (ctypes.c_uint16 if self.input_lines == 16 else ctypes.c_uint8)()
        pointer = ctypes.pointer(value)
        card, card_number, number, place = self.card, self.card.number, self.number, self.place
        lock = card._lock

        def read_inputs() -> int:
            with lock:
                if not card._open:
                    raise card._closed()
                if not export(card_number, number, pointer):
                    raise card._failure(place)
                return value.value

        self._digital_reader = read_inputs
        return read_inputs

    def read_codes(self) -> list[int]:
        """Analog inputs: the eight codes 0..4095, channel 1 first."""
        if self.family != "analog-in":
            raise self._unsupported("read_codes()")
        export = self._needs(self._model.read, "read_codes()")
        codes = (ctypes.c_uint16 * 8)()
        self.card._call(export, self.number, codes, place=self.place)
        return list(codes)

    # Writes.

    def write(self, value: int | Sequence[float]) -> None:
        """The outputs: an int word for digital outputs (bit k-1 = line k; the
        whole word is sent), four values in volts or mA for analog outputs
        (channel 1 first). A word that does not fit the lines, or a value
        outside the module's range, raises ValueError and nothing is sent."""
        if self.family == "analog-out":
            scale = self._scale("write()")
            self.write_codes([scale.nearest_code(item) for item in _four(value)])
            return
        export = self._needs(self._model.write, "write()")
        word = check_word(value, self.output_lines, "an output word")
        self.card._call(export, self.number, word, place=self.place)

    def write_codes(self, codes: Sequence[int]) -> None:
        """Analog outputs: four codes 0..4095, channel 1 first."""
        if self.family != "analog-out":
            raise self._unsupported("write_codes()")
        export = self._needs(self._model.write, "write_codes()")
        checked = [check_code(code) for code in _four(codes)]
        self.card._call(export, self.number, (ctypes.c_uint16 * 4)(*checked), place=self.place)

    def write_byte(self, value: int) -> None:
        """MR23 only: writes the module's output byte (0..255)."""
        export = self._needs(self._model.byte_output, "write_byte()")
        self.card._call(export, self.number, check_word(value, 8, "the output byte"),
                        place=self.place)

    # The counter.

    def _counter(self, operation: str) -> None:
        if not self._model.counter:
            raise self._unsupported(operation)

    def preset(self, value: int) -> None:
        """Counter: sets the counter value (0..2**32-1)."""
        self._counter("preset()")
        self.card._call("VX40_MQ31_LoadValue", self.number,
                        check_word(value, 32, "a counter value"), place=self.place)

    def configure(self, configuration: int) -> None:
        """Counter: writes the configuration byte (0..255), passed to the module unchanged."""
        self._counter("configure()")
        self.card._call("VX40_MQ31_LoadConfig", self.number,
                        check_word(configuration, 8, "the configuration"), place=self.place)

    def irq(self) -> int:
        """Counter: the interrupt state byte."""
        self._counter("irq()")
        state = ctypes.c_uint8()
        self.card._call("VX40_MQ31_ReadIRQ", self.number, ctypes.byref(state), place=self.place)
        return state.value


def _four(values: object) -> list:
    if isinstance(values, (str, bytes)) or not isinstance(values, Sequence):
        raise TypeError("analog outputs take a sequence of four values, channel 1 first")
    if len(values) != 4:
        raise ValueError(f"analog outputs take four values (all channels), not {len(values)}")
    return list(values)
