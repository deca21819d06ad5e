#include "frame_scan.h"

#include <algorithm>
#include <bit>

#include "error_text.h"
#include "modbus_map.h"
#include "vx40.h"

namespace vx40::gateway {

namespace {

constexpr uint8_t kAnswerPipe = 4;
constexpr uint8_t kReadOperation = 1;
constexpr std::size_t kAnswerSize = 64;

uint32_t le32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool refused(const char *what, std::string &problem)
{
    problem = std::string(what) + ": " + tool::describe_error(VX40_errors());
    return false;
}

} // namespace

uint8_t frame_slots(const CardLayout &layout)
{
    uint8_t slots = 0;
    for (int s = 0; s < kSlots; ++s)
        if (layout.slots[s].abilities.input_lines > 0 || layout.slots[s].abilities.counter)
            slots = static_cast<uint8_t>(slots | 1u << s);
    return slots;
}

int frame_requests(uint8_t slots)
{
    return slots == 0 ? 0 : std::max(std::popcount(slots), static_cast<int>(std::bit_width(slots)));
}

bool take_frame_answer(std::span<const uint8_t> answer, uint8_t slots, CardImage &image,
                       std::string &problem)
{
    const std::size_t expected = 1 + 4 * static_cast<std::size_t>(frame_requests(slots));
    if (answer.size() != expected) {
        problem = "the frame answer holds " + std::to_string(answer.size()) + " bytes, not " +
                  std::to_string(expected);
        return false;
    }
    if ((answer[0] & slots) != slots) {
        problem = "the frame answer lacks a requested slot";
        return false;
    }
    for (int s = 0; s < kSlots; ++s) {
        if (!(slots & (1u << s)))
            continue;
        const uint32_t value = le32(&answer[1 + 4 * static_cast<std::size_t>(s)]);
        const tool::ModuleAbilities &abilities = image.layout.slots[s].abilities;
        if (abilities.counter)
            image.counter_values[s] = value;
        else // the card sends an active line as 0, as the immediate reads see it
            image.input_words[s] = static_cast<uint16_t>(~value & line_mask(abilities.input_lines));
    }
    return true;
}

bool scan_frame(uint8_t card, CardImage &image, std::string &problem)
{
    const uint8_t slots = frame_slots(image.layout);
    // A card without such inputs still gets an empty frame, answered by the
    // presence byte alone, so that a card that stops answering is seen at
    // the next scan; the analog reads do that for a card that has some.
    const bool analog_inputs = std::any_of(image.layout.slots.begin(), image.layout.slots.end(),
                                           [](const SlotLayout &slot) { return slot.abilities.inputs; });
    if (slots == 0 && analog_inputs)
        return true;
    VX40_ResetWriteTrame(card);
    VX40_ResetReadTrame(card);
    // The counter has no frame-mode read request of its own, so all requests
    // are queued at register level (register 0, the same records as the
    // digital SetRecover ones) and the answer is read and checked here.
    int queued = 0;
    for (int s = 0; s < kSlots; ++s) {
        if (!(slots & (1u << s)))
            continue;
        if (!VX40_Outport(card, static_cast<uint8_t>(s + 1), 0, 0, kReadOperation))
            return refused("frame request", problem);
        ++queued;
    }
    const auto first = static_cast<uint8_t>(std::countr_zero(slots) + 1); // unused when empty
    for (; queued < frame_requests(slots); ++queued)
        if (!VX40_Outport(card, first, 0, 0, kReadOperation))
            return refused("frame request", problem);
    if (!VX40_Transmit(card))
        return refused("frame transmit", problem);
    uint8_t answer[kAnswerSize] = {};
    uint32_t received = 0;
    if (!VX40_ReadEndpoint(card, kAnswerPipe, sizeof answer, answer, &received))
        return refused("frame answer", problem);
    return take_frame_answer({answer, received}, slots, image, problem);
}

} // namespace vx40::gateway
