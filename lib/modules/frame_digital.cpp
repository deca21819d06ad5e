// Frame-mode operations of the digital modules: output words and read
// requests queued in the WriteFrame, inputs taken from the ReadFrame as the
// card sent them (not complemented, unlike the immediate reads).
#include "failure.h"
#include "frame_mode.h"
#include "frame_records.h"
#include "last_error.h"
#include "module_model.h"
#include "vx40.h"

using namespace vx40::modules;
using vx40::core::fail;

namespace {

// Success means that the record is in the WriteFrame; the module has not received the word yet. A
// full frame fails with ERR_FRAME_FULL and keeps the records already queued.
int set_outputs(uint8_t card, uint8_t slot, ModuleModel model, uint32_t word)
{
    return check_model(card, slot, model) && queue_output(card, slot, word);
}

// Besides adding a record, a successful request raises what the next receive expects, which is why
// a refused one must leave that count alone.
int set_recover(uint8_t card, uint8_t slot, ModuleModel model)
{
    return check_model(card, slot, model) && queue_read_request(card, slot);
}

template <typename Value> int get_inputs(uint8_t card, uint8_t slot, ModuleModel model, Value *out)
{
    // Comes before take_answer, so the answer is not used up by a call that has nowhere to store
    // it.
    if (!out)
        return fail(vx40::platform::kInvalidArgument);
    uint32_t answer = 0;
    // The model check runs first; if it fails, the answer is not taken and the caller's variable
    // keeps its value.
    if (!check_model(card, slot, model) || !vx40::core::take_answer(card, slot, answer))
        return 0;
    *out = static_cast<Value>(answer);
    return 1;
}

} // namespace

extern "C" {

// The variant is examined here although the request did not look at it: on an eight-line ML11 the
// request is queued, but this call fails with ERR_MODULE_TYPE.
VX40_API int VX40_CALL VX40_ML11_Get16Entrees(uint8_t CardNumber, uint8_t SlotNumber,
                                              uint16_t *Value)
{
    return get_inputs(CardNumber, SlotNumber, model::ML11_16, Value);
}

// Keeps the low byte of the four-byte answer.
VX40_API int VX40_CALL VX40_ML11_Get8Entrees(uint8_t CardNumber, uint8_t SlotNumber,
                                             uint8_t *Value)
{
    return get_inputs(CardNumber, SlotNumber, model::ML11_8, Value);
}

// One request serves both ML11 variants, because the record is the same for either width; the
// width is chosen when the answer is taken.
VX40_API int VX40_CALL VX40_ML11_SetRecover(uint8_t CardNumber, uint8_t SlotNumber)
{
    return set_recover(CardNumber, SlotNumber, model::ML11);
}

// On an eight-line ML12 this fails before anything is added to the frame.
VX40_API int VX40_CALL VX40_ML12_Set16Sorties(uint8_t CardNumber, uint8_t SlotNumber,
                                              uint16_t Value)
{
    return set_outputs(CardNumber, SlotNumber, model::ML12_16, Value);
}

VX40_API int VX40_CALL VX40_ML12_Set8Sorties(uint8_t CardNumber, uint8_t SlotNumber,
                                             uint8_t Value)
{
    return set_outputs(CardNumber, SlotNumber, model::ML12_8, Value);
}

// An active line reads as 0 here and as 1 through VX40_ML13_Entrees, so code moving between the
// two modes must invert the value.
VX40_API int VX40_CALL VX40_ML13_GetEntrees(uint8_t CardNumber, uint8_t SlotNumber,
                                            uint8_t *Value)
{
    return get_inputs(CardNumber, SlotNumber, model::ML13, Value);
}

VX40_API int VX40_CALL VX40_ML13_SetRecover(uint8_t CardNumber, uint8_t SlotNumber)
{
    return set_recover(CardNumber, SlotNumber, model::ML13);
}

VX40_API int VX40_CALL VX40_ML13_SetSorties(uint8_t CardNumber, uint8_t SlotNumber,
                                            uint8_t Value)
{
    return set_outputs(CardNumber, SlotNumber, model::ML13, Value);
}

// Takes sixteen input bits, while the ML14 output word is eight bits wide.
VX40_API int VX40_CALL VX40_ML14_GetEntrees(uint8_t CardNumber, uint8_t SlotNumber,
                                            uint16_t *Value)
{
    return get_inputs(CardNumber, SlotNumber, model::ML14, Value);
}

VX40_API int VX40_CALL VX40_ML14_SetRecover(uint8_t CardNumber, uint8_t SlotNumber)
{
    return set_recover(CardNumber, SlotNumber, model::ML14);
}

VX40_API int VX40_CALL VX40_ML14_SetSorties(uint8_t CardNumber, uint8_t SlotNumber,
                                            uint8_t Value)
{
    return set_outputs(CardNumber, SlotNumber, model::ML14, Value);
}

// The sixteen-line counterpart of Set8Sorties; the two accept different variants, so a given ML15
// is served by one of them.
VX40_API int VX40_CALL VX40_ML15_Set16Sorties(uint8_t CardNumber, uint8_t SlotNumber,
                                              uint16_t Value)
{
    return set_outputs(CardNumber, SlotNumber, model::ML15_16, Value);
}

VX40_API int VX40_CALL VX40_ML15_Set8Sorties(uint8_t CardNumber, uint8_t SlotNumber,
                                             uint8_t Value)
{
    return set_outputs(CardNumber, SlotNumber, model::ML15_8, Value);
}

} // extern "C"
