"""The simulated card (libvx40sim) for demonstrations and tests."""

from __future__ import annotations

import ctypes
from collections.abc import Iterable, Sequence
from typing import Any

from . import _native, errors
from .conversions import check_code
from .slots import check_word, slot_number

_BUSY = "while a card is open"

# The faults that `faults=` may name, with the number of their arguments.
FAULTS = {"unplug": 1, "plug": 1, "fail_next_transfer": 2, "fail_next_read": 2}

_current: Simulation | None = None


def demo_rack() -> str:
    """The rack text of the demo rack: two cards holding every family."""
    return _native.sim_library().VX40_Sim_DemoRack().decode("ascii")


class Simulation:
    """A simulated rack installed as the library's driver.

    ``rack`` is a rack text: cards separated by ";", each with up to eight
    slots A..H separated by ",", a slot a model name ("ML11-16-24", "MR21-20",
    "MQ31"...), "-" or "Vide" for an empty slot, or three identification bytes
    ("01:10:24"); "" is the demo rack. The simulated modules behave as on a
    bench: digital inputs walk, outputs keep what was written, analog inputs
    follow slow sine waves, counters count ten steps a second.

    Cards are numbered as in the rack text (1 first), slots by letter or
    number. Faults for an application's tests: :meth:`unplug`, :meth:`plug`,
    :meth:`fail_next_transfer`, :meth:`fail_next_read`; fixed inputs:
    :meth:`hold_inputs`, :meth:`hold_analog_inputs`; what the outputs hold:
    :meth:`output_word`, :meth:`analog_outputs`, :meth:`configuration`;
    a manual clock: :meth:`set_time`.

    Use ``with vx40.simulate(rack):``; leaving the block closes the open
    cards and restores the platform's own driver.
    """

    def __init__(self, rack: str = "", faults: Iterable[Sequence[Any]] = ()) -> None:
        if not isinstance(rack, str):
            raise TypeError(f"a rack text is a str, not {type(rack).__name__}")
        self.rack = rack
        self._faults = [tuple(fault) for fault in faults]
        for fault in self._faults:
            if not fault or fault[0] not in FAULTS or len(fault) != 1 + FAULTS[fault[0]]:
                raise ValueError(f"unknown fault {fault!r}: faults are "
                                 + ", ".join(f"({name!r}, card{', code' * (n - 1)})"
                                             for name, n in FAULTS.items()))
        self._installed = False

    def __repr__(self) -> str:
        state = "installed" if self._installed else "not installed"
        return f"<vx40.Simulation {self.rack or 'demo rack'!r} ({state})>"

    def __enter__(self) -> Simulation:
        if not self._installed:
            self.install()
        return self

    def __exit__(self, *exc_info: object) -> None:
        self.uninstall()

    def install(self) -> None:
        """Installs the rack as the library's driver, then applies the faults
        given. ValueError for a bad rack text (the message names the card and
        slot); Vx40Error (``ERR_DRIVER_BUSY``) while a card is open."""
        global _current
        sim = _native.sim_library()
        message = ctypes.create_string_buffer(512)
        if not sim.VX40_Sim_Install(self.rack.encode("cp1252", "replace"), message, len(message)):
            text = message.value.decode("cp1252", "replace")
            if _BUSY in text:
                raise errors.library_error(errors.ERR_DRIVER_BUSY, text)
            raise ValueError(f"bad rack text {self.rack!r}: {text}")
        _current = self
        self._installed = True
        for name, *arguments in self._faults:
            getattr(self, name)(*arguments)

    def uninstall(self) -> None:
        """Closes the open cards (their polling threads first) and restores
        the platform's own driver."""
        global _current
        if not self._installed:
            return
        self._installed = False
        if _current is not self:
            return  # another simulation replaced this one
        _current = None
        from .rack import open_rack

        rack = open_rack()
        if rack is not None:
            rack.close()
        _native.sim_library().VX40_Sim_Uninstall()

    def _control(self, name: str, *arguments: Any) -> None:
        if not self._installed or _current is not self:
            raise RuntimeError("this simulation is not installed")
        if not getattr(_native.sim_library(), name)(*arguments):
            raise ValueError(f"the simulated rack has no such card or slot ({arguments[:2]})")

    @staticmethod
    def _card(card: int) -> int:
        if isinstance(card, bool) or not isinstance(card, int):
            raise TypeError(f"a card number is an int, not {type(card).__name__}")
        return card

    def unplug(self, card: int) -> None:
        """Unplugs the card: probes fail, transfers fail with ENODEV (a
        TransferError), also after plugging it in again until it is opened again."""
        self._control("VX40_Sim_Unplug", self._card(card))

    def plug(self, card: int) -> None:
        """Plugs the card in again; a new ``vx40.open()`` finds it."""
        self._control("VX40_Sim_Plug", self._card(card))

    def fail_next_transfer(self, card: int, code: int) -> None:
        """The card's next bulk transfer fails with this system code (an errno)."""
        self._control("VX40_Sim_FailNextTransfer", self._card(card), check_word(code, 32, "a code"))

    def fail_next_read(self, card: int, code: int) -> None:
        """The card's next bulk read fails with this system code (an errno)."""
        self._control("VX40_Sim_FailNextRead", self._card(card), check_word(code, 32, "a code"))

    def hold_inputs(self, card: int, slot: int | str, lines: int) -> None:
        """Fixes a digital input module's lines (bit k-1 = line k, 1 =
        active, as ``read()`` gives them); they no longer walk."""
        word = check_word(lines, 32, "the lines")
        self._control("VX40_Sim_HoldInputs", self._card(card), slot_number(slot),
                      ~word & 0xFFFFFFFF)  # the card sends its inputs complemented

    def hold_analog_inputs(self, card: int, slot: int | str, codes: Sequence[int]) -> None:
        """Fixes an analog input module's eight codes (0..4095, channel 1 first)."""
        checked = [check_code(code) for code in codes]
        if len(checked) != 8:
            raise ValueError("an analog input module has eight channels")
        self._control("VX40_Sim_HoldAnalogInputs", self._card(card), slot_number(slot),
                      (ctypes.c_uint16 * 8)(*checked))

    def output_word(self, card: int, slot: int | str) -> int:
        """What a digital output module's lines hold, or a counter's value."""
        word = ctypes.c_uint32()
        self._control("VX40_Sim_OutputWord", self._card(card), slot_number(slot),
                      ctypes.byref(word))
        return word.value

    def analog_outputs(self, card: int, slot: int | str) -> list[int]:
        """The four codes an analog output module holds."""
        codes = (ctypes.c_uint16 * 4)()
        self._control("VX40_Sim_AnalogOutputs", self._card(card), slot_number(slot), codes)
        return list(codes)

    def configuration(self, card: int, slot: int | str) -> int:
        """A counter's configuration byte."""
        value = ctypes.c_uint8()
        self._control("VX40_Sim_Configuration", self._card(card), slot_number(slot),
                      ctypes.byref(value))
        return value.value

    def set_time(self, seconds: float) -> None:
        """Switches the simulation to a manual clock that stands at ``seconds``
        until set again (inputs stop walking, counters stop counting)."""
        if not self._installed or _current is not self:
            raise RuntimeError("this simulation is not installed")
        _native.sim_library().VX40_Sim_SetTime(float(seconds))


def simulate(rack: str = "", faults: Iterable[Sequence[Any]] = ()) -> Simulation:
    """Installs a simulated rack and returns its :class:`Simulation`; use as
    ``with vx40.simulate("ML11-16-24,MR21-20;MQ31"):`` (``simulate()`` for
    the demo rack). ``faults`` are applied at once, each a tuple naming a
    Simulation method and its arguments: ``("unplug", 2)``,
    ``("fail_next_transfer", 1, errno.EIO)``, ``("fail_next_read", 1,
    errno.EPIPE)``, ``("plug", 2)``."""
    simulation = Simulation(rack, faults)
    simulation.install()
    return simulation
