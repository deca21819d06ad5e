"""Frame mode: up to twelve records to a card in one transfer, the answers
to the read requests among them back in one."""

from __future__ import annotations

import ctypes
from collections.abc import Sequence
from typing import TYPE_CHECKING, Any

from . import errors
from .conversions import check_code
from .slots import Slot, check_word

if TYPE_CHECKING:
    from .rack import Card

MAX_RECORDS = 12
_CODE_BITS = 0x0FFF


class FrameRequest:
    """A read request queued in a frame; its answer once the frame went.

    ``value``: the input word of a digital module (bit k-1 = line k, 1 =
    active, as ``slot.read()`` gives it), or the two values in volts or mA of
    an analog request; ``codes``: the two codes of an analog request. Both
    raise RuntimeError before the frame was exchanged, or when its exchange
    failed.
    """

    def __init__(self, slot: Slot, channels: tuple[int, int] | None) -> None:
        self.slot = slot
        self.channels = channels
        self._answer: int | list[int] | None = None

    def __repr__(self) -> str:
        shown = "pending" if self._answer is None else repr(self.value)
        return f"<vx40.FrameRequest {self.slot.place}: {shown}>"

    @property
    def done(self) -> bool:
        """True once the frame was exchanged and the answer taken."""
        return self._answer is not None

    def _need(self) -> int | list[int]:
        if self._answer is None:
            raise RuntimeError(f"{self.slot.place}: the frame has not been exchanged")
        return self._answer

    @property
    def value(self) -> int | list[float]:
        """The answer: the input word (digital), or two values in volts or mA (analog)."""
        answer = self._need()
        if isinstance(answer, list):
            scale = self.slot._scale("value")
            return [scale.value_of(code) for code in answer]
        return answer

    @property
    def codes(self) -> list[int]:
        """The two codes (0..4095) of an analog request."""
        answer = self._need()
        if not isinstance(answer, list):
            raise self.slot._unsupported("analog codes")
        return list(answer)

    def _take(self, card: Card) -> None:
        slot = self.slot
        export = slot._needs(slot._model.frame_answer, "frame answer")
        if self.channels is not None:
            pair = (ctypes.c_uint16 * 2)()
            card._call(export, slot.number, pair, place=slot.place)
            self._answer = [pair[0] & _CODE_BITS, pair[1] & _CODE_BITS]
            return
        word = (ctypes.c_uint16 if slot.input_lines == 16 else ctypes.c_uint8)()
        card._call(export, slot.number, ctypes.byref(word), place=slot.place)
        # Frame answers carry the lines as the card sends them, complemented.
        self._answer = ~word.value & ((1 << slot.input_lines) - 1)


