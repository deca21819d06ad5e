// Immediate operations of the analog modules.
#include "analog_exchange.h"
#include "failure.h"
#include "last_error.h"
#include "module_model.h"
#include "register_access.h"
#include "vx40.h"

using namespace vx40::modules;
using vx40::core::fail;

namespace {

// Gives the input exports one body: the model check and the exchange both yield bool, which
// becomes 1 or 0 for the C caller.
int read_inputs(uint8_t card, uint8_t slot, ModuleModel model, uint16_t *codes)
{
    // Tested before the card is looked at, because the decoder stores through this pointer without
    // testing it.
    if (!codes)
        return fail(vx40::platform::kInvalidArgument);
    // The short circuit matters: the request goes out once the slot is known to hold this model.
    return check_model(card, slot, model) && read_analog_inputs(card, slot, codes);
}

// Mirror of read_inputs for the output models; the array is read, not changed, and must hold four
// codes.
int write_outputs(uint8_t card, uint8_t slot, ModuleModel model, const uint16_t *codes)
{
    if (!codes)
        return fail(vx40::platform::kInvalidArgument);
    return check_model(card, slot, model) && write_analog_outputs(card, slot, codes);
}

} // namespace

extern "C" {

// Codes needs room for eight values even if the caller wants one channel, since the whole answer
// is decoded into it.
VX40_API int VX40_CALL VX40_MR21_Entrees(uint8_t CardNumber, uint8_t SlotNumber, uint16_t *Codes)
{
    return read_inputs(CardNumber, SlotNumber, model::MR21, Codes);
}

VX40_API int VX40_CALL VX40_MR22_Entrees(uint8_t CardNumber, uint8_t SlotNumber, uint16_t *Codes)
{
    return read_inputs(CardNumber, SlotNumber, model::MR22, Codes);
}

VX40_API int VX40_CALL VX40_MR23_Entrees(uint8_t CardNumber, uint8_t SlotNumber, uint16_t *Codes)
{
    return read_inputs(CardNumber, SlotNumber, model::MR23, Codes);
}

// Codes must hold four values; all four outputs are rewritten, so a caller changing one must
// supply the other three again.
VX40_API int VX40_CALL VX40_MR24_Sorties(uint8_t CardNumber, uint8_t SlotNumber,
                                         const uint16_t *Codes)
{
    return write_outputs(CardNumber, SlotNumber, model::MR24, Codes);
}

VX40_API int VX40_CALL VX40_MR25_Sorties(uint8_t CardNumber, uint8_t SlotNumber,
                                         const uint16_t *Codes)
{
    return write_outputs(CardNumber, SlotNumber, model::MR25, Codes);
}

VX40_API int VX40_CALL VX40_MR26_Sorties(uint8_t CardNumber, uint8_t SlotNumber,
                                         const uint16_t *Codes)
{
    return write_outputs(CardNumber, SlotNumber, model::MR26, Codes);
}

// The MR23's output byte travels as a plain command record.
VX40_API int VX40_CALL VX40_MR23_Sorties(uint8_t CardNumber, uint8_t SlotNumber, uint8_t Value)
{
    // Has to come first, as write_register does not check the card and slot again.
    if (!check_model(CardNumber, SlotNumber, model::MR23))
        return 0;
    // Value widens to 32 bits, so the upper three data bytes are 0.
    return write_register(CardNumber, SlotNumber, 0, Value);
}

VX40_API int VX40_CALL VX40_MR27_Entrees(uint8_t CardNumber, uint8_t SlotNumber, uint16_t *Codes)
{
    return read_inputs(CardNumber, SlotNumber, model::MR27, Codes);
}

} // extern "C"
