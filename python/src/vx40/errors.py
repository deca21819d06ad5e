"""The package's exceptions.

The library's own codes (0xE0560002 ``ERR_DEVICE_OPEN`` ...) raise
:class:`Vx40Error`, or the subclass for the kind of failure a caller handles
differently: :class:`NoCardError`, :class:`ModuleTypeError`,
:class:`TransferError`. A system code (``errno``) from an exchange with a card
raises :class:`TransferError`, which is also an :class:`OSError` with that
``errno``; any other system code raises a plain :class:`OSError`.
"""

from __future__ import annotations

import errno as _errno
import os

from . import _native

ERR_DEVICE_OPEN = 0xE0560002
ERR_NO_CARD = 0xE0560003
ERR_CARD_NOT_OPEN = 0xE0560005
ERR_TRANSFER = 0xE056000B
ERR_WRITE = 0xE056000C
ERR_LENGTH = 0xE056000D
ERR_NO_ANSWER = 0xE056000E
ERR_MODULE_TYPE = 0xE056000F
ERR_FRAME_FULL = 0xE0560010
ERR_CHANNEL_MISMATCH = 0xE0560011
ERR_THREAD_STOP = 0xE0560008
ERR_DRIVER_BUSY = 0xE0560014


class Vx40Error(Exception):
    """A failure that the library reports with one of its codes.

    Attributes: ``code`` (0xE05600..), ``name`` ("ERR_MODULE_TYPE") and
    ``message``, the library's one-line text for the code, perhaps followed
    by what the package knows of the place ("card 1 slot C").
    """

    def __init__(self, code: int, name: str, message: str) -> None:
        super().__init__(code, name, message)
        self.code = code
        self.name = name
        self.message = message

    def __str__(self) -> str:
        return f"{self.name} (0x{self.code:08X}): {self.message}"


class NoCardError(Vx40Error):
    """No card was found (``ERR_NO_CARD``), or the card is no longer open
    (``ERR_CARD_NOT_OPEN``).

    When a card was found but could not be opened, ``device`` is its device
    node ("/dev/bus/usb/001/005") and ``reason`` the system code (``EACCES``:
    no rights on it, ``EBUSY``: another program holds it); both are None
    otherwise.
    """

    def __init__(self, code: int, name: str, message: str, device: str | None = None,
                 reason: int | None = None) -> None:
        super().__init__(code, name, message)
        self.device = device
        self.reason = reason


class ModuleTypeError(Vx40Error):
    """The slot is empty or holds another module (``ERR_MODULE_TYPE``)."""


class UnsupportedError(ModuleTypeError):
    """The slot's module has no such operation (a read of outputs, a write of
    inputs, any operation on an empty slot); raised before anything is sent."""


class TransferError(Vx40Error, OSError):
    """An exchange with the card failed: ``ERR_TRANSFER``, ``ERR_WRITE``,
    ``ERR_LENGTH``, ``ERR_NO_ANSWER`` or ``ERR_CHANNEL_MISMATCH``, or the
    system code of the failed transfer (``ENODEV`` for an unplugged card,
    ``ETIMEDOUT``, ``EPIPE``...).

    ``system_code`` (and ``errno``) hold the system code when there is one,
    else None; ``code`` is then that system code and ``name`` its symbol.
    """

    def __init__(self, code: int, name: str, message: str,
                 system_code: int | None = None) -> None:
        Vx40Error.__init__(self, code, name, message)
        self.args = (code, name, message)
        self.system_code = system_code
        self.errno = system_code  # type: ignore[assignment]  # None: no system code
        self.strerror = message if system_code is not None else None  # type: ignore[assignment]

    def __str__(self) -> str:
        if self.system_code is not None:
            return f"{self.name} ({self.system_code}): {self.message}"
        return Vx40Error.__str__(self)


_NO_CARD = {ERR_NO_CARD, ERR_CARD_NOT_OPEN}
_TRANSFER = {ERR_TRANSFER, ERR_WRITE, ERR_LENGTH, ERR_NO_ANSWER, ERR_CHANNEL_MISMATCH}


def library_code_text(code: int) -> tuple[str, str] | None:
    """The library's name and message for one of its codes; None for any other code."""
    lib = _native.library()
    name = lib.VX40_ErrorName(code)
    if name is None:
        return None
    return name.decode("ascii"), (lib.VX40_ErrorMessage(code) or b"").decode("cp1252", "replace")


def error_for(code: int, place: str = "", *, exchange: bool = True) -> Exception:
    """The exception for a code left in the last-error value.

    ``place`` ("card 1 slot C") is added to the message; ``exchange`` says
    whether the failed call talked to a card (then a system code gives a
    TransferError, else a plain OSError).
    """
    text = library_code_text(code)
    suffix = f" ({place})" if place else ""
    if text is None:
        message = os.strerror(code)
        if exchange:
            symbol = _errno.errorcode.get(code, f"system code {code}")
            return TransferError(code, symbol, message + suffix, system_code=code)
        return OSError(code, message + suffix)
    name, message = text
    if code in _NO_CARD:
        return NoCardError(code, name, message + suffix)
    if code == ERR_MODULE_TYPE:
        return ModuleTypeError(code, name, message + suffix)
    if code in _TRANSFER:
        return TransferError(code, name, message + suffix)
    return Vx40Error(code, name, message + suffix)


def library_error(code: int, detail: str, cls: type[Vx40Error] = Vx40Error) -> Vx40Error:
    """An exception of class ``cls`` for a library code that the package
    raises itself, before calling the library: the library's name and
    message for the code, then the package's detail."""
    name, message = library_code_text(code) or (f"0x{code:08X}", "")
    return cls(code, name, f"{message}: {detail}" if message else detail)
