// Immediate operations of the digital modules: one command record each,
// inputs delivered as the complement of what the card sends.
#include "failure.h"
#include "last_error.h"
#include "module_model.h"
#include "register_access.h"
#include "vx40.h"

using namespace vx40::modules;
using vx40::core::fail;

namespace {

// Inputs and outputs share this register; the direction comes from the kind of record sent.
constexpr uint8_t kWordRegister = 0;

// The card's input stages send an active line as a 0 bit.
template <typename Value> int read_inputs(uint8_t card, uint8_t slot, ModuleModel model, Value *out)
{
    // Refused before the model check, so a null pointer reports kInvalidArgument whatever the slot
    // holds.
    if (!out)
        return fail(vx40::platform::kInvalidArgument);
    if (!check_model(card, slot, model))
        return 0;
    // Complemented at 32 bits and then narrowed: levels 0xFE read into a uint8_t gives 0x01, and
    // the ones that the complement puts in the upper bits are cut off.
    uint32_t levels = 0;
    if (!read_register(card, slot, kWordRegister, levels))
        return 0;
    *out = static_cast<Value>(~levels);
    return 1;
}

// The word goes out as given, without the complement that the inputs get, so a 1 bit from the
// caller is a 1 bit in the record.
int write_outputs(uint8_t card, uint8_t slot, ModuleModel model, uint32_t word)
{
    if (!check_model(card, slot, model))
        return 0;
    return write_register(card, slot, kWordRegister, word);
}

} // namespace

extern "C" {

// Requires the sixteen-line variant; an eight-line ML11 fails with ERR_MODULE_TYPE and nothing is
// sent.
VX40_API int VX40_CALL VX40_ML11_16Entrees(uint8_t CardNumber, uint8_t SlotNumber,
                                           uint16_t *Value)
{
    return read_inputs(CardNumber, SlotNumber, model::ML11_16, Value);
}

VX40_API int VX40_CALL VX40_ML11_8Entrees(uint8_t CardNumber, uint8_t SlotNumber, uint8_t *Value)
{
    return read_inputs(CardNumber, SlotNumber, model::ML11_8, Value);
}

// The variant check keeps a 16-bit word from being sent to an eight-line ML12.
VX40_API int VX40_CALL VX40_ML12_16Sorties(uint8_t CardNumber, uint8_t SlotNumber, uint16_t Value)
{
    return write_outputs(CardNumber, SlotNumber, model::ML12_16, Value);
}

VX40_API int VX40_CALL VX40_ML12_8Sorties(uint8_t CardNumber, uint8_t SlotNumber, uint8_t Value)
{
    return write_outputs(CardNumber, SlotNumber, model::ML12_8, Value);
}

// The ML13 has operations in both directions, and its model entry names no variant, so the type
// byte alone decides.
VX40_API int VX40_CALL VX40_ML13_Sorties(uint8_t CardNumber, uint8_t SlotNumber, uint8_t Value)
{
    return write_outputs(CardNumber, SlotNumber, model::ML13, Value);
}

VX40_API int VX40_CALL VX40_ML13_Entrees(uint8_t CardNumber, uint8_t SlotNumber, uint8_t *Value)
{
    return read_inputs(CardNumber, SlotNumber, model::ML13, Value);
}

VX40_API int VX40_CALL VX40_ML14_Sorties(uint8_t CardNumber, uint8_t SlotNumber, uint8_t Value)
{
    return write_outputs(CardNumber, SlotNumber, model::ML14, Value);
}

// Sixteen bits come in although VX40_ML14_Sorties sends eight; the pointer type selects the width
// of the cast in read_inputs.
VX40_API int VX40_CALL VX40_ML14_Entrees(uint8_t CardNumber, uint8_t SlotNumber, uint16_t *Value)
{
    return read_inputs(CardNumber, SlotNumber, model::ML14, Value);
}

// Value is widened with zeros, so data bits 8 to 31 are 0.
VX40_API int VX40_CALL VX40_ML15_8Sorties(uint8_t CardNumber, uint8_t SlotNumber, uint8_t Value)
{
    return write_outputs(CardNumber, SlotNumber, model::ML15_8, Value);
}

VX40_API int VX40_CALL VX40_ML15_16Sorties(uint8_t CardNumber, uint8_t SlotNumber, uint16_t Value)
{
    return write_outputs(CardNumber, SlotNumber, model::ML15_16, Value);
}

} // extern "C"
