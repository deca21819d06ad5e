// libFuzzer entry: any bytes as a Modbus TCP frame, through the checks of its
// shape and, when it passes them, the answer from two cards of the demo rack
// held in memory. The reply must fit a frame and carry the request's
// transaction, unit and function.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "request.h"

namespace {

using namespace vx40::gateway;

class MemoryUnits final : public Units {
public:
    MemoryUnits()
    {
        static const uint8_t types[2][8] = {{0x01, 0x02, 0x03, 0x04, 0x05, 0x05, 0x21, 0x00},
                                            {0x11, 0x12, 0x13, 0x17, 0x14, 0x15, 0x16, 0x22}};
        static const uint8_t channels[8] = {0x16, 0x16, 0x00, 0x00, 0x08, 0x16, 0x00, 0xFF};
        for (int card = 0; card < 2; ++card) {
            ModuleInfo info{};
            info.ModuleCount = 8;
            for (int s = 0; s < 8; ++s) {
                info.ModuleType[s] = types[card][s];
                info.ChannelCode[s] = card == 0 ? channels[s] : 0;
            }
            images_[card] = std::make_shared<CardImage>();
            images_[card]->layout = layout_of(info);
            images_[card]->analog_inputs[0].fill(4095);
        }
    }
    CardView view(uint8_t unit) const override
    {
        if (unit == 1 || unit == 2)
            return {CardState::Ready, images_[unit - 1]};
        if (unit == 3)
            return {CardState::NotAnswering, nullptr};
        return {CardState::NoCard, nullptr};
    }
    bool write(uint8_t unit, const WriteBatch &batch) override
    {
        for (int s = 0; s < kSlots; ++s)
            apply_edit(*images_[unit - 1], s, batch[s]);
        return true;
    }

private:
    std::shared_ptr<CardImage> images_[2];
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const std::span<const uint8_t> frame(data, size);
    (void)declared_frame_size(frame);
    Request request;
    const char *problem = nullptr;
    if (!parse_request(frame, request, problem))
        return 0;
    MemoryUnits units;
    for (bool read_only : {false, true}) {
        const Reply reply = answer(request, units, Policy{read_only});
        if (reply.size < kHeaderSize + 2 || reply.size > kMaxFrameSize ||
            declared_frame_size(reply.frame()) != reply.size || reply.bytes[0] != data[0] ||
            reply.bytes[1] != data[1] || reply.bytes[6] != request.unit ||
            (reply.bytes[7] & 0x7F) != (request.function & 0x7F))
            std::abort();
    }
    return 0;
}
