// The writes of a module's outputs, apart from the readings, so that a
// program that only reads binds no write export.
#include "module_io.h"

#include "vx40.h"

namespace vx40::tool {

void write_digital(const SlotModule &module, uint16_t word)
{
    const uint8_t card = module.card, slot = module.slot;
    const auto narrow = static_cast<uint8_t>(word);
    const bool sixteen = module.channel_code == VX40_CHANNELS_16;
    switch (module.module_type) {
    case VX40_TYPE_ML12:
        check_call(sixteen ? VX40_ML12_16Sorties(card, slot, word) : VX40_ML12_8Sorties(card, slot, narrow),
              module);
        break;
    case VX40_TYPE_ML13: check_call(VX40_ML13_Sorties(card, slot, narrow), module); break;
    case VX40_TYPE_ML14: check_call(VX40_ML14_Sorties(card, slot, narrow), module); break;
    default:
        check_call(sixteen ? VX40_ML15_16Sorties(card, slot, word) : VX40_ML15_8Sorties(card, slot, narrow),
              module);
    }
}

void write_analog(const SlotModule &module, const std::array<uint16_t, kAnalogOutputs> &codes)
{
    const uint8_t card = module.card, slot = module.slot;
    switch (module.module_type) {
    case VX40_TYPE_MR24: check_call(VX40_MR24_Sorties(card, slot, codes.data()), module); break;
    case VX40_TYPE_MR25: check_call(VX40_MR25_Sorties(card, slot, codes.data()), module); break;
    default: check_call(VX40_MR26_Sorties(card, slot, codes.data()), module); break;
    }
}

void write_counter_configuration(const SlotModule &module, uint8_t configuration)
{
    check_call(VX40_MQ31_LoadConfig(module.card, module.slot, configuration), module);
}

void write_counter_preset(const SlotModule &module, uint32_t value)
{
    check_call(VX40_MQ31_LoadValue(module.card, module.slot, value), module);
}

} // namespace vx40::tool
