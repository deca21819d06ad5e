"""The open cards: :func:`open`, :class:`Rack` and :class:`Card`."""

from __future__ import annotations

import ctypes
import errno
import os
import threading
from collections.abc import Callable
from typing import TYPE_CHECKING, Any

from . import _native, errors
from .models import model_for
from .slots import Slot, slot_number

if TYPE_CHECKING:
    from .frame import Frame
    from .polling import PollHandle, PollIterator, PollRecord

# The library keeps one set of open cards for the whole process; so does the package.
_state_lock = threading.Lock()
_open_rack: Rack | None = None


def _decode(text: bytes | None) -> str:
    return text.decode("cp1252", "replace") if text else ""


class Card:
    """One open card: ``number`` (1..4), ``slots`` (the eight :class:`Slot`
    objects A..H, as identified when the rack was opened or by
    :meth:`identify`), ``timer_started``.

    Operations on a card hold its lock, so that several threads may use it;
    a frame (:meth:`frame`) holds it for its whole exchange.
    """

    def __init__(self, number: int) -> None:
        self.number = number
        self.slots: tuple[Slot, ...] = ()
        self.timer_started = 0
        self._lock = threading.RLock()
        self._open = True
        # Polling: the handles running, and whether a thread stopped from its own
        # callback still waits to be released by a stop from another thread.
        self._timer_lock = threading.Lock()
        self._handles: list[PollHandle] = []
        self._release_pending = False

    def __repr__(self) -> str:
        state = "open" if self._open else "closed"
        return f"<vx40.Card {self.number} ({state}): {', '.join(s.model for s in self.slots)}>"

    @property
    def is_open(self) -> bool:
        """True until the card or its rack is closed."""
        return self._open

    def slot(self, slot: int | str) -> Slot:
        """The slot by letter ("A".."H") or number (1..8)."""
        return self.slots[slot_number(slot) - 1]

    def _call(self, export: str, *arguments: Any, place: str = "") -> None:
        """Calls an export for this card; raises the error it reports."""
        function = getattr(_native.library(), export)
        with self._lock:
            if not self._open:
                raise self._closed()
            if not function(self.number, *arguments):
                raise self._failure(place)

    def _closed(self) -> errors.Vx40Error:
        return errors.library_error(errors.ERR_CARD_NOT_OPEN, f"card {self.number} is closed",
                                    errors.NoCardError)

    def _failure(self, place: str) -> Exception:
        """The error of the export that just failed on this thread."""
        return errors.error_for(_native.library().VX40_errors(), place or f"card {self.number}")

    def identify(self) -> tuple[Slot, ...]:
        """Asks the card which modules sit in its slots; renews ``slots``."""
        info = _native.ModuleInfo()
        self._call("VX40_GetInfosModule", 0, ctypes.byref(info))
        slots = []
        for index in range(8):
            name = _decode(info.ModelName[index])
            entry = (info.ModuleType[index], info.ChannelCode[index], info.RangeCode[index], name,
                     _decode(info.Description[index]))
            slots.append(Slot(self, index + 1, entry,
                              model_for(info.ModuleType[index], info.ChannelCode[index], name)))
        self.slots = tuple(slots)
        self.timer_started = info.TimerStarted
        return self.slots

    def frame(self) -> Frame:
        """A frame-mode exchange: ``with card.frame() as f:`` queue outputs
        (``f.write(slot, value)``) and read requests (``r = f.request(slot)``);
        on leaving the block they travel in one transfer and the answers come
        back in one, after which ``r.value`` holds each answer. See
        :class:`vx40.Frame`."""
        from .frame import Frame

        return Frame(self)

    def poll(self, period_ms: int = 20) -> PollIterator:
        """An iterator of :class:`vx40.PollRecord`, one per period of the
        card's polling thread (the library's ``VX40_Timer``), the first one
        period after the start. The thread stops when the loop ends (the
        iterator is closed or dropped), or when the card closes; one polling
        thread per card."""
        from .polling import PollIterator

        return PollIterator(self, period_ms)

    def on_poll(self, period_ms: int, callback: Callable[[PollRecord], object]) -> PollHandle:
        """Starts the card's polling thread, which calls ``callback(record)``
        once per period. The callback runs on that thread, not on the caller's:
        it may use this card (calls are kept apart by the card's lock), and its
        exceptions are printed and do not stop the thread. Returns a handle
        whose ``stop()`` ends the thread; no call of the callback follows
        ``stop()``, the card's close, or the start of the interpreter's exit."""
        from .polling import PollHandle

        return PollHandle(self, period_ms, callback)

    def close(self) -> None:
        """Stops the card's polling thread, restarts the card's controller and
        closes the card. Closing a closed card does nothing."""
        self._stop_polling()
        with self._lock:
            if not self._open:
                return
            self._open = False
            lib = _native.library()
            if not lib.VX40_CloseDevice(self.number):
                raise errors.error_for(lib.VX40_errors(), f"card {self.number}", exchange=True)

    def _stop_polling(self) -> None:
        for handle in list(self._handles):
            handle.stop()
        self._release_stopped_thread()

    def _release_stopped_thread(self) -> None:
        with self._timer_lock:
            if self._release_pending and _native.library().VX40_Stop_Timer(self.number):
                self._release_pending = False


