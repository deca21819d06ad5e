/*
 * Turns the bytes of a Modbus TCP frame into a Request and a Request into a Reply, keeping no
 * state between calls. parse_request() settles the shape alone; answer() then checks function,
 * card, quantity and addresses in that order, as the later checks rely on the earlier ones. A read
 * is built straight from the card image. A write is first gathered into a WriteBatch, which goes
 * to Units only once every value has been accepted.
 */
#include "request.h"

#include "analog_values.h"
#include "modbus_map.h"

namespace vx40::gateway {

namespace {

// The limits keep a full message inside kMaxFrameSize: 2000 bits or 125 registers take 250 bytes,
// which with header, function and byte count make 259; 1968 bits or 123 registers take 246, which
// with header and kMultiplePdu make 259 too.
constexpr uint16_t kMaxReadBits = 2000;
constexpr uint16_t kMaxReadRegisters = 125;
constexpr uint16_t kMaxWriteBits = 1968;
constexpr uint16_t kMaxWriteRegisters = 123;
constexpr uint16_t kCoilOn = 0xFF00;
constexpr std::size_t kFixedPdu = 5;    // function, address, quantity or value
constexpr std::size_t kMultiplePdu = 6; // and a byte count

uint16_t be16(const uint8_t *p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// Any code without a case falls to HoldingRegisters, an unknown one included, so served() has to
// pass first.
Table table_of(uint8_t function)
{
    switch (function) {
    case kReadCoils:
    case kWriteSingleCoil:
    case kWriteMultipleCoils: return Table::Coils;
    case kReadDiscreteInputs: return Table::DiscreteInputs;
    case kReadInputRegisters: return Table::InputRegisters;
    default: return Table::HoldingRegisters;
    }
}

bool served(uint8_t function)
{
    return (function >= kReadCoils && function <= kWriteSingleRegister) ||
           function == kWriteMultipleCoils || function == kWriteMultipleRegisters;
}

// Appends with no bounds check of its own: the limits in quantity_fits() are what keep a read
// reply within the array. The Reply must start with size 0, since finish() expects the length
// field at bytes 4 and 5.
class ReplyBuilder {
public:
    ReplyBuilder(const Request &request, Reply &reply) : reply_(reply)
    {
        put16(request.transaction);
        put16(0);
        put16(0); // length, set by finish()
        put8(request.unit);
        put8(request.function);
    }
    void put8(uint8_t value) { reply_.bytes[reply_.size++] = value; }
    void put16(uint16_t value)
    {
        put8(static_cast<uint8_t>(value >> 8));
        put8(static_cast<uint8_t>(value));
    }
    uint8_t *reserve(std::size_t count)
    {
        // These bytes are still zero from Reply's initialiser, so read_reply() only has to set the
        // bits that are 1.
        uint8_t *at = &reply_.bytes[reply_.size];
        reply_.size += count;
        return at;
    }
    void finish()
    {
        // The length counts from the unit byte on, so the six bytes before it come off: a reply
        // with two registers has 13 bytes and declares 7.
        const auto length = static_cast<uint16_t>(reply_.size - 6);
        reply_.bytes[4] = static_cast<uint8_t>(length >> 8);
        reply_.bytes[5] = static_cast<uint8_t>(length);
    }

private:
    Reply &reply_;
};

Reply exception_reply(const Request &request, uint8_t code)
{
    Reply reply;
    // The high bit marks an exception, 0x03 going out as 0x83. It is set on a copy, as the server
    // still looks at the request's own function afterwards.
    Request header = request;
    header.function = static_cast<uint8_t>(request.function | 0x80);
    ReplyBuilder builder(header, reply);
    builder.put8(code);
    builder.finish();
    reply.exception = code;
    return reply;
}

// The quantity a function allows, and the byte count of a multiple write.
bool quantity_fits(const Request &request)
{
    const uint16_t q = request.quantity;
    switch (request.function) {
    case kReadCoils:
    case kReadDiscreteInputs: return q >= 1 && q <= kMaxReadBits;
    case kReadHoldingRegisters:
    case kReadInputRegisters: return q >= 1 && q <= kMaxReadRegisters;
    case kWriteSingleCoil: return q == 0 || q == kCoilOn;
    case kWriteSingleRegister: return true;
    case kWriteMultipleCoils:
        // Rounds up to whole bytes: 10 coils need (10 + 7) / 8 = 2. parse_request() has matched
        // byte_count to the data, so this test lets written_value() index the data without one.
        return q >= 1 && q <= kMaxWriteBits && request.byte_count == (q + 7) / 8;
    default: return q >= 1 && q <= kMaxWriteRegisters && request.byte_count == 2 * q;
    }
}

// How many addresses the request covers.
uint32_t span_of(const Request &request)
{
    return request.function == kWriteSingleCoil || request.function == kWriteSingleRegister
               ? 1
               : request.quantity;
}

Reply read_reply(const Request &request, const CardImage &image)
{
    Reply reply;
    ReplyBuilder builder(request, reply);
    const Table table = table_of(request.function);
    if (table == Table::Coils || table == Table::DiscreteInputs) {
        const auto bytes = static_cast<uint8_t>((request.quantity + 7) / 8);
        builder.put8(bytes);
        uint8_t *out = builder.reserve(bytes);
        for (uint16_t i = 0; i < request.quantity; ++i) {
            const Point p = resolve(table, static_cast<uint16_t>(request.address + i), image.layout);
            // Bits are packed lowest first: offset 9 lands in byte 1 as bit 1.
            if (read_point(p, image))
                out[i / 8] = static_cast<uint8_t>(out[i / 8] | 1u << (i % 8));
        }
    } else {
        builder.put8(static_cast<uint8_t>(2 * request.quantity));
        for (uint16_t i = 0; i < request.quantity; ++i)
            builder.put16(read_point(
                resolve(table, static_cast<uint16_t>(request.address + i), image.layout), image));
    }
    builder.finish();
    return reply;
}

// The value written at address offset i of the request.
uint16_t written_value(const Request &request, uint16_t i)
{
    switch (request.function) {
    case kWriteSingleCoil: return request.quantity == kCoilOn;
    case kWriteSingleRegister: return request.quantity;
    case kWriteMultipleCoils: return (request.data[i / 8] >> (i % 8)) & 1;
    default: return be16(&request.data[2 * i]);
    }
}

// Turns the written values into per-slot edits; an exception code when an
// address or a value is refused, 0 otherwise.
uint8_t build_edits(const Request &request, const CardImage &image, WriteBatch &batch)
{
    const Table table = table_of(request.function);
    const auto count = static_cast<uint16_t>(span_of(request));
    for (uint16_t i = 0; i < count; ++i) {
        const Point p = resolve(table, static_cast<uint16_t>(request.address + i), image.layout);
        const uint16_t value = written_value(request, i);
        const SlotLayout &slot = image.layout.slots[p.slot];
        SlotEdit &edit = batch[p.slot];
        switch (p.kind) {
        case PointKind::OutputLine:
            // Coils of one slot gather in one edit: indexes 0 and 3 leave line_mask at 0x0009,
            // while line_bits tells which of the two go on.
            edit.line_mask = static_cast<uint16_t>(edit.line_mask | 1u << p.index);
            edit.line_bits = static_cast<uint16_t>(edit.line_bits | value << p.index);
            break;
        case PointKind::OutputWord:
            // A bit outside the slot's lines refuses the whole request instead of being dropped;
            // an accepted word covers all the lines at once.
            if (value & ~line_mask(slot.abilities.output_lines))
                return kIllegalValue;
            edit.line_mask = line_mask(slot.abilities.output_lines);
            edit.line_bits = value;
            break;
        case PointKind::AnalogOutputCode:
            if (value > tool::kMaxAnalogCode)
                return kIllegalValue;
            edit.code_mask = static_cast<uint8_t>(edit.code_mask | 1u << p.index);
            edit.codes[p.index] = value;
            break;
        case PointKind::CounterPreset:
        case PointKind::AnalogOutputValue: {
            // A 32-bit value is written whole: both words, high word first.
            if (p.half != 0 || i + 1 >= count)
                return kIllegalAddress;
            // The ++i consumes the low word, so the loop goes on after the pair: 0x0001 followed
            // by 0x0002 gives 0x00010002.
            const uint32_t bits = static_cast<uint32_t>(value) << 16 | written_value(request, ++i);
            if (p.kind == PointKind::CounterPreset) {
                edit.preset = true;
                edit.preset_value = bits;
                break;
            }
            const auto code = code_of_bits(*slot.abilities.outputs, bits);
            if (!code)
                return kIllegalValue;
            edit.code_mask = static_cast<uint8_t>(edit.code_mask | 1u << p.index);
            edit.codes[p.index] = *code;
            break;
        }
        default: return kIllegalAddress; // holes, inputs, addresses off the map
        }
    }
    return 0;
}

Reply write_reply(const Request &request)
{
    Reply reply;
    ReplyBuilder builder(request, reply);
    builder.put16(request.address);
    builder.put16(request.quantity);
    builder.finish();
    return reply;
}

} // namespace

bool is_write(uint8_t function)
{
    return function == kWriteSingleCoil || function == kWriteSingleRegister ||
           function == kWriteMultipleCoils || function == kWriteMultipleRegisters;
}

std::size_t declared_frame_size(std::span<const uint8_t> bytes)
{
    if (bytes.size() < kHeaderSize)
        return 0;
    // The length field counts the bytes after itself, and six come before: a field of 6 means a
    // 12-byte frame. The result can exceed kMaxFrameSize, so a caller must compare before it reads
    // that much.
    return 6 + be16(&bytes[4]);
}

bool parse_request(std::span<const uint8_t> frame, Request &request, const char *&problem)
{
    problem = nullptr;
    if (frame.size() < kHeaderSize + 1 || frame.size() > kMaxFrameSize)
        problem = "a frame of an impossible size";
    else if (be16(&frame[2]) != 0)
        problem = "a protocol identifier other than 0";
    else if (declared_frame_size(frame) != frame.size())
        problem = "a length field that does not match the frame";
    if (problem)
        return false;
    request = Request{};
    request.transaction = be16(&frame[0]);
    request.unit = frame[6];
    request.function = frame[7];
    const std::span<const uint8_t> pdu = frame.subspan(kHeaderSize);
    if (!served(request.function))
        return true; // answered with an exception, whatever it carries
    const bool multiple =
        request.function == kWriteMultipleCoils || request.function == kWriteMultipleRegisters;
    // The minimum is tested first so that pdu[5] exists when the byte count is read. A write of
    // two registers has a byte count of 4 and needs a PDU of 6 + 4 = 10 bytes.
    if (pdu.size() < (multiple ? kMultiplePdu : kFixedPdu) ||
        (!multiple && pdu.size() != kFixedPdu) ||
        (multiple && pdu.size() != kMultiplePdu + pdu[5])) {
        problem = "a request whose size does not fit its function";
        return false;
    }
    request.address = be16(&pdu[1]);
    request.quantity = be16(&pdu[3]);
    if (multiple) {
        request.byte_count = pdu[5];
        // A view into the caller's frame, not a copy: the buffer must stay alive and unchanged
        // until answer() has returned.
        request.data = pdu.subspan(kMultiplePdu);
    }
    return true;
}

Reply answer(const Request &request, Units &units, const Policy &policy)
{
    if (!served(request.function) || (policy.read_only && is_write(request.function)))
        return exception_reply(request, kIllegalFunction);
    // Holding the shared image to the end gives the address check and the read or the edits one
    // and the same layout.
    const CardView card = units.view(request.unit);
    if (card.state == CardState::NoCard)
        return exception_reply(request, kNoCard);
    if (card.state == CardState::NotAnswering)
        return exception_reply(request, kCardNotAnswering);
    if (!quantity_fits(request))
        return exception_reply(request, kIllegalValue);
    const uint32_t count = span_of(request);
    // Added in 32 bits so that the sum cannot wrap: address 0xFFFF passes with a count of 1 and is
    // refused with 2. From here on address + i fits 16 bits.
    if (request.address + count > 0x10000)
        return exception_reply(request, kIllegalAddress);
    const Table table = table_of(request.function);
    for (uint32_t i = 0; i < count; ++i)
        if (resolve(table, static_cast<uint16_t>(request.address + i), card.image->layout).kind ==
            PointKind::Refused)
            return exception_reply(request, kIllegalAddress);
    if (!is_write(request.function))
        return read_reply(request, *card.image);
    WriteBatch batch{};
    // Nothing has reached the card yet, so a refusal at the last address leaves the earlier ones
    // unwritten as well.
    if (const uint8_t refused = build_edits(request, *card.image, batch))
        return exception_reply(request, refused);
    if (!units.write(request.unit, batch))
        return exception_reply(request, kCardNotAnswering);
    return write_reply(request);
}

} // namespace vx40::gateway
