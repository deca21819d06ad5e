"""Loading libvx40 and libvx40sim, and the prototypes of their exports.

By default the libraries inside the package (``vx40/_libs``) are loaded.
``VX40_LIBRARY`` names another libvx40 (a system-installed one, for
distribution packages): a file, or a bare name such as ``libvx40.so.1``
that the dynamic loader looks up. The simulator library is then
``VX40_SIM_LIBRARY`` when set, else the ``libvx40sim`` beside that file (or
``libvx40sim.so.1`` for a bare name). ``VX40_SIM_LIBRARY`` alone replaces
only the simulator library.
"""

from __future__ import annotations

import ctypes
import os
import sys
import threading
from ctypes import POINTER, c_char_p, c_double, c_int, c_uint8, c_uint16, c_uint32
from pathlib import Path

PACKAGE_LIBS = Path(__file__).resolve().parent / "_libs"
LIBRARY_VARIABLE = "VX40_LIBRARY"
SIM_LIBRARY_VARIABLE = "VX40_SIM_LIBRARY"

if sys.platform == "win32":  # pragma: no cover - the package is built on Linux
    _LIBRARY_NAME, _SIM_NAME = "VX40.dll", "libvx40sim.dll"
    _FUNCTION_TYPE = ctypes.WINFUNCTYPE
    _Loader = ctypes.WinDLL
else:
    _LIBRARY_NAME, _SIM_NAME = "libvx40.so.1", "libvx40sim.so.1"
    _FUNCTION_TYPE = ctypes.CFUNCTYPE
    _Loader = ctypes.CDLL


class LibraryNotFoundError(OSError):
    """libvx40 or libvx40sim cannot be loaded; the message says which file and why."""


class ModuleInfo(ctypes.Structure):
    """The identification record of VX40_GetInfosModule."""

    _fields_ = [
        ("ModuleType", c_uint8 * 8),
        ("ModuleCount", c_uint8),
        ("ChannelCode", c_uint8 * 8),
        ("RangeCode", c_uint8 * 8),
        ("ModelName", c_char_p * 8),
        ("Description", c_char_p * 8),
        ("TimerStarted", c_uint32),
    ]


class PollRecord(ctypes.Structure):
    """What a polling thread hands its callback: byte 0 the card, byte 1 the value 1."""

    _fields_ = [("Bytes", c_uint8 * 8)]


POLL_CALLBACK = _FUNCTION_TYPE(None, PollRecord)

_u8p, _u16p, _u32p = POINTER(c_uint8), POINTER(c_uint16), POINTER(c_uint32)