class Rack:
    """The cards opened by :func:`open`: ``cards`` (a list of :class:`Card`,
    card 1 first). A context manager; :meth:`close` closes every card."""

    def __init__(self, cards: list[Card]) -> None:
        self.cards = cards

    def __repr__(self) -> str:
        return f"<vx40.Rack of {len(self.cards)} card(s)>"

    def __enter__(self) -> Rack:
        return self

    def __exit__(self, *exc_info: object) -> None:
        self.close()

    def card(self, number: int) -> Card:
        """Card ``number`` (1..len(cards))."""
        if isinstance(number, bool) or not isinstance(number, int):
            raise TypeError(f"a card number is an int, not {type(number).__name__}")
        if not 1 <= number <= len(self.cards):
            raise ValueError(f"no card {number}: the rack has {len(self.cards)} card(s)")
        return self.cards[number - 1]

    @property
    def is_open(self) -> bool:
        """True while a card of the rack is open."""
        return any(card.is_open for card in self.cards)

    def close(self) -> None:
        """Stops the polling threads, then restarts and closes every card
        (``VX40_CloseAll``). Closing a closed rack does nothing."""
        global _open_rack
        with _state_lock:
            if _open_rack is not self:
                return
            _open_rack = None
        for card in self.cards:
            card._stop_polling()
        for card in self.cards:
            card._lock.acquire()
        try:
            for card in self.cards:
                card._open = False
            lib = _native.library()
            if not lib.VX40_CloseAll():
                raise errors.error_for(lib.VX40_errors(), "closing the cards")
        finally:
            for card in self.cards:
                card._lock.release()


def open() -> Rack:  # noqa: A001 - vx40.open() is the package's entry point
    """Opens every card found (``VX40_OpenDevices``, up to four, numbered in
    the order the driver devices are found) and identifies each one's
    modules. Use as ``with vx40.open() as rack:``.

    Raises :class:`vx40.NoCardError` when no card is found; when a card was
    found but could not be opened, the error's ``device`` and ``reason`` say
    which and why (``EACCES``: no rights on the device node). Raises
    RuntimeError while another rack of this process is open.
    """
    global _open_rack
    lib = _native.library()
    with _state_lock:
        if _open_rack is not None:
            raise RuntimeError("vx40: the cards are already open; close that rack first")
        count = ctypes.c_uint8()
        if not lib.VX40_OpenDevices(ctypes.byref(count)):
            raise _open_failure(lib, lib.VX40_errors())
        cards = [Card(number) for number in range(1, count.value + 1)]
        rack = Rack(cards)
        _open_rack = rack
    try:
        for card in cards:
            card.identify()
    except BaseException:
        rack.close()
        raise
    return rack


def _open_failure(lib: ctypes.CDLL, code: int) -> Exception:
    failure = errors.error_for(code, exchange=False)
    device = ctypes.create_string_buffer(256)
    reason = lib.VX40_LastOpenFailure(device, len(device))
    if reason and isinstance(failure, errors.NoCardError):
        node = _decode(device.value)
        failure.message += f"; {node} could not be opened: {_system_text(reason)}"
        failure.device, failure.reason = node, reason
    return failure


def _system_text(code: int) -> str:
    return f"{errno.errorcode.get(code, 'system code')} ({code}): {os.strerror(code)}"


def open_rack() -> Rack | None:
    """The rack open now in this process, if any."""
    return _open_rack