class Frame:
    """One frame-mode exchange with a card (``card.frame()``).

    ``write(slot, value)`` and ``write_codes(slot, codes)`` queue outputs,
    ``request(slot)`` a read request; a slot is a :class:`Slot`, a letter or
    a number. Each digital write or request is one record, an analog write
    one record per two channels. The card answers with one place per read
    request, and slot s answers at place s: a request for slot s thus needs s
    requests in the frame, and the package repeats the request of the
    highest slot as often as that takes (a request for slot H alone goes
    eight times). Repeats count as records; a thirteenth record raises
    :class:`vx40.Vx40Error` (``ERR_FRAME_FULL``) at once, and the whole frame
    is then dropped when the block ends with it. Leaving the ``with`` block
    normally sends the records in one transfer (``VX40_Transmit``) and reads
    the answers in one (``VX40_Receive``); leaving it with an exception sends
    nothing. The card's lock is held during the exchange only.
    """

    def __init__(self, card: Card) -> None:
        self.card = card
        self._records: list[tuple[str, tuple[Any, ...], str]] = []
        self._requests: list[FrameRequest] = []
        self._request_records: list[tuple[str, tuple[Any, ...], str]] = []
        self._sent = False

    def __enter__(self) -> Frame:
        return self

    def __exit__(self, exc_type: object, *rest: object) -> None:
        if exc_type is None:
            self.send()
        else:
            self._sent = True  # dropped

    def __len__(self) -> int:
        """The records that the frame will carry, the repeats of read requests included."""
        return len(self._records) + self._repeats(self._requests)

    def _slot(self, slot: Slot | int | str) -> Slot:
        if self._sent:
            raise RuntimeError("this frame was already exchanged; take a new card.frame()")
        if isinstance(slot, Slot):
            if slot.card is not self.card:
                raise ValueError(f"{slot.place} is not on card {self.card.number}")
            return slot
        return self.card.slot(slot)

    def _repeats(self, requests: list[FrameRequest]) -> int:
        """The repeats of a request that the card's answer needs: it carries
        one place per request while slot s answers at place s."""
        return max([0, *(request.slot.number for request in requests)]) - len(requests)

    def _queue(self, records: list[tuple[str, tuple[Any, ...], str]],
               request: FrameRequest | None = None) -> None:
        requests = self._requests + ([request] if request else [])
        if len(self._records) + len(records) + self._repeats(requests) > MAX_RECORDS:
            raise errors.library_error(
                errors.ERR_FRAME_FULL,
                f"card {self.card.number}: a frame holds at most {MAX_RECORDS} records, "
                "the repeats of read requests included")
        self._records.extend(records)
        if request:
            self._requests.append(request)
            self._request_records.append(records[0])

    def write(self, slot: Slot | int | str, value: int | Sequence[float],
              channels: Sequence[int] | None = None) -> None:
        """Queues outputs: a digital word, or analog values in volts or mA for
        ``channels`` (1..4; by default channels 1, 2... one per value)."""
        target = self._slot(slot)
        if target.family == "analog-out":
            scale = target._scale("frame write()")
            codes = [scale.nearest_code(item) for item in _sequence(value)]
            self._queue_analog(target, codes, channels)
            return
        export = target._needs(target._model.frame_write, "frame write()")
        lines = 16 if export.endswith("16Sorties") else 8
        self._queue([(export, (target.number, check_word(value, lines, "an output word")),
                      target.place)])

    def write_codes(self, slot: Slot | int | str, codes: Sequence[int],
                    channels: Sequence[int] | None = None) -> None:
        """Queues analog output codes (0..4095) for ``channels`` (1..4; by
        default channels 1, 2... one per code)."""
        target = self._slot(slot)
        if target.family != "analog-out":
            raise target._unsupported("frame write_codes()")
        self._queue_analog(target, [check_code(code) for code in _sequence(codes)], channels)

    def _queue_analog(self, slot: Slot, codes: list[int], channels: Sequence[int] | None) -> None:
        chosen = list(range(1, len(codes) + 1)) if channels is None else list(channels)
        if len(chosen) != len(codes) or not 1 <= len(codes) <= 4:
            raise ValueError(f"{slot.place}: give one to four values, one per channel")
        for channel in chosen:
            if isinstance(channel, bool) or not isinstance(channel, int) or not 1 <= channel <= 4:
                raise ValueError(f"{slot.place}: analog output channels are 1 to 4, not {channel!r}")
        if len(chosen) % 2:  # a record carries two channels: the last one twice
            chosen.append(chosen[-1])
            codes.append(codes[-1])
        export = slot._needs(slot._model.frame_write, "frame write()")
        records: list[tuple[str, tuple[Any, ...], str]] = []
        for at in range(0, len(chosen), 2):
            pair = (ctypes.c_uint16 * 2)(codes[at], codes[at + 1])
            records.append((export,
                            (slot.number, chosen[at], chosen[at + 1], pair), slot.place))
        self._queue(records)

    def request(self, slot: Slot | int | str,
                channels: tuple[int, int] = (1, 2)) -> FrameRequest:
        """Queues a read request; returns the request, whose ``value`` holds
        the answer after the exchange. Digital inputs: the input word. Analog
        inputs: the two ``channels`` (1..8). One request per slot and frame."""
        target = self._slot(slot)
        export = target._needs(target._model.frame_request, "frame request()")
        if any(request.slot is target for request in self._requests):
            raise ValueError(f"{target.place} is already requested in this frame "
                             "(the answer has one place per slot)")
        record: tuple[str, tuple[Any, ...], str]
        if target.family == "analog-in":
            pair = tuple(channels)
            if len(pair) != 2 or not all(
                    isinstance(c, int) and not isinstance(c, bool) and 1 <= c <= 8 for c in pair):
                raise ValueError(f"{target.place}: give two analog input channels, 1 to 8")
            request = FrameRequest(target, (pair[0], pair[1]))
            record = (export, (target.number, pair[0], pair[1]), target.place)
        else:
            request = FrameRequest(target, None)
            record = (export, (target.number,), target.place)
        self._queue([record], request)
        return request

    def send(self) -> None:
        """Sends the queued records and takes the answers (what leaving the
        ``with`` block does). Sends nothing when nothing is queued."""
        if self._sent:
            raise RuntimeError("this frame was already exchanged; take a new card.frame()")
        self._sent = True
        if not self._records:
            return
        card = self.card
        with card._lock:
            card._call("VX40_ResetWriteTrame")
            card._call("VX40_ResetReadTrame")
            records = list(self._records)
            repeats = self._repeats(self._requests)
            if repeats:
                highest = max(range(len(self._requests)),
                              key=lambda at: self._requests[at].slot.number)
                records += [self._request_records[highest]] * repeats
            for export, arguments, place in records:
                card._call(export, *arguments, place=place)
            card._call("VX40_Transmit")
            card._call("VX40_Receive")
            for request in self._requests:
                request._take(card)


def _sequence(values: object) -> list:
    if isinstance(values, (str, bytes)) or not isinstance(values, Sequence):
        raise TypeError("analog outputs take a sequence of values, one per channel")
    return list(values)
