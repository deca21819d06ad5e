#include "module_io.h"

#include "error_text.h"
#include "failures.h"
#include "vx40_support/text.h"
#include "vx40.h"

#include <algorithm>
#include <vector>

namespace vx40::tool {

namespace {

// The line count of the variant byte of ML11, ML12 and ML15; 0 for another byte.
int variant_lines(uint8_t channel_code)
{
    return channel_code == VX40_CHANNELS_16 ? 16 : channel_code == VX40_CHANNELS_8 ? 8 : 0;
}

uint16_t read_digital(const SlotModule &module, int lines)
{
    const uint8_t card = module.card, slot = module.slot;
    uint16_t wide = 0;
    uint8_t narrow = 0;
    switch (module.module_type) {
    case VX40_TYPE_ML11:
        if (lines == 16) {
            check_call(VX40_ML11_16Entrees(card, slot, &wide), module);
            return wide;
        }
        check_call(VX40_ML11_8Entrees(card, slot, &narrow), module);
        return narrow;
    case VX40_TYPE_ML13:
        check_call(VX40_ML13_Entrees(card, slot, &narrow), module);
        return narrow;
    default: // ML14
        check_call(VX40_ML14_Entrees(card, slot, &wide), module);
        return wide;
    }
}

std::array<uint16_t, 8> read_analog(const SlotModule &module)
{
    std::array<uint16_t, 8> codes{};
    const uint8_t card = module.card, slot = module.slot;
    switch (module.module_type) {
    case VX40_TYPE_MR21: check_call(VX40_MR21_Entrees(card, slot, codes.data()), module); break;
    case VX40_TYPE_MR22: check_call(VX40_MR22_Entrees(card, slot, codes.data()), module); break;
    case VX40_TYPE_MR23: check_call(VX40_MR23_Entrees(card, slot, codes.data()), module); break;
    default: check_call(VX40_MR27_Entrees(card, slot, codes.data()), module); break;
    }
    return codes;
}

} // namespace

CallFailure::CallFailure(const SlotModule &failed, uint32_t error_code)
    : RefusedError(failed.place() + ": " + describe_error(error_code)), module(failed),
      code(error_code)
{
}

void check_call(int result, const SlotModule &module)
{
    if (!result)
        throw CallFailure(module, VX40_errors());
}

ModuleAbilities abilities_of(const SlotModule &module)
{
    ModuleAbilities abilities;
    if (!module.reported)
        return abilities;
    switch (module.module_type) {
    case VX40_TYPE_ML11: abilities.input_lines = variant_lines(module.channel_code); break;
    case VX40_TYPE_ML12: abilities.output_lines = variant_lines(module.channel_code); break;
    case VX40_TYPE_ML13: abilities.input_lines = 8; abilities.output_lines = 8; break;
    case VX40_TYPE_ML14: abilities.input_lines = 16; abilities.output_lines = 8; break;
    case VX40_TYPE_ML15: abilities.output_lines = variant_lines(module.channel_code); break;
    case VX40_TYPE_MQ31: abilities.counter = true; break;
    default:
        abilities.inputs = input_scale(module.module_type);
        abilities.outputs = output_scale(module.module_type);
    }
    return abilities;
}

std::string module_name(const SlotModule &module)
{
    if (module.unknown())
        return printf_string("an unknown module (%02X:%02X:%02X)", unsigned{module.module_type},
                             unsigned{module.channel_code}, unsigned{module.range_code});
    return module.model;
}

void refuse_module(const SlotModule &module, const char *what)
{
    if (!module.reported || module.module_type == VX40_TYPE_EMPTY)
        throw RefusedError(module.place() + " is empty");
    throw RefusedError(module.place() + ": " + module_name(module) + " has no " + what);
}

Reading reading_shape(const SlotModule &module)
{
    const ModuleAbilities abilities = abilities_of(module);
    Reading reading;
    if (abilities.input_lines > 0) {
        reading.kind = ReadingKind::Digital;
        reading.lines = abilities.input_lines;
    } else if (abilities.inputs) {
        reading.kind = ReadingKind::Analog;
        reading.scale = abilities.inputs;
    } else if (abilities.counter) {
        reading.kind = ReadingKind::Counter;
    } else {
        refuse_module(module, "inputs to read");
    }
    return reading;
}

Reading read_module(const SlotModule &module)
{
    Reading reading = reading_shape(module);
    switch (reading.kind) {
    case ReadingKind::Digital:
        reading.word = read_digital(module, reading.lines);
        break;
    case ReadingKind::Analog:
        reading.codes = read_analog(module);
        break;
    case ReadingKind::Counter:
        check_call(VX40_MQ31_ReadValue(module.card, module.slot, &reading.value), module);
        check_call(VX40_MQ31_ReadIRQ(module.card, module.slot, &reading.interrupt_state), module);
        break;
    }
    return reading;
}

} // namespace vx40::tool
