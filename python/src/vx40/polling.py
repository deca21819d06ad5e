"""A card's polling thread (the library's ``VX40_Timer``) from Python.

The library calls back from its own thread. The package keeps every running
thread's handle; when the interpreter's exit begins (atexit) it drops every
later call and stops every thread, so that no Python code runs on a polling
thread once the interpreter is finalising.
"""

from __future__ import annotations

import atexit
import queue
import sys
import threading
import time
import traceback
from collections.abc import Callable, Iterator
from dataclasses import dataclass
from typing import TYPE_CHECKING

from . import _native, errors

if TYPE_CHECKING:
    from .rack import Card

_exiting = False


@dataclass(frozen=True, slots=True)
class PollRecord:
    """One period of a polling thread: ``card`` (its number), ``index`` (1 for
    the first period of this thread, then 2, 3...), ``time`` (the
    ``time.monotonic()`` of the call) and ``data``, the 8 bytes the library
    hands over (byte 0 the card number, byte 1 the value 1)."""

    card: int
    index: int
    time: float
    data: bytes


class PollHandle:
    """A running polling thread of a card (``card.on_poll``).

    ``stop()`` ends it: from another thread it waits for the thread's end,
    and the callback is not called again once it returns; from the callback
    itself the thread ends when the callback returns. ``running`` tells
    whether it was not stopped yet, ``count`` how many periods were delivered.
    """

    def __init__(self, card: Card, period_ms: int, callback: Callable[[PollRecord], object],
                 on_stop: Callable[[], object] | None = None) -> None:
        if isinstance(period_ms, bool) or not isinstance(period_ms, int):
            raise TypeError(f"period_ms is an int, not {type(period_ms).__name__}")
        if not 1 <= period_ms <= 0xFFFFFFFF:
            raise ValueError(f"period_ms {period_ms} is outside 1..4294967295")
        if not callable(callback):
            raise TypeError("the polling callback must be callable")
        self.card = card
        self.period_ms = period_ms
        self.count = 0
        self._callback = callback
        self._on_stop = on_stop
        self._stopped = False
        self._state = threading.Lock()
        # Kept alive as long as the library may call it.
        self._trampoline = _native.POLL_CALLBACK(self._on_period)
        self._start()

    def __repr__(self) -> str:
        state = "running" if self.running else "stopped"
        return f"<vx40.PollHandle card {self.card.number} every {self.period_ms} ms ({state})>"

    @property
    def running(self) -> bool:
        """True until stop() (or the card's close)."""
        return not self._stopped

    def _start(self) -> None:
        card = self.card
        card._release_stopped_thread()
        with card._timer_lock:
            with card._lock:
                if not card.is_open:
                    raise errors.library_error(errors.ERR_CARD_NOT_OPEN,
                                               f"card {card.number} is closed", errors.NoCardError)
                lib = _native.library()
                if not lib.VX40_Timer(card.number, self._trampoline, self.period_ms):
                    raise errors.error_for(lib.VX40_errors(), f"card {card.number}",
                                           exchange=False)
            card._handles.append(self)
            _running.add(self)

    def _on_period(self, record: _native.PollRecord) -> None:
        if _exiting or self._stopped:
            return
        self.count += 1
        delivered = PollRecord(self.card.number, self.count, time.monotonic(),
                               bytes(record.Bytes))
        try:
            self._callback(delivered)
        except Exception:
            print(f"vx40: exception in the polling callback of card {self.card.number}:",
                  file=sys.stderr)
            traceback.print_exc()

    def stop(self) -> None:
        """Ends the polling thread; stopping a stopped handle does nothing."""
        with self._state:
            if self._stopped:
                return
            self._stopped = True
        card = self.card
        lib = _native.library()
        # Never under the card's lock: a callback may be waiting for it.
        with card._timer_lock:
            if lib.VX40_Stop_Timer(card.number) == 0:
                code = lib.VX40_errors()
                if code != errors.ERR_THREAD_STOP:
                    raise errors.error_for(code, f"card {card.number}", exchange=False)
                # Called on a polling thread, the stop does not wait: the
                # thread ends by itself, and a stop from another thread
                # releases it later (before the card's next start, or its close).
                card._release_pending = True
            if self in card._handles:
                card._handles.remove(self)
            _running.discard(self)
        if self._on_stop:
            self._on_stop()


_END = object()


class PollIterator(Iterator[PollRecord]):
    """The records of a card's polling thread, in order (``card.poll``).

    Records wait in a queue while the loop's body runs, so none is lost.
    The thread stops when the iterator is closed (``close()``, the end of a
    ``with`` block) or dropped (a loop that ends), or when the card closes;
    the iteration then gives the records that came before, and ends.
    """

    def __init__(self, card: Card, period_ms: int) -> None:
        records: queue.SimpleQueue[object] = queue.SimpleQueue()
        self._records = records
        # The handle refers to the queue alone, so that a loop that ends
        # drops the iterator at once, which stops the thread.
        self._handle = PollHandle(card, period_ms, records.put, on_stop=lambda: records.put(_END))

    def __iter__(self) -> PollIterator:
        return self

    def __next__(self) -> PollRecord:
        item = self._records.get()
        if item is _END:
            self._records.put(_END)  # every later next() ends too
            raise StopIteration
        return item  # type: ignore[return-value]

    def __enter__(self) -> PollIterator:
        return self

    def __exit__(self, *exc_info: object) -> None:
        self.close()

    @property
    def handle(self) -> PollHandle:
        """The polling thread's handle (its ``count`` of periods, ``running``)."""
        return self._handle

    def close(self) -> None:
        """Stops the polling thread."""
        self._handle.stop()

    def __del__(self) -> None:
        handle = getattr(self, "_handle", None)
        if handle is not None and not _exiting:
            handle.stop()


_running: set[PollHandle] = set()


@atexit.register
def _stop_every_thread() -> None:
    global _exiting
    _exiting = True
    for handle in list(_running):
        try:
            handle.stop()
        except Exception:  # the process ends anyway; the library stops the rest
            pass
