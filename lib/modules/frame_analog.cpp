// Frame-mode operations of the analog modules: two channels per record.
#include "failure.h"
#include "frame_mode.h"
#include "frame_records.h"
#include "last_error.h"
#include "module_model.h"
#include "vx40.h"

using namespace vx40::modules;
using vx40::core::fail;

namespace {

// Queues the request half of a read; the codes are collected later through get_inputs. Channels 1
// and 3 become request bytes 0x10 and 0x50, placed in data bytes 2 and 4, so the record carries
// 0x50001000.
int set_recover(uint8_t card, uint8_t slot, ModuleModel model, uint8_t channel1,
                uint8_t channel2)
{
    return check_model(card, slot, model) &&
           queue_channel_pair_request(card, slot, channel1, channel2);
}

// Pairs codes[0] with channel1 and codes[1] with channel2, whatever the channel numbers are.
// Channel 2 with 0x123 and channel 4 with 0xFFF pack to the halves 0x4123 and 0xCFFF, hence data
// 0xCFFF4123.
int set_outputs(uint8_t card, uint8_t slot, ModuleModel model, uint8_t channel1,
                uint8_t channel2, const uint16_t *codes)
{
    if (!codes)
        return fail(vx40::platform::kInvalidArgument);
    // The model is checked before the channel range, so a wrong module reports ERR_MODULE_TYPE
    // even when a channel is also outside 1..4.
    return check_model(card, slot, model) &&
           queue_channel_pair_outputs(card, slot, channel1, channel2, codes);
}

// The two codes of a channel pair answer: answer bytes 1-2, then 3-4.
int get_inputs(uint8_t card, uint8_t slot, ModuleModel model, uint16_t second_mask,
               uint16_t *codes)
{
    // Refused before take_answer, so a call with a null pointer takes no answer.
    if (!codes)
        return fail(vx40::platform::kInvalidArgument);
    uint32_t answer = 0;
    // The order matters here too: a slot with another model fails before its answer is taken. Both
    // codes stay untouched on either failure.
    if (!check_model(card, slot, model) || !vx40::core::take_answer(card, slot, answer))
        return 0;
    // The cast keeps the low sixteen bits, and no mask is applied to this first code.
    codes[0] = static_cast<uint16_t>(answer);
    // With the twelve-bit mask, an answer of 0x2ABC1123 gives codes[0] = 0x1123 and codes[1] =
    // 0x0ABC.
    codes[1] = static_cast<uint16_t>(answer >> 16) & second_mask;
    return 1;
}

// Leaves the second code as it arrived, for the model whose upper four bits are passed on to the
// caller.
constexpr uint16_t kWholeWord = 0xFFFF;
constexpr uint16_t kTwelveBits = 0x0FFF;

} // namespace

extern "C" {

// Values receives two codes in the order of the channels given to SetRecover; the channel numbers
// are not reported with them, so the caller has to remember the pair.
VX40_API int VX40_CALL VX40_MR21_GetEntrees(uint8_t CardNumber, uint8_t SlotNumber,
                                            uint16_t *Values)
{
    return get_inputs(CardNumber, SlotNumber, model::MR21, kWholeWord, Values);
}

// A result of 1 means that the request is queued, not that any code has arrived.
VX40_API int VX40_CALL VX40_MR21_SetRecover(uint8_t CardNumber, uint8_t SlotNumber,
                                            uint8_t Channel1, uint8_t Channel2)
{
    return set_recover(CardNumber, SlotNumber, model::MR21, Channel1, Channel2);
}

// Differs from the MR21 read in the mask: bits 12..15 of the second code are cleared.
VX40_API int VX40_CALL VX40_MR22_GetEntrees(uint8_t CardNumber, uint8_t SlotNumber,
                                            uint16_t *Values)
{
    return get_inputs(CardNumber, SlotNumber, model::MR22, kTwelveBits, Values);
}

VX40_API int VX40_CALL VX40_MR22_SetRecover(uint8_t CardNumber, uint8_t SlotNumber,
                                            uint8_t Channel1, uint8_t Channel2)
{
    return set_recover(CardNumber, SlotNumber, model::MR22, Channel1, Channel2);
}

VX40_API int VX40_CALL VX40_MR23_GetEntrees(uint8_t CardNumber, uint8_t SlotNumber,
                                            uint16_t *Values)
{
    return get_inputs(CardNumber, SlotNumber, model::MR23, kTwelveBits, Values);
}

// The MR23's output byte; only its low four bits travel in frame mode.
VX40_API int VX40_CALL VX40_MR23_Set4Sorties(uint8_t CardNumber, uint8_t SlotNumber,
                                             uint8_t Value)
{
    // A Value of 0xA7 queues 0x07. The high four bits are dropped without an error.
    return check_model(CardNumber, SlotNumber, model::MR23) &&
           queue_output(CardNumber, SlotNumber, Value & 0x0Fu);
}

VX40_API int VX40_CALL VX40_MR23_SetRecover(uint8_t CardNumber, uint8_t SlotNumber,
                                            uint8_t Channel1, uint8_t Channel2)
{
    return set_recover(CardNumber, SlotNumber, model::MR23, Channel1, Channel2);
}

// Values holds two codes, not four as in the immediate write, and each loses its bits 12..15 when
// packed.
VX40_API int VX40_CALL VX40_MR24_SetSorties(uint8_t CardNumber, uint8_t SlotNumber,
                                            uint8_t Channel1, uint8_t Channel2,
                                            const uint16_t *Values)
{
    return set_outputs(CardNumber, SlotNumber, model::MR24, Channel1, Channel2, Values);
}

VX40_API int VX40_CALL VX40_MR25_SetSorties(uint8_t CardNumber, uint8_t SlotNumber,
                                            uint8_t Channel1, uint8_t Channel2,
                                            const uint16_t *Values)
{
    return set_outputs(CardNumber, SlotNumber, model::MR25, Channel1, Channel2, Values);
}

VX40_API int VX40_CALL VX40_MR26_SetSorties(uint8_t CardNumber, uint8_t SlotNumber,
                                            uint8_t Channel1, uint8_t Channel2,
                                            const uint16_t *Values)
{
    return set_outputs(CardNumber, SlotNumber, model::MR26, Channel1, Channel2, Values);
}

VX40_API int VX40_CALL VX40_MR27_GetEntrees(uint8_t CardNumber, uint8_t SlotNumber,
                                            uint16_t *Values)
{
    return get_inputs(CardNumber, SlotNumber, model::MR27, kTwelveBits, Values);
}

VX40_API int VX40_CALL VX40_MR27_SetRecover(uint8_t CardNumber, uint8_t SlotNumber,
                                            uint8_t Channel1, uint8_t Channel2)
{
    return set_recover(CardNumber, SlotNumber, model::MR27, Channel1, Channel2);
}

} // extern "C"
