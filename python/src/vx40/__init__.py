"""The VX40 USB I/O cards from Python: ctypes over the C library libvx40.

::

    import vx40
    with vx40.simulate("ML11-16-24,MR21-20,MR25-20;MQ31"):  # simulate(): the demo rack
        with vx40.open() as rack:
            card = rack.cards[0]                  # card.number == 1
            a = card.slot("A")                    # or card.slots[0]
            print(a.model, a.description, a.family)
            print(a.read())                       # the input word, bit k-1 = line k
            print(card.slot("B").read())          # eight values in volts
            card.slot("C").write([5.0, 0.0, -2.5, 10.0])

The pieces: :func:`open` gives a :class:`Rack` of :class:`Card` objects,
each with eight :class:`Slot` objects whose operations depend on the
module's family (``FAMILIES``); :meth:`Card.frame` for frame mode,
:meth:`Card.poll` and :meth:`Card.on_poll` for the polling thread;
:func:`simulate` and :class:`Simulation` for the simulated card; the
exceptions :class:`Vx40Error`, :class:`NoCardError`,
:class:`ModuleTypeError`, :class:`UnsupportedError`, :class:`TransferError`.

The libraries inside the package are used unless ``VX40_LIBRARY`` names a
libvx40 file (the simulator library then is ``VX40_SIM_LIBRARY``, else the
libvx40sim beside it); :func:`library_paths` tells which.
"""

from __future__ import annotations

from importlib import metadata as _metadata

from ._native import LibraryNotFoundError, library_paths
from .conversions import MAX_CODE, AnalogScale
from .errors import (ModuleTypeError, NoCardError, TransferError, UnsupportedError,
                     Vx40Error)
from .frame import Frame, FrameRequest
from .models import FAMILIES
from .polling import PollHandle, PollIterator, PollRecord
from .rack import Card, Rack, open
from .simulation import Simulation, demo_rack, simulate
from .slots import Slot

try:
    __version__ = _metadata.version("vx40")
except _metadata.PackageNotFoundError:  # run from the source tree
    __version__ = "0"

__all__ = [
    "FAMILIES", "MAX_CODE", "AnalogScale", "Card", "Frame", "FrameRequest",
    "LibraryNotFoundError", "ModuleTypeError", "NoCardError", "PollHandle", "PollIterator",
    "PollRecord", "Rack", "Simulation", "Slot", "TransferError", "UnsupportedError",
    "Vx40Error", "demo_rack", "library_paths", "open", "simulate",
]
