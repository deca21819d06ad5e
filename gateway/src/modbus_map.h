// The gateway's Modbus map: which point of a card an address of a table
// names, and the 16-bit value that point reads as. Slot s (1..8), line
// (1..16) and channel (1..8) give the addresses:
//   discrete inputs   16(s-1) + line-1            digital input lines
//   coils             16(s-1) + line-1            digital output lines
//   input registers   8(s-1) + ch-1               analog input codes
//                     200 + s-1                   digital input word
//                     300 + 2(s-1), +1            MQ31 value, high word first
//                     1000 + 16(s-1) + 2(ch-1)    analog input value, float32
//                     9000 + 3(s-1) + k           identification byte k; 9024 count
//   holding registers 8(s-1) + ch-1               analog output codes
//                     200 + s-1                   digital output word
//                     300 + 2(s-1), +1            MQ31 preset
//                     1000 + 16(s-1) + 2(ch-1)    analog output value, float32
// An address in a slot's block whose module has no such point is a hole: it
// reads as 0 and refuses writes. Any other address is refused.
#pragma once

#include <cstdint>

#include "card_image.h"

namespace vx40::gateway {

enum class Table { DiscreteInputs, Coils, InputRegisters, HoldingRegisters };

enum class PointKind {
    Refused,
    Hole,
    InputLine,
    OutputLine,
    AnalogInputCode,
    InputWord,
    CounterValue,
    AnalogInputValue,
    Identification,
    ModuleCount,
    AnalogOutputCode,
    OutputWord,
    CounterPreset,
    AnalogOutputValue,
};

struct Point {
    PointKind kind = PointKind::Refused;
    int slot = 0;  // 0-based
    int index = 0; // line, channel or identification byte, 0-based
    int half = 0;  // 32-bit values: 0 the high word, 1 the low word
};

Point resolve(Table table, uint16_t address, const CardLayout &layout);

// A point's value; 0 for holes. For bit tables, 0 or 1.
uint16_t read_point(const Point &point, const CardImage &image);

// The bits of a slot's digital word that exist.
uint16_t line_mask(int lines);

} // namespace vx40::gateway
