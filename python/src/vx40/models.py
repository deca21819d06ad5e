"""What the package knows of each module model: its family and the library
exports that drive it, by the identification bytes of its slot."""

from __future__ import annotations

from dataclasses import dataclass

from .conversions import INPUT_SCALES, OUTPUT_SCALES, AnalogScale

FAMILIES = ("digital-in", "digital-out", "digital-io", "analog-in", "analog-out", "counter",
            "empty", "unknown")


@dataclass(frozen=True)
class Model:
    """The exports of one model (None where it has no such operation)."""

    family: str
    input_lines: int = 0
    output_lines: int = 0
    read: str | None = None          # immediate read: digital word or 8 analog codes
    write: str | None = None         # immediate write: digital word or 4 analog codes
    frame_write: str | None = None   # queues outputs
    frame_request: str | None = None  # queues a read request
    frame_answer: str | None = None  # takes the answer
    scale: AnalogScale | None = None
    counter: bool = False
    byte_output: str | None = None   # the MR23's output byte


def _digital_in(lines: int, read: str, answer: str) -> Model:
    return Model("digital-in", input_lines=lines, read=read, frame_request="VX40_ML11_SetRecover",
                 frame_answer=answer)


def _digital_out(lines: int, write: str, frame_write: str) -> Model:
    return Model("digital-out", output_lines=lines, write=write, frame_write=frame_write)


def _analog_in(model: str, type_code: int) -> Model:
    return Model("analog-in", read=f"VX40_{model}_Entrees", frame_request=f"VX40_{model}_SetRecover",
                 frame_answer=f"VX40_{model}_GetEntrees", scale=INPUT_SCALES[type_code],
                 byte_output="VX40_MR23_Sorties" if model == "MR23" else None)


def _analog_out(model: str, type_code: int) -> Model:
    return Model("analog-out", write=f"VX40_{model}_Sorties", frame_write=f"VX40_{model}_SetSorties",
                 scale=OUTPUT_SCALES[type_code])


# (ModuleType, ChannelCode or None for any) -> Model
_MODELS: dict[tuple[int, int | None], Model] = {
    (0x01, 0x16): _digital_in(16, "VX40_ML11_16Entrees", "VX40_ML11_Get16Entrees"),
    (0x01, 0x08): _digital_in(8, "VX40_ML11_8Entrees", "VX40_ML11_Get8Entrees"),
    (0x02, 0x16): _digital_out(16, "VX40_ML12_16Sorties", "VX40_ML12_Set16Sorties"),
    (0x02, 0x08): _digital_out(8, "VX40_ML12_8Sorties", "VX40_ML12_Set8Sorties"),
    (0x03, None): Model("digital-io", 8, 8, "VX40_ML13_Entrees", "VX40_ML13_Sorties",
                        "VX40_ML13_SetSorties", "VX40_ML13_SetRecover", "VX40_ML13_GetEntrees"),
    (0x04, None): Model("digital-io", 16, 8, "VX40_ML14_Entrees", "VX40_ML14_Sorties",
                        "VX40_ML14_SetSorties", "VX40_ML14_SetRecover", "VX40_ML14_GetEntrees"),
    (0x05, 0x08): _digital_out(8, "VX40_ML15_8Sorties", "VX40_ML15_Set8Sorties"),
    (0x05, 0x16): _digital_out(16, "VX40_ML15_16Sorties", "VX40_ML15_Set16Sorties"),
    (0x11, None): _analog_in("MR21", 0x11),
    (0x12, None): _analog_in("MR22", 0x12),
    (0x13, None): _analog_in("MR23", 0x13),
    (0x17, None): _analog_in("MR27", 0x17),
    (0x14, None): _analog_out("MR24", 0x14),
    (0x15, None): _analog_out("MR25", 0x15),
    (0x16, None): _analog_out("MR26", 0x16),
    (0x21, None): Model("counter", counter=True),
    # The library drives only the MQ31 of the counter modules.
    (0x22, None): Model("counter"),
    (0x23, None): Model("counter"),
    (0x24, None): Model("counter"),
}

EMPTY = Model("empty")
UNKNOWN = Model("unknown")

# The catalogue's texts for a slot whose bytes match none of its modules.
_NO_MODULE_NAME = "Vide"


def model_for(module_type: int, channel_code: int, model_name: str) -> Model:
    """The model of a slot from its identification; the library names every
    module that its catalogue does not know "Vide", as it names an empty slot."""
    if module_type == 0x00:
        return EMPTY
    if model_name == _NO_MODULE_NAME:
        return UNKNOWN
    return _MODELS.get((module_type, channel_code)) or _MODELS.get((module_type, None)) or UNKNOWN
