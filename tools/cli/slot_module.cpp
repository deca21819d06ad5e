/*
 * Picks one slot's entries out of the arrays of an identification answer and converts their texts
 * from code page 1252 to UTF-8.
 */
#include "slot_module.h"

#include "vx40_support/cp1252.h"
#include "numbers.h"
#include "vx40_support/text.h"

namespace vx40::tool {

std::string SlotModule::place() const
{
    return printf_string("card %u slot %c", unsigned{card}, slot_letter(slot));
}

SlotModule slot_module(const ModuleInfo &info, uint8_t card, uint8_t slot)
{
    SlotModule module;
    module.card = card;
    module.slot = slot;
    // Slots count from 1 and the arrays from 0, so slot 3 reads element 2. The index is used only
    // after the slot has passed the ModuleCount test.
    const int i = slot - 1;
    module.reported = slot <= info.ModuleCount;
    if (!module.reported) {
        module.model = "Vide";
        module.description = "Aucun module présent";
        return module;
    }
    module.module_type = info.ModuleType[i];
    module.channel_code = info.ChannelCode[i];
    module.range_code = info.RangeCode[i];
    module.model = info.ModelName[i] ? utf8_from_cp1252(info.ModelName[i]) : "";
    module.description = info.Description[i] ? utf8_from_cp1252(info.Description[i]) : "";
    return module;
}

} // namespace vx40::tool