# name: (result, parameters); every export returns 1 or 0 unless its result says otherwise.
_LIBRARY_EXPORTS: dict[str, tuple[object, list[object]]] = {
    "VX40_OpenDevices": (c_int, [_u8p]),
    "VX40_CloseDevice": (c_int, [c_uint8]),
    "VX40_CloseAll": (c_int, []),
    "VX40_errors": (c_uint32, []),
    "VX40_GetInfosModule": (c_int, [c_uint8, c_uint8, POINTER(ModuleInfo)]),
    "VX40_ResetWriteTrame": (c_int, [c_uint8]),
    "VX40_ResetReadTrame": (c_int, [c_uint8]),
    "VX40_Timer": (c_int, [c_uint8, POLL_CALLBACK, c_uint32]),
    "VX40_Stop_Timer": (c_int, [c_uint8]),
    "VX40_ML11_16Entrees": (c_int, [c_uint8, c_uint8, _u16p]),
    "VX40_ML11_8Entrees": (c_int, [c_uint8, c_uint8, _u8p]),
    "VX40_ML12_16Sorties": (c_int, [c_uint8, c_uint8, c_uint16]),
    "VX40_ML12_8Sorties": (c_int, [c_uint8, c_uint8, c_uint8]),
    "VX40_ML13_Sorties": (c_int, [c_uint8, c_uint8, c_uint8]),
    "VX40_ML13_Entrees": (c_int, [c_uint8, c_uint8, _u8p]),
    "VX40_ML14_Sorties": (c_int, [c_uint8, c_uint8, c_uint8]),
    "VX40_ML14_Entrees": (c_int, [c_uint8, c_uint8, _u16p]),
    "VX40_ML15_8Sorties": (c_int, [c_uint8, c_uint8, c_uint8]),
    "VX40_ML15_16Sorties": (c_int, [c_uint8, c_uint8, c_uint16]),
    "VX40_MR21_Entrees": (c_int, [c_uint8, c_uint8, _u16p]),
    "VX40_MR22_Entrees": (c_int, [c_uint8, c_uint8, _u16p]),
    "VX40_MR23_Entrees": (c_int, [c_uint8, c_uint8, _u16p]),
    "VX40_MR27_Entrees": (c_int, [c_uint8, c_uint8, _u16p]),
    "VX40_MR24_Sorties": (c_int, [c_uint8, c_uint8, _u16p]),
    "VX40_MR25_Sorties": (c_int, [c_uint8, c_uint8, _u16p]),
    "VX40_MR26_Sorties": (c_int, [c_uint8, c_uint8, _u16p]),
    "VX40_MR23_Sorties": (c_int, [c_uint8, c_uint8, c_uint8]),
    "VX40_Receive": (c_int, [c_uint8]),
    "VX40_Transmit": (c_int, [c_uint8]),
    "VX40_MR21_GetEntrees": (c_int, [c_uint8, c_uint8, _u16p]),
    "VX40_MR21_SetRecover": (c_int, [c_uint8, c_uint8, c_uint8, c_uint8]),
    "VX40_MR22_GetEntrees": (c_int, [c_uint8, c_uint8, _u16p]),
    "VX40_MR22_SetRecover": (c_int, [c_uint8, c_uint8, c_uint8, c_uint8]),
    "VX40_MR23_GetEntrees": (c_int, [c_uint8, c_uint8, _u16p]),
    "VX40_MR23_SetRecover": (c_int, [c_uint8, c_uint8, c_uint8, c_uint8]),
    "VX40_MR27_GetEntrees": (c_int, [c_uint8, c_uint8, _u16p]),
    "VX40_MR27_SetRecover": (c_int, [c_uint8, c_uint8, c_uint8, c_uint8]),
    "VX40_MR24_SetSorties": (c_int, [c_uint8, c_uint8, c_uint8, c_uint8, _u16p]),
    "VX40_MR25_SetSorties": (c_int, [c_uint8, c_uint8, c_uint8, c_uint8, _u16p]),
    "VX40_MR26_SetSorties": (c_int, [c_uint8, c_uint8, c_uint8, c_uint8, _u16p]),
    "VX40_MQ31_LoadConfig": (c_int, [c_uint8, c_uint8, c_uint8]),
    "VX40_MQ31_LoadValue": (c_int, [c_uint8, c_uint8, c_uint32]),
    "VX40_MQ31_ReadIRQ": (c_int, [c_uint8, c_uint8, _u8p]),
    "VX40_MQ31_ReadValue": (c_int, [c_uint8, c_uint8, _u32p]),
    "VX40_ML11_Get16Entrees": (c_int, [c_uint8, c_uint8, _u16p]),
    "VX40_ML11_Get8Entrees": (c_int, [c_uint8, c_uint8, _u8p]),
    "VX40_ML11_SetRecover": (c_int, [c_uint8, c_uint8]),
    "VX40_ML12_Set16Sorties": (c_int, [c_uint8, c_uint8, c_uint16]),
    "VX40_ML12_Set8Sorties": (c_int, [c_uint8, c_uint8, c_uint8]),
    "VX40_ML13_GetEntrees": (c_int, [c_uint8, c_uint8, _u8p]),
    "VX40_ML13_SetRecover": (c_int, [c_uint8, c_uint8]),
    "VX40_ML13_SetSorties": (c_int, [c_uint8, c_uint8, c_uint8]),
    "VX40_ML14_GetEntrees": (c_int, [c_uint8, c_uint8, _u16p]),
    "VX40_ML14_SetRecover": (c_int, [c_uint8, c_uint8]),
    "VX40_ML14_SetSorties": (c_int, [c_uint8, c_uint8, c_uint8]),
    "VX40_ML15_Set16Sorties": (c_int, [c_uint8, c_uint8, c_uint16]),
    "VX40_ML15_Set8Sorties": (c_int, [c_uint8, c_uint8, c_uint8]),
    "VX40_LastOpenFailure": (c_uint32, [c_char_p, c_uint32]),
    "VX40_ErrorName": (c_char_p, [c_uint32]),
    "VX40_ErrorMessage": (c_char_p, [c_uint32]),
}

