/*
 * Compares the identification bytes recorded for a slot with the wanted model. The slot check must
 * run first, because slot - 1 indexes the record's arrays.
 */
#include "module_model.h"

#include "card_table.h"
#include "failure.h"
#include "slot_check.h"

namespace vx40::modules {

bool check_model(uint8_t card, uint8_t slot, ModuleModel model)
{
    if (!core::check_identified_slot(card, slot))
        return false;
    const core::CardRecord &record = core::card_record(card);
    if (record.ModuleType[slot - 1] != model.type ||
        (model.channel_code && record.ChannelCode[slot - 1] != *model.channel_code))
        return core::fail(ERR_MODULE_TYPE);
    return true;
}

} // namespace vx40::modules
