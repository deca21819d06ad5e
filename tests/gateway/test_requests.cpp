/*
 * Checks the path of a Modbus TCP request from raw bytes to reply. A frame is parsed into a
 * request, which is answered against a set of units and a policy, and the reply is compared byte
 * for byte or by its exception code. The units are two cards held in memory, which record each
 * batch they are handed, so a test can see both the slot edits made from a request and that a
 * refused one made none. Parsing alone is tested first, without units.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "demo_layouts.h"
#include "request.h"

namespace vx40::gateway {
namespace {

using Bytes = std::vector<uint8_t>;

// Two cards of the demo rack in memory; writes change the image.
class FakeUnits final : public Units {
public:
    FakeUnits()
    {
        for (int card : {1, 2}) {
            auto image = std::make_shared<CardImage>();
            image->layout = testing::demo_layout(card);
            images[static_cast<uint8_t>(card)] = image;
        }
    }
    // An unknown unit is sorted out before the unplugged one, so unit 0 and unit 3 give NoCard
    // whatever the unplugged field says.
    CardView view(uint8_t unit) const override
    {
        const auto found = images.find(unit);
        if (found == images.end())
            return {CardState::NoCard, nullptr};
        if (unit == unplugged)
            return {CardState::NotAnswering, nullptr};
        return {CardState::Ready, found->second};
    }
    // The batch is recorded before the refusal, so an empty list proves that no write was
    // attempted. The unit must be 1 or 2, as the map's operator[] would add a null image for
    // another number.
    bool write(uint8_t unit, const WriteBatch &batch) override
    {
        writes.push_back(batch);
        if (!card_takes_writes)
            return false;
        for (int s = 0; s < kSlots; ++s)
            apply_edit(*images[unit], s, batch[s]);
        return true;
    }

    std::map<uint8_t, std::shared_ptr<CardImage>> images;
    std::vector<WriteBatch> writes;
    // 0 is not a unit of this rack, so it means that no card is unplugged.
    uint8_t unplugged = 0;
    bool card_takes_writes = true;
};

// Builds a well-formed frame around a function code and its data. The length field counts the unit
// byte too: a 5-byte request gives length 6 and a frame of 12 bytes. Bytes 2 and 3, the protocol
// number, stay 0.
Bytes frame(uint16_t transaction, uint8_t unit, const Bytes &pdu)
{
    const auto length = static_cast<uint16_t>(pdu.size() + 1);
    Bytes bytes(kHeaderSize + pdu.size(), 0);
    bytes[0] = static_cast<uint8_t>(transaction >> 8);
    bytes[1] = static_cast<uint8_t>(transaction);
    bytes[4] = static_cast<uint8_t>(length >> 8);
    bytes[5] = static_cast<uint8_t>(length);
    bytes[6] = unit;
    std::copy(pdu.begin(), pdu.end(), bytes.begin() + kHeaderSize);
    return bytes;
}

class Requests : public ::testing::Test {
protected:
    // The reply to a frame, which must be well-formed.
    Bytes reply_to(const Bytes &bytes)
    {
        Request request;
        const char *problem = nullptr;
        EXPECT_TRUE(parse_request(bytes, request, problem)) << problem;
        const Reply reply = answer(request, units, policy);
        // The reply sits at the front of a larger buffer, so the copy stops at its size.
        return Bytes(reply.bytes.begin(), reply.bytes.begin() + static_cast<long>(reply.size));
    }
    // The exception code of the reply, 0 for a normal one.
    int exception_to(uint8_t unit, const Bytes &pdu)
    {
        const Bytes reply = reply_to(frame(1, unit, pdu));
        // Byte 7 is the function code, the first byte after the header. An exception sets its top
        // bit, so a refused 0x03 comes back as 0x83, and the code follows in byte 8.
        return (reply.at(7) & 0x80) ? reply.at(8) : 0;
    }

    FakeUnits units;
    Policy policy;
};

TEST(RequestShape, MalformedFramesAreRejected)
{
    const Bytes cases[] = {
        {},
        {0, 1, 0, 0, 0, 2, 1},                              // header without a function
        {0, 1, 0, 1, 0, 6, 1, 3, 0, 0, 0, 1},               // protocol 1
        {0, 1, 0, 0, 0, 7, 1, 3, 0, 0, 0, 1},               // length one byte more
        {0, 1, 0, 0, 0, 5, 1, 3, 0, 0, 0, 1},               // length one byte less
        {0, 1, 0, 0, 0, 7, 1, 3, 0, 0, 0, 1, 0},            // read with a trailing byte
        {0, 1, 0, 0, 0, 5, 1, 5, 0, 0, 0xFF},               // single write cut short
        {0, 1, 0, 0, 0, 9, 1, 0x10, 0, 0, 0, 1, 4, 0, 1},   // byte count beyond the data
        {0, 1, 0, 0, 0, 8, 1, 0x0F, 0, 0, 0, 8, 0, 0},      // data beyond the byte count
    };
    for (const Bytes &bytes : cases) {
        Request request;
        // Reset for each frame, so a message found afterwards comes from this call.
        const char *problem = nullptr;
        EXPECT_FALSE(parse_request(bytes, request, problem)) << ::testing::PrintToString(bytes);
        EXPECT_NE(nullptr, problem);
    }
    EXPECT_FALSE([] {
        // This makes 267 bytes, 7 of header and 260 of request, where Modbus TCP allows 260 in
        // all.
        Bytes huge = frame(1, 1, Bytes(260, 0x10));
        Request request;
        const char *problem = nullptr;
        return parse_request(huge, request, problem);
    }());
}

TEST(RequestShape, FieldsOfAMultipleWrite)
{
    const Bytes bytes = frame(0xBEEF, 2, {0x10, 0x03, 0xE8, 0x00, 0x02, 0x04, 0x40, 0xA0, 0x00, 0x00});
    Request request;
    const char *problem = nullptr;
    ASSERT_TRUE(parse_request(bytes, request, problem));
    EXPECT_EQ(0xBEEF, request.transaction);
    EXPECT_EQ(2, request.unit);
    EXPECT_EQ(0x10, request.function);
    EXPECT_EQ(1000, request.address);
    EXPECT_EQ(2, request.quantity);
    EXPECT_EQ(4, request.byte_count);
    EXPECT_EQ(4u, request.data.size());
    // The size comes from the length field: 11 for the unit byte and the 10 bytes of request, plus
    // the 6 bytes in front of them.
    EXPECT_EQ(17u, declared_frame_size(bytes));
}

TEST_F(Requests, ReadRepliesByteForByte)
{
    // Inputs are packed from the lowest bit up, first byte first. Bit 0 lands in the first data
    // byte as 0x01 and bit 9 in the second as 0x02.
    units.images[1]->input_words[0] = 0x0201;  // lines 1 and 10 of slot A
    // A counter takes two registers, high word first: this one is read at 312 as 0x0001 and at 313
    // as 0x2345.
    units.images[1]->counter_values[6] = 0x00012345;
    EXPECT_EQ(frame(7, 1, {0x02, 0x02, 0x01, 0x02}), reply_to(frame(7, 1, {0x02, 0, 0, 0, 10})));
    EXPECT_EQ(frame(8, 1, {0x04, 0x04, 0x00, 0x01, 0x23, 0x45}),
              reply_to(frame(8, 1, {0x04, 0x01, 0x38, 0, 2})));
    // Holes read as 0 between points: ML12's inputs (16..31) are none.
    EXPECT_EQ(frame(9, 1, {0x02, 0x03, 0x01, 0x02, 0x00}),
              reply_to(frame(9, 1, {0x02, 0, 0, 0, 24})));
}

TEST_F(Requests, EachException)
{
    struct Case {
        const char *what;
        uint8_t unit;
        Bytes pdu;
        int exception;
    };
    // Many cases sit one step past a limit: 2001 coils against 2000, 126 registers against 125,
    // and inputs 120 to 128 where eight slots of 16 end at 127. Words of outputs start at 200, one
    // for each slot, so 207 is the empty last slot and 204 has 8 lines, too few for 0x0100. A
    // preset is 32 bits wide and is refused unless both its registers come in one request. Analog
    // codes have eight addresses for each slot, so 52 is slot index 6, channel 5.
    const Case cases[] = {
        {"read exception status", 1, {0x07}, kIllegalFunction},
        {"mask write", 1, {0x16, 0, 0, 0, 0, 0, 0}, kIllegalFunction},
        {"unit 0", 0, {0x01, 0, 0, 0, 1}, kNoCard},
        {"unit 3", 3, {0x01, 0, 0, 0, 1}, kNoCard},
        {"2001 coils", 1, {0x01, 0, 0, 0x07, 0xD1}, kIllegalValue},
        {"0 registers", 1, {0x03, 0, 0, 0, 0}, kIllegalValue},
        {"126 registers", 1, {0x04, 0, 0, 0, 126}, kIllegalValue},
        {"coil value 0x1234", 1, {0x05, 0, 16, 0x12, 0x34}, kIllegalValue},
        {"byte count for 2 registers", 1, {0x10, 0, 200, 0, 2, 2, 0, 0}, kIllegalValue},
        {"past the last address", 1, {0x03, 0xFF, 0xFF, 0, 2}, kIllegalAddress},
        {"off the map", 1, {0x03, 0, 100, 0, 1}, kIllegalAddress},
        {"partly off the map", 1, {0x02, 0, 120, 0, 9}, kIllegalAddress},
        {"coil of an input module", 1, {0x05, 0, 0, 0xFF, 0}, kIllegalAddress},
        {"word of an empty slot", 1, {0x06, 0, 207, 0, 0}, kIllegalAddress},
        {"low word of a preset", 1, {0x10, 0x01, 0x39, 0, 1, 2, 0, 1}, kIllegalAddress},
        {"high word alone", 1, {0x06, 0x01, 0x38, 0, 1}, kIllegalAddress},
        {"word beyond 8 lines", 1, {0x06, 0, 204, 0x01, 0x00}, kIllegalValue},
        {"code 4096", 2, {0x06, 0, 32, 0x10, 0x00}, kIllegalValue},
        {"11 V on MR24", 2, {0x10, 0x04, 0x28, 0, 2, 4, 0x41, 0x30, 0, 0}, kIllegalValue},
        {"NaN on MR25", 2, {0x10, 0x04, 0x38, 0, 2, 4, 0x7F, 0xC0, 0, 0}, kIllegalValue},
        {"MR26 channel 5", 2, {0x06, 0, 52, 0, 0}, kIllegalAddress},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.exception, exception_to(c.unit, c.pdu)) << c.what;
    // Requests are checked in full before a batch is handed over, so a refusal cannot leave
    // outputs half changed.
    EXPECT_TRUE(units.writes.empty()) << "a refused write reached the card";
}

TEST_F(Requests, CardNotAnswering)
{
    // First the view itself reports the card as not answering, while card 2 goes on replying.
    units.unplugged = 1;
    EXPECT_EQ(kCardNotAnswering, exception_to(1, {0x01, 0, 0, 0, 1}));
    EXPECT_EQ(0, exception_to(2, {0x04, 0, 0, 0, 1}));
    // With the card plugged in again the view is Ready, so this time the exception has to come
    // from the failed write.
    units.unplugged = 0;
    units.card_takes_writes = false;
    EXPECT_EQ(kCardNotAnswering, exception_to(1, {0x05, 0, 16, 0xFF, 0}));
}

TEST_F(Requests, ReadOnlyRefusesEveryWrite)
{
    policy.read_only = true;
    // One request for each of the four write functions. Coil 16 and word 201 belong to slot B,
    // which has outputs, so the policy alone is the reason for the refusal.
    for (const Bytes &pdu : {Bytes{0x05, 0, 16, 0xFF, 0}, Bytes{0x06, 0, 201, 0, 1},
                             Bytes{0x0F, 0, 16, 0, 1, 1, 1}, Bytes{0x10, 0, 201, 0, 1, 2, 0, 1}})
        EXPECT_EQ(kIllegalFunction, exception_to(1, pdu));
    EXPECT_EQ(0, exception_to(1, {0x01, 0, 16, 0, 1}));
    EXPECT_TRUE(units.writes.empty());
}

TEST_F(Requests, WritesBecomeSlotEdits)
{
    // Coils 17..19 (slot B lines 2..4) to 1, 0, 1.
    EXPECT_EQ(frame(3, 1, {0x0F, 0, 17, 0, 3}), reply_to(frame(3, 1, {0x0F, 0, 17, 0, 3, 1, 0x05})));
    ASSERT_EQ(1u, units.writes.size());
    // Coil 17 is 16 + 1, so it is bit 1 of slot index 1, and three coils give the mask 0x000E. The
    // data 0x05 moves up by the same one bit to 0x000A.
    EXPECT_EQ(0x000E, units.writes[0][1].line_mask);
    EXPECT_EQ(0x000A, units.writes[0][1].line_bits);
    EXPECT_EQ(0x000A, units.images[1]->output_words[1]);
    // A single coil echoes the request.
    EXPECT_EQ(frame(4, 1, {0x05, 0, 16, 0xFF, 0}), reply_to(frame(4, 1, {0x05, 0, 16, 0xFF, 0})));
    // Coil 16 adds bit 0 to the 0x000A left by the write before. The mask covers one line, so the
    // others keep their state.
    EXPECT_EQ(0x000B, units.images[1]->output_words[1]);
    // A preset, both words.
    EXPECT_EQ(0, exception_to(1, {0x10, 0x01, 0x38, 0, 2, 4, 0x00, 0x01, 0x23, 0x45}));
    EXPECT_TRUE(units.writes.back()[6].preset);
    EXPECT_EQ(0x00012345u, units.writes.back()[6].preset_value);
    // 5 V on MR24 channel 1 and 2.5 V on channel 2: the nearest codes, one edit.
    EXPECT_EQ(0, exception_to(2, {0x10, 0x04, 0x28, 0, 4, 8, 0x40, 0xA0, 0, 0, 0x40, 0x20, 0, 0}));
    // Each voltage is a 32-bit float in two registers. Both channels must arrive in one edit, so
    // the mask has bits 0 and 1.
    EXPECT_EQ(0x03, units.writes.back()[4].code_mask);
    // 5 V is half of the module's range and 2.5 V a quarter, which gives 2048 and 1024 out of 4096
    // codes.
    EXPECT_EQ(2048, units.writes.back()[4].codes[0]);
    EXPECT_EQ(1024, units.writes.back()[4].codes[1]);
    // 12 mA on MR26 channel 4.
    EXPECT_EQ(0, exception_to(2, {0x10, 0x04, 0x4E, 0, 2, 4, 0x41, 0x40, 0, 0}));
    // 12 mA is the middle of the span from 4 to 20 mA, hence code 2048. Index 3 is channel 4.
    EXPECT_EQ(2048, units.images[2]->analog_outputs[6][3]);
}

} // namespace
} // namespace vx40::gateway