_SIM_EXPORTS: dict[str, tuple[object, list[object]]] = {
    "VX40_Sim_Install": (c_int, [c_char_p, c_char_p, ctypes.c_size_t]),
    "VX40_Sim_Uninstall": (c_int, []),
    "VX40_Sim_DemoRack": (c_char_p, []),
    "VX40_Sim_Unplug": (c_int, [c_int]),
    "VX40_Sim_Plug": (c_int, [c_int]),
    "VX40_Sim_FailNextTransfer": (c_int, [c_int, c_uint32]),
    "VX40_Sim_FailNextRead": (c_int, [c_int, c_uint32]),
    "VX40_Sim_HoldInputs": (c_int, [c_int, c_int, c_uint32]),
    "VX40_Sim_HoldAnalogInputs": (c_int, [c_int, c_int, _u16p]),
    "VX40_Sim_OutputWord": (c_int, [c_int, c_int, _u32p]),
    "VX40_Sim_AnalogOutputs": (c_int, [c_int, c_int, _u16p]),
    "VX40_Sim_Configuration": (c_int, [c_int, c_int, _u8p]),
    "VX40_Sim_SetTime": (c_int, [c_double]),
}

_lock = threading.Lock()
_loaded: dict[str, ctypes.CDLL] = {}


def library_paths() -> tuple[Path, Path]:
    """The files of libvx40 and libvx40sim that the package loads (or would load)."""
    chosen = os.environ.get(LIBRARY_VARIABLE)
    library = Path(chosen) if chosen else PACKAGE_LIBS / _LIBRARY_NAME
    chosen_sim = os.environ.get(SIM_LIBRARY_VARIABLE)
    if chosen_sim:
        sim = Path(chosen_sim)
    elif chosen and "/" not in chosen:
        sim = Path(_SIM_NAME)  # a bare name: the loader's search path finds both
    elif chosen:
        sim = library.parent / _SIM_NAME
        if not sim.exists() and (library.parent / "libvx40sim.so").exists():
            sim = library.parent / "libvx40sim.so"
    else:
        sim = PACKAGE_LIBS / _SIM_NAME
    return library, sim


def _load(key: str, path: Path, exports: dict[str, tuple[object, list[object]]],
          variable: str) -> ctypes.CDLL:
    with _lock:
        if key in _loaded:
            return _loaded[key]
        try:
            handle = _Loader(str(path))
        except OSError as error:
            hint = (f"set {variable} to the library's file" if not os.environ.get(variable)
                    else f"check {variable}")
            raise LibraryNotFoundError(f"vx40: cannot load {path}: {error} ({hint})") from None
        for name, (result, parameters) in exports.items():
            try:
                function = getattr(handle, name)
            except AttributeError:
                raise LibraryNotFoundError(
                    f"vx40: {path} has no export {name}: it is not a matching VX40 library"
                ) from None
            function.restype = result
            function.argtypes = parameters
        _loaded[key] = handle
        return handle


def library() -> ctypes.CDLL:
    """libvx40, loaded on first use."""
    loaded = _loaded.get("library")
    if loaded is not None:
        return loaded
    path, _ = library_paths()
    return _load("library", path, _LIBRARY_EXPORTS, LIBRARY_VARIABLE)


def sim_library() -> ctypes.CDLL:
    """libvx40sim, loaded on first use (after libvx40, which it links)."""
    library()
    _, path = library_paths()
    return _load("sim", path, _SIM_EXPORTS, SIM_LIBRARY_VARIABLE)


def loaded_paths() -> dict[str, str]:
    """The libraries loaded so far: "library" and "sim" to their files."""
    paths = library_paths()
    return {key: str(paths[0] if key == "library" else paths[1]) for key in _loaded}

