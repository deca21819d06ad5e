/*
 * Builds a card's layout from the library's identification, compares layouts to tell whether the
 * modules changed, and merges output edits into an image. Nothing here talks to a card.
 */
#include "card_image.h"

namespace vx40::gateway {

namespace {

// outputs is a pointer and is compared by address, not by what it points to.
bool same_abilities(const tool::ModuleAbilities &a, const tool::ModuleAbilities &b)
{
    return a.input_lines == b.input_lines && a.output_lines == b.output_lines &&
           a.inputs == b.inputs && a.outputs == b.outputs && a.counter == b.counter;
}

} // namespace

bool CardLayout::operator==(const CardLayout &other) const
{
    if (module_count != other.module_count)
        return false;
    for (int i = 0; i < kSlots; ++i) {
        const SlotLayout &a = slots[i], &b = other.slots[i];
        if (a.module_type != b.module_type || a.channel_code != b.channel_code ||
            a.range_code != b.range_code || !same_abilities(a.abilities, b.abilities))
            return false;
    }
    return true;
}

CardLayout layout_of(const ModuleInfo &info)
{
    CardLayout layout;
    layout.module_count = info.ModuleCount;
    for (int s = 0; s < kSlots; ++s) {
        SlotLayout &slot = layout.slots[s];
        slot.module_type = info.ModuleType[s];
        slot.channel_code = info.ChannelCode[s];
        slot.range_code = info.RangeCode[s];
        tool::SlotModule module;
        module.module_type = slot.module_type;
        module.channel_code = slot.channel_code;
        // With a ModuleCount of 3, slot indices 0 to 2 are reported and 3 to 7 are not, whatever
        // codes they carry.
        module.reported = s < info.ModuleCount;
        slot.abilities = tool::abilities_of(module);
    }
    return layout;
}

void apply_edit(CardImage &image, int slot, const SlotEdit &edit)
{
    uint16_t &word = image.output_words[slot];
    // Bits outside the mask keep their old value: word 0x00F0 with mask 0x000F and bits 0x0005
    // becomes 0x00F5.
    word = static_cast<uint16_t>((word & ~edit.line_mask) | (edit.line_bits & edit.line_mask));
    for (int k = 0; k < kAnalogOutputs; ++k)
        if (edit.code_mask & (1u << k))
            image.analog_outputs[slot][k] = edit.codes[k];
    if (edit.preset)
        image.counter_presets[slot] = edit.preset_value;
}

} // namespace vx40::gateway
