// The inputs of several slots of one card: the digital ones in one frame
// cycle where the card's answer can hold them, the others one by one. Apart
// from the single-slot reads, so that a program reading one slot at a time
// binds no frame-mode export.
#include <algorithm>
#include <vector>

#include "module_io.h"
#include "vx40.h"

namespace vx40::tool {

std::vector<Reading> read_card(const std::vector<SlotModule> &modules)
{
    std::vector<Reading> readings(modules.size());
    std::vector<std::size_t> digital;
    for (std::size_t i = 0; i < modules.size(); ++i)
        if (abilities_of(modules[i]).input_lines > 0)
            digital.push_back(i);
    // The card's frame answer holds as many slots as were asked for, each at
    // the place of its slot number: slots beyond that count never fit, so a
    // frame serves only slots A, B, ... without a hole. Others are read one
    // by one.
    const bool one_frame = std::ranges::all_of(digital, [&](std::size_t i) {
        return modules[i].slot <= digital.size();
    });
    for (std::size_t i = 0; i < modules.size(); ++i)
        if (!one_frame || abilities_of(modules[i]).input_lines == 0)
            readings[i] = read_module(modules[i]);
    if (digital.empty() || !one_frame)
        return readings;
    // One frame cycle for every digital module of the card.
    const uint8_t card = modules[digital[0]].card;
    VX40_ResetWriteTrame(card);
    VX40_ResetReadTrame(card);
    for (const std::size_t i : digital) {
        const SlotModule &module = modules[i];
        switch (module.module_type) {
        case VX40_TYPE_ML11: check_call(VX40_ML11_SetRecover(card, module.slot), module); break;
        case VX40_TYPE_ML13: check_call(VX40_ML13_SetRecover(card, module.slot), module); break;
        default: check_call(VX40_ML14_SetRecover(card, module.slot), module); break;
        }
    }
    check_call(VX40_Transmit(card), modules[digital[0]]);
    check_call(VX40_Receive(card), modules[digital[0]]);
    for (const std::size_t i : digital) {
        const SlotModule &module = modules[i];
        Reading &reading = readings[i];
        reading.kind = ReadingKind::Digital;
        reading.lines = abilities_of(module).input_lines;
        uint16_t wide = 0;
        uint8_t narrow = 0;
        switch (module.module_type) {
        case VX40_TYPE_ML11:
            if (reading.lines == 16)
                check_call(VX40_ML11_Get16Entrees(card, module.slot, &wide), module);
            else
                check_call(VX40_ML11_Get8Entrees(card, module.slot, &narrow), module);
            break;
        case VX40_TYPE_ML13: check_call(VX40_ML13_GetEntrees(card, module.slot, &narrow), module); break;
        default: check_call(VX40_ML14_GetEntrees(card, module.slot, &wide), module); break;
        }
        // The frame carries the bits as the card sends them; an immediate read
        // gives their complement, 1 for an active input.
        const uint32_t mask = (1u << reading.lines) - 1;
        reading.word = static_cast<uint16_t>(~(reading.lines == 16 || module.module_type == VX40_TYPE_ML14
                                                   ? wide
                                                   : narrow) &
                                             mask);
    }
    return readings;
}

} // namespace vx40::tool
