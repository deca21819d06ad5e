// Immediate operations of the MQ31 counter: the count on register 0, the
// configuration (write) and the interrupt state (read) on register 1.
#include "failure.h"
#include "last_error.h"
#include "module_model.h"
#include "register_access.h"
#include "vx40.h"

using namespace vx40::modules;
using vx40::core::fail;

namespace {

// The same register number serves both directions: LoadValue writes the count here and ReadValue
// reads it back.
constexpr uint8_t kCountRegister = 0;
constexpr uint8_t kControlRegister = 1;

// Shared by both writes; a slot without an MQ31 gives 0 and no record is sent.
int load(uint8_t card, uint8_t slot, uint8_t reg, uint32_t data)
{
    if (!check_model(card, slot, model::MQ31))
        return 0;
    return write_register(card, slot, reg, data);
}

// Value sets how much of the 32-bit answer the caller receives: all of it for the count, the low
// byte for the interrupt state.
template <typename Value> int read(uint8_t card, uint8_t slot, uint8_t reg, Value *out)
{
    if (!out)
        return fail(vx40::platform::kInvalidArgument);
    if (!check_model(card, slot, model::MQ31))
        return 0;
    // The answer lands in a local first, so a failed exchange leaves the caller's variable as it
    // was.
    uint32_t value = 0;
    if (!read_register(card, slot, reg, value))
        return 0;
    *out = static_cast<Value>(value);
    return 1;
}

} // namespace

extern "C" {

VX40_API int VX40_CALL VX40_MQ31_LoadConfig(uint8_t CardNumber, uint8_t SlotNumber,
                                            uint8_t Configuration)
{
    return load(CardNumber, SlotNumber, kControlRegister, Configuration);
}

VX40_API int VX40_CALL VX40_MQ31_LoadValue(uint8_t CardNumber, uint8_t SlotNumber, uint32_t Value)
{
    return load(CardNumber, SlotNumber, kCountRegister, Value);
}

// An answer of 0x00000103 would store 0x03 in State.
VX40_API int VX40_CALL VX40_MQ31_ReadIRQ(uint8_t CardNumber, uint8_t SlotNumber, uint8_t *State)
{
    return read(CardNumber, SlotNumber, kControlRegister, State);
}

VX40_API int VX40_CALL VX40_MQ31_ReadValue(uint8_t CardNumber, uint8_t SlotNumber,
                                           uint32_t *Value)
{
    return read(CardNumber, SlotNumber, kCountRegister, Value);
}

} // extern "C"
