/*
 * Plays the controller of one card: each host write is sorted by its first byte and its length,
 * acted on at the modules at once, and any reply is queued by pipe until the host takes it.
 * Replies all pass through one function, where a pending length fault is applied and a scripted
 * answer can displace the real one. One-shot faults stay armed until an answer uses them up.
 * Nothing here locks, so calls for one card must not overlap.
 */
#include "firmware.h"

#include "little_endian.h"
#include "vx40_driver.h"

namespace vx40::sim {

namespace {

constexpr uint8_t kImmediateFlag = 0x80;
constexpr uint8_t kIdentificationRequest = 0x02;
constexpr uint8_t kFrameTerminator = 0x03;
constexpr std::size_t kRecordSize = 5;
constexpr std::size_t kAnalogWriteSize = 9;
// One count byte and 21 entries of three bytes make 1 + 63 = 64.
constexpr std::size_t kMaxIdentificationEntries = 21; // what fits in 64 bytes

// Bits 4 to 6 hold the slot less one, bits 2 and 3 the register, bits 0 and 1 the operation.
// Header 0x95 is thus an immediate read (operation 1) of register 1 in slot 2.
int slot_of(uint8_t header) { return ((header >> 4) & 7) + 1; }
uint8_t register_of(uint8_t header) { return (header >> 2) & 3; }
uint8_t operation_of(uint8_t header) { return header & 3; }

} // namespace

Firmware::Firmware(const CardLayout &layout)
{
    // A slot of module type 0 keeps its null pointer, which the code below takes as an empty slot.
    for (std::size_t slot = 0; slot < layout.size(); ++slot)
        if (layout[slot].module_type != 0)
            slots_[slot] = make_module(layout[slot]);
}

void Firmware::receive(std::span<const uint8_t> bytes, double now)
{
    if (bytes.empty())
        return;
    const uint8_t header = bytes[0];
    if (header & kImmediateFlag) {
        const int slot = slot_of(header);
        // The length tells the immediate commands apart: one byte reads analog inputs, five carry
        // a register record, nine write analog outputs. Other lengths are dropped without an
        // answer.
        if (bytes.size() == 1 && operation_of(header) == 1)
            analog_read(slot, header, now);
        else if (bytes.size() == kRecordSize)
            immediate_record(header, le32(&bytes[1]), now);
        else if (bytes.size() == kAnalogWriteSize && operation_of(header) == 0)
            analog_write(bytes);
        return;
    }
    // A frame is 5n + 1 bytes long, so a 2-byte write is the identification request.
    if (bytes.size() == 2 && header == kIdentificationRequest)
        identify();
    else
        frame(bytes, now);
}

void Firmware::identify()
{
    std::vector<uint8_t> bytes;
    std::size_t count = slots_.size();
    if (reported_count_) {
        count = *reported_count_;
        reported_count_.reset();
    }
    // The count byte carries the reported number even when fewer entries follow: a reported 30
    // sends 30, then 21 entries. Entries past the eighth slot read as empty.
    bytes.push_back(static_cast<uint8_t>(count));
    for (std::size_t i = 0; i < count && i < kMaxIdentificationEntries; ++i) {
        const Identity identity =
            i < slots_.size() && slots_[i] ? slots_[i]->identity() : kEmptySlot;
        bytes.insert(bytes.end(),
                     {identity.module_type, identity.channel_code, identity.range_code});
    }
    answer(VX40_PIPE_IDENT, std::move(bytes));
}

void Firmware::immediate_record(uint8_t header, uint32_t data, double now)
{
    Module *target = module(slot_of(header));
    const uint8_t reg = register_of(header);
    switch (operation_of(header)) {
    case 0:
        if (target)
            target->write(reg, data, now);
        break;
    case 1: {
        std::vector<uint8_t> bytes{header};
        // An empty slot answers too, with value 0, so a register read always produces five bytes
        // before any length fault.
        append_le32(bytes, target ? target->read(reg, 0, now) : 0);
        answer(VX40_PIPE_ANSWERS, std::move(bytes));
        break;
    }
    default: break; // operations 2 and 3 mean nothing to these modules
    }
}

void Firmware::analog_read(int slot, uint8_t header, double now)
{
    Module *target = module(slot);
    const auto codes = target ? target->analog_inputs(now) : std::nullopt;
    if (!codes)
        return; // not an analog input module: no answer
    std::vector<uint8_t> bytes{header};
    for (int channel = 0; channel < 8; ++channel) {
        // The fault labels a channel with its predecessor's index: for channel 3 the index sent is
        // 1 instead of 2, and channel 1 wraps to 7. The code itself stays right.
        int index = channel;
        if (corrupt_channel_ == channel + 1)
            index = (channel + 7) % 8;
        const uint16_t code = (*codes)[static_cast<std::size_t>(channel)];
        // The index fills the high four bits and the top of the 12-bit code the low four: index 2
        // with code 0xABC goes out as 2A BC.
        bytes.push_back(static_cast<uint8_t>(index << 4 | ((code >> 8) & 0x0F)));
        bytes.push_back(static_cast<uint8_t>(code));
    }
    // Cleared only once an answer was built, so a read of a slot without analog inputs leaves the
    // fault armed.
    corrupt_channel_ = 0;
    answer(VX40_PIPE_ANSWERS, std::move(bytes));
}

void Firmware::analog_write(std::span<const uint8_t> command)
{
    Module *target = module(slot_of(command[0]));
    if (!target)
        return;
    AnalogOutputs codes{};
    for (std::size_t k = 0; k < codes.size(); ++k) {
        // Here the low byte comes first, unlike in the analog read answer. The nine bytes checked
        // in receive cover the highest index, 8.
        const uint8_t low = command[1 + 2 * k];
        const uint8_t high = command[2 + 2 * k];
        codes[k] = static_cast<uint16_t>((high & 0x0F) << 8 | low);
    }
    target->write_analog_outputs(codes);
}

void Firmware::frame(std::span<const uint8_t> records, double now)
{
    uint8_t presence = 0;
    std::array<uint32_t, 8> values{};
    std::size_t requests = 0;
    // Only whole records are taken, so the single byte that ends a 5n + 1 frame is never read as
    // one. Records act in order, and a read sees the writes before it.
    for (std::size_t at = 0; at + kRecordSize <= records.size(); at += kRecordSize) {
        const uint8_t header = records[at];
        if (header == kFrameTerminator)
            break;
        const int slot = slot_of(header);
        Module *target = module(slot);
        const uint32_t data = le32(&records[at + 1]);
        if (operation_of(header) == 0) {
            if (target)
                target->write(register_of(header), data, now);
        } else if (operation_of(header) == 1) {
            // Requests to empty slots count as well: they lengthen the answer while their presence
            // bit stays clear.
            ++requests;
            if (target) {
                presence = static_cast<uint8_t>(presence | 1u << (slot - 1));
                values[static_cast<std::size_t>(slot - 1)] =
                    target->read(register_of(header), data, now);
            }
        }
    }
    // The answer is one presence byte and four bytes per request, while each
    // answered slot's value stands at its own place.
    std::vector<uint8_t> placed{presence};
    for (uint32_t value : values)
        append_le32(placed, value);
    // Reads of slots 1 and 2 give 9 bytes: presence 0x03, then the two values. A frame without
    // reads is still answered, by a single zero byte.
    placed.resize(1 + 4 * requests);
    answer(VX40_PIPE_ANSWERS, std::move(placed));
}

void Firmware::answer(uint32_t pipe, std::vector<uint8_t> bytes)
{
    // Applied before the scripted check, so the fault is used up even if this answer is then
    // dropped. A delta of -2 turns five bytes into three, growth adds zeroes, and a size below
    // zero becomes an empty answer.
    if (resize_next_) {
        const long size = static_cast<long>(bytes.size()) + *resize_next_;
        bytes.resize(static_cast<std::size_t>(size < 0 ? 0 : size), 0);
        resize_next_.reset();
    }
    if (!scripted_[pipe].empty())
        return; // a scripted answer stands in for this one
    answers_[pipe].push_back(std::move(bytes));
}

void Firmware::queue_answer(uint32_t pipe, std::vector<uint8_t> bytes)
{
    scripted_[pipe].push_back(std::move(bytes));
}

std::optional<std::vector<uint8_t>> Firmware::take_answer(uint32_t pipe)
{
    // Scripted answers go out first, ahead of real ones queued earlier on the same pipe.
    for (auto *queue : {&scripted_[pipe], &answers_[pipe]}) {
        if (!queue->empty()) {
            auto bytes = std::move(queue->front());
            queue->pop_front();
            return bytes;
        }
    }
    return std::nullopt;
}

void Firmware::restart()
{
    // Only the firmware's own answers are lost; scripted answers and armed faults outlast the
    // restart.
    answers_.clear();
    for (auto &slot : slots_)
        if (slot)
            slot->restart();
}

} // namespace vx40::sim
