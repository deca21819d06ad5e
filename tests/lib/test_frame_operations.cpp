// Frame-mode module operations: which slots each accepts, the records it
// queues byte for byte, the answers it takes out, and whole frame cycles
// against the simulated card.
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>

#include "card_table.h"
#include "every_model_rack.h"
#include "last_error.h"
#include "sim_fixture.h"

namespace vx40::test {
namespace {

using Call = std::function<int(uint8_t card, uint8_t slot)>;

// Says what a successful call does to the counters: an output adds 5 to the write length, a read
// request adds 5 there and 4 to the expected answers, and taking an answer changes neither.
enum class Effect { QueuesOutput, QueuesReadRequest, TakesAnswer };

// Gives exports with different signatures one shape, so that a single set of tests can run over
// all of them. The remaining arguments are fixed to valid values inside call, which leaves card
// and slot to the test.
struct FrameExport {
    const char *name;
    Call call;
    // The rack entries the export must take. AcceptsExactlyItsModelAndVariant tries every slot of
    // the rack and expects ERR_MODULE_TYPE wherever none of these is found.
    std::vector<std::string> accepts;
    Effect effect;
    Call with_null_pointer; // empty for exports without one
};

void PrintTo(const FrameExport &e, std::ostream *os) { *os << e.name; }

// Serves outputs of 8 and 16 bits alike. The value 1 is arbitrary, since these tests look at the
// counters and kRecordCases checks the bytes.
template <typename Value>
FrameExport output(const char *name, int (VX40_CALL *function)(uint8_t, uint8_t, Value),
                   std::vector<std::string> accepts)
{
    return {name, [=](uint8_t card, uint8_t slot) { return function(card, slot, Value{1}); },
            std::move(accepts), Effect::QueuesOutput, {}};
}

FrameExport analog_output(const char *name,
                          int (VX40_CALL *function)(uint8_t, uint8_t, uint8_t, uint8_t, const uint16_t *),
                          std::vector<std::string> accepts)
{
    // Static, because the lambdas run long after this function has returned; they can use the
    // array without capturing it, and the pointer passed on stays valid.
    static constexpr uint16_t codes[2] = {1, 2};
    return {name, [=](uint8_t card, uint8_t slot) { return function(card, slot, 1, 2, codes); },
            std::move(accepts), Effect::QueuesOutput,
            [=](uint8_t card, uint8_t slot) { return function(card, slot, 1, 2, nullptr); }};
}

FrameExport read_request(const char *name, int (VX40_CALL *function)(uint8_t, uint8_t),
                         std::vector<std::string> accepts)
{
    return {name, function, std::move(accepts), Effect::QueuesReadRequest, {}};
}

FrameExport analog_read_request(const char *name,
                                int (VX40_CALL *function)(uint8_t, uint8_t, uint8_t, uint8_t),
                                std::vector<std::string> accepts)
{
    // Channels 1 and 2 are valid for every module in these tests, so a refusal has to come from
    // the card, the slot or the frame.
    return {name, [=](uint8_t card, uint8_t slot) { return function(card, slot, 1, 2); },
            std::move(accepts), Effect::QueuesReadRequest, {}};
}

template <typename Element>
FrameExport extraction(const char *name, int (VX40_CALL *function)(uint8_t, uint8_t, Element *),
                       std::vector<std::string> accepts)
{
    auto call = [=](uint8_t card, uint8_t slot) {
        // Two elements, because the analog exports write a pair. A digital export writes one, and
        // the second is left alone.
        Element storage[2] = {};
        return function(card, slot, storage);
    };
    return {name, call, std::move(accepts), Effect::TakesAnswer,
            [=](uint8_t card, uint8_t slot) { return function(card, slot, nullptr); }};
}

// One row for each frame-mode export under test. A row takes part in all the FrameModuleExport
// tests, so a new export needs no test code for its checks, though its bytes still belong in
// kRecordCases or kExtractionCases.
const FrameExport kFrameExports[] = {
    output("ML12_Set16Sorties", VX40_ML12_Set16Sorties, {"ML12-16-24"}),
    output("ML12_Set8Sorties", VX40_ML12_Set8Sorties, {"ML12-8-24"}),
    output("ML13_SetSorties", VX40_ML13_SetSorties, {"ML13-24", "03:16:24"}),
    output("ML14_SetSorties", VX40_ML14_SetSorties, {"ML14-5", "04:08:05"}),
    output("ML15_Set8Sorties", VX40_ML15_Set8Sorties, {"ML15-8-24"}),
    output("ML15_Set16Sorties", VX40_ML15_Set16Sorties, {"ML15-16-24"}),
    output("MR23_Set4Sorties", VX40_MR23_Set4Sorties, {"MR23"}),
    analog_output("MR24_SetSorties", VX40_MR24_SetSorties, {"MR24-10"}),
    analog_output("MR25_SetSorties", VX40_MR25_SetSorties, {"MR25-20"}),
    analog_output("MR26_SetSorties", VX40_MR26_SetSorties, {"MR26"}),
    read_request("ML11_SetRecover", VX40_ML11_SetRecover,
                 {"ML11-16-24", "ML11-8-24", "01:00:24"}),
    read_request("ML13_SetRecover", VX40_ML13_SetRecover, {"ML13-24", "03:16:24"}),
    read_request("ML14_SetRecover", VX40_ML14_SetRecover, {"ML14-5", "04:08:05"}),
    analog_read_request("MR21_SetRecover", VX40_MR21_SetRecover, {"MR21-20"}),
    analog_read_request("MR22_SetRecover", VX40_MR22_SetRecover, {"MR22-05"}),
    analog_read_request("MR23_SetRecover", VX40_MR23_SetRecover, {"MR23"}),
    analog_read_request("MR27_SetRecover", VX40_MR27_SetRecover, {"MR27"}),
    extraction("ML11_Get16Entrees", VX40_ML11_Get16Entrees, {"ML11-16-24"}),
    extraction("ML11_Get8Entrees", VX40_ML11_Get8Entrees, {"ML11-8-24"}),
    extraction("ML13_GetEntrees", VX40_ML13_GetEntrees, {"ML13-24", "03:16:24"}),
    extraction("ML14_GetEntrees", VX40_ML14_GetEntrees, {"ML14-5", "04:08:05"}),
    extraction("MR21_GetEntrees", VX40_MR21_GetEntrees, {"MR21-20"}),
    extraction("MR22_GetEntrees", VX40_MR22_GetEntrees, {"MR22-05"}),
    extraction("MR23_GetEntrees", VX40_MR23_GetEntrees, {"MR23"}),
    extraction("MR27_GetEntrees", VX40_MR27_GetEntrees, {"MR27"}),
};

// The frame counters of a card, compared before and after a call.
struct Counters {
    uint8_t length, expected;
    // The defaulted comparison covers both fields, so one EXPECT_EQ shows that neither counter
    // moved.
    bool operator==(const Counters &) const = default;
};

Counters counters(uint8_t card)
{
    return {core::card_buffers(card).WriteFrameLength, core::card_buffers(card).ReadFrameExpected};
}

class FrameModuleExport : public SimulatedRack, public ::testing::WithParamInterface<FrameExport> {
protected:
    // The rack spreads all the models over several cards. An answer is planted for every slot, so
    // that an extraction can fail only for the reason the test has set up.
    void SetUp() override
    {
        SimulatedRack::SetUp();
        ASSERT_EQ(open_rack(every_model_rack()), kEveryModelCards);
        for (uint8_t card = 1; card <= kEveryModelCards; ++card)
            answer_every_slot(card);
    }

    // A frame answer that holds a value for all eight slots.
    static void answer_every_slot(uint8_t card)
    {
        core::CardBuffers &buffers = core::card_buffers(card);
        std::memset(buffers.ReadFrame, 0x5A, 64);
        // 0xFF marks all eight slots as present, and 33 is the matching length, 1 + 8 * 4. Both
        // are needed, as an extraction checks the bit and the length.
        buffers.ReadFrame[0] = 0xFF;
        buffers.ReadFrameAnswerLength = 33;
    }

    // Searches the rack for the first slot the export accepts, so the table rows need no positions
    // and the rack can be rearranged.
    std::pair<uint8_t, uint8_t> accepted_slot() const
    {
        for (uint8_t card = 1; card <= kEveryModelCards; ++card)
            for (uint8_t slot = 1; slot <= 8; ++slot)
                if (slot_holds(card, slot, GetParam().accepts))
                    return {card, slot};
        // ADD_FAILURE records the failure but does not leave the function, so a pair must still be
        // returned; slot 1 of card 1 keeps the rest of the test within valid numbers.
        ADD_FAILURE() << "no accepted slot";
        return {1, 1};
    }

    bool appends() const { return GetParam().effect != Effect::TakesAnswer; }
};

TEST_P(FrameModuleExport, AcceptsExactlyItsModelAndVariant)
{
    const FrameExport &e = GetParam();
    for (uint8_t card = 1; card <= kEveryModelCards; ++card) {
        for (uint8_t slot = 1; slot <= 8; ++slot) {
            // Cards and slots count from 1 and the table from 0. The trace names the model, so a
            // failure shows which entry was wrongly taken or refused.
            SCOPED_TRACE(kEveryModel[card - 1][slot - 1]);
            // The write frame starts empty for each slot, but this reset leaves the expected
            // answers as they are. They add up along the card, which is why the test compares
            // changes and not absolute values.
            ASSERT_EQ(VX40_ResetWriteTrame(card), 1);
            const Counters before = counters(card);
            if (!slot_holds(card, slot, e.accepts)) {
                EXPECT_EQ(e.call(card, slot), 0);
                EXPECT_EQ(VX40_errors(), ERR_MODULE_TYPE);
                EXPECT_EQ(counters(card), before);
                continue;
            }
            EXPECT_EQ(e.call(card, slot), 1) << std::hex << VX40_errors();
            // Builds the expected counters from the effect. For a read request at length 0 with 8
            // bytes expected, they become 5 and 12.
            Counters after = before;
            if (appends())
                after.length = static_cast<uint8_t>(after.length + 5);
            if (e.effect == Effect::QueuesReadRequest)
                after.expected = static_cast<uint8_t>(after.expected + 4);
            EXPECT_EQ(counters(card), after);
        }
    }
    EXPECT_TRUE(exchanges().empty()); // nothing travels before the transmit
}

TEST_P(FrameModuleExport, RefusesNumbersOutsideTheTableAndNullPointers)
{
    const auto [card, slot] = accepted_slot();
    const Counters before = counters(card);
    // The nearest numbers on either side of the valid ones, with a good slot here and a good card
    // in the next loop, so that each refusal has one possible cause.
    for (uint8_t bad_card : {0, 5}) {
        EXPECT_EQ(GetParam().call(bad_card, slot), 0);
        EXPECT_EQ(VX40_errors(), ERR_CARD_NOT_OPEN);
    }
    for (uint8_t bad_slot : {0, 9}) {
        EXPECT_EQ(GetParam().call(card, bad_slot), 0);
        EXPECT_EQ(VX40_errors(), ERR_MODULE_TYPE);
    }
    // An empty std::function converts to false, which skips this part for exports that take no
    // pointer.
    if (GetParam().with_null_pointer) {
        EXPECT_EQ(GetParam().with_null_pointer(card, slot), 0);
        EXPECT_EQ(VX40_errors(), platform::kInvalidArgument);
    }
    // Checked once at the end: had any of the refused calls appended or counted something, the
    // total would differ.
    EXPECT_EQ(counters(card), before);
}

TEST_P(FrameModuleExport, ClosedCardTouchesNoReleasedBuffer)
{
    const auto [card, slot] = accepted_slot();
    ASSERT_EQ(VX40_CloseDevice(card), 1);
    // Taken after the close. The counters are part of the card's entry and can still be read,
    // while the frame buffers must no longer be touched.
    const Counters before = counters(card);
    EXPECT_EQ(GetParam().call(card, slot), 0);
    EXPECT_EQ(VX40_errors(), ERR_CARD_NOT_OPEN);
    EXPECT_EQ(counters(card), before);
}

TEST_P(FrameModuleExport, FullFrameOrMissingAnswerChangesNothing)
{
    const auto [card, slot] = accepted_slot();
    core::CardBuffers &buffers = core::card_buffers(card);
    if (appends()) {
        // VX40_Outport fills the frame with twelve records, 60 bytes, whichever export is being
        // tested. Register, data and operation do not matter here.
        for (int i = 0; i < 12; ++i)
            ASSERT_EQ(VX40_Outport(card, slot, 0, 0, 0), 1);
        // All 64 bytes are kept for the comparison, so a record written in part behind byte 60
        // would be found even though the length had not changed.
        const Bytes full(buffers.WriteFrame, buffers.WriteFrame + 64);
        const Counters before = counters(card);
        EXPECT_EQ(GetParam().call(card, slot), 0);
        EXPECT_EQ(VX40_errors(), ERR_FRAME_FULL);
        EXPECT_EQ(counters(card), before);
        EXPECT_EQ(Bytes(buffers.WriteFrame, buffers.WriteFrame + 64), full);
    } else {
        // Withdraws the answer planted by SetUp. The slot itself is still accepted, so the error
        // has to be ERR_NO_ANSWER and not ERR_MODULE_TYPE.
        ASSERT_EQ(VX40_ResetReadTrame(card), 1);
        EXPECT_EQ(GetParam().call(card, slot), 0);
        EXPECT_EQ(VX40_errors(), ERR_NO_ANSWER);
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, FrameModuleExport, ::testing::ValuesIn(kFrameExports),
                         CaseName());

// The record each queuing export appends, on the rack of every model.
struct RecordCase {
    const char *name;
    std::function<int()> queue;
    uint8_t card;
    Bytes record;
    // Four for a read request and zero for an output, which the card does not answer.
    uint8_t expected_answers; // added to ReadFrameExpected
};

void PrintTo(const RecordCase &c, std::ostream *os) { *os << c.name; }

// Value is deduced from both the export and the argument, so the cases have to write uint8_t{...}
// or uint16_t{...} to match the signature.
template <typename Value>
std::function<int()> queue_value(int (VX40_CALL *function)(uint8_t, uint8_t, Value), uint8_t card,
                                 uint8_t slot, Value value)
{
    return [=] { return function(card, slot, value); };
}

std::function<int()> queue_pair(int (VX40_CALL *function)(uint8_t, uint8_t, uint8_t, uint8_t,
                                                const uint16_t *),
                                uint8_t card, uint8_t slot, uint8_t first, uint8_t second)
{
    return [=] {
        // The second code has bits above the twelfth set, so the records show whether they are cut
        // off: 0xF123 has to travel as 0x123. The array lives until the export returns, which is
        // long enough for it to build its record.
        const uint16_t codes[2] = {0x0ABC, 0xF123};
        return function(card, slot, first, second, codes);
    };
}

std::function<int()> request_pair(int (VX40_CALL *function)(uint8_t, uint8_t, uint8_t, uint8_t),
                                  uint8_t card, uint8_t slot, uint8_t first, uint8_t second)
{
    return [=] { return function(card, slot, first, second); };
}

std::function<int()> request(int (VX40_CALL *function)(uint8_t, uint8_t), uint8_t card, uint8_t slot)
{
    return [=] { return function(card, slot); };
}

// Slots set the high half of the header, as in slot 3 giving 0x20. An analog output packs each
// code as 12 bits plus (channel - 1) << 14: 0x0ABC on channel 2 is 0x4ABC, sent as BC 4A, and
// 0xF123 on channel 4 is 0xC123, sent as 23 C1. A read request holds (channel - 1) << 5 | 0x10 for
// each channel, so channel 8 gives 0xF0.
const RecordCase kRecordCases[] = {
    {"ML12_Set16Sorties", queue_value(VX40_ML12_Set16Sorties, 1, 3, uint16_t{0xA5F0}), 1,
     {0x20, 0xF0, 0xA5, 0, 0}, 0},
    {"ML12_Set8Sorties", queue_value(VX40_ML12_Set8Sorties, 1, 4, uint8_t{0x81}), 1,
     {0x30, 0x81, 0, 0, 0}, 0},
    {"ML13_SetSorties", queue_value(VX40_ML13_SetSorties, 1, 5, uint8_t{0x5A}), 1,
     {0x40, 0x5A, 0, 0, 0}, 0},
    {"ML14_SetSorties", queue_value(VX40_ML14_SetSorties, 1, 6, uint8_t{0xC3}), 1,
     {0x50, 0xC3, 0, 0, 0}, 0},
    {"ML15_Set8Sorties", queue_value(VX40_ML15_Set8Sorties, 1, 7, uint8_t{0x01}), 1,
     {0x60, 0x01, 0, 0, 0}, 0},
    {"ML15_Set16Sorties", queue_value(VX40_ML15_Set16Sorties, 1, 8, uint16_t{0x8001}), 1,
     {0x70, 0x01, 0x80, 0, 0}, 0},
    {"MR23_Set4Sorties", queue_value(VX40_MR23_Set4Sorties, 2, 3, uint8_t{0xFF}), 2,
     {0x20, 0x0F, 0, 0, 0}, 0},
    {"MR24_SetSorties", queue_pair(VX40_MR24_SetSorties, 2, 4, 2, 4), 2,
     {0x30, 0xBC, 0x4A, 0x23, 0xC1}, 0},
    {"MR25_SetSorties", queue_pair(VX40_MR25_SetSorties, 2, 5, 1, 1), 2,
     {0x40, 0xBC, 0x0A, 0x23, 0x01}, 0},
    {"MR26_SetSorties", queue_pair(VX40_MR26_SetSorties, 2, 6, 4, 3), 2,
     {0x50, 0xBC, 0xCA, 0x23, 0x81}, 0},
    {"ML11_SetRecover", request(VX40_ML11_SetRecover, 1, 2), 1, {0x11, 0, 0, 0, 0}, 4},
    {"ML13_SetRecover", request(VX40_ML13_SetRecover, 1, 5), 1, {0x41, 0, 0, 0, 0}, 4},
    {"ML14_SetRecover", request(VX40_ML14_SetRecover, 1, 6), 1, {0x51, 0, 0, 0, 0}, 4},
    {"MR21_SetRecover", request_pair(VX40_MR21_SetRecover, 2, 1, 1, 8), 2,
     {0x01, 0x00, 0x10, 0x00, 0xF0}, 4},
    {"MR22_SetRecover", request_pair(VX40_MR22_SetRecover, 2, 2, 3, 4), 2,
     {0x11, 0x00, 0x50, 0x00, 0x70}, 4},
    {"MR23_SetRecover", request_pair(VX40_MR23_SetRecover, 2, 3, 5, 6), 2,
     {0x21, 0x00, 0x90, 0x00, 0xB0}, 4},
    {"MR27_SetRecover", request_pair(VX40_MR27_SetRecover, 2, 7, 7, 2), 2,
     {0x61, 0x00, 0xD0, 0x00, 0x30}, 4},
};

class FrameRecord : public SimulatedRack, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(FrameRecord, AppendsItsRecordAfterThoseQueued)
{
    open_rack(every_model_rack());
    const RecordCase &c = GetParam();
    core::CardBuffers &buffers = core::card_buffers(c.card);
    // A record already in the frame puts the tested one at bytes 5 to 9, which shows that it is
    // appended and does not overwrite the start.
    ASSERT_EQ(VX40_Outport(c.card, 1, 0, 0x04030201, 0), 1);
    // Starting from 8 and not from 0 tells adding to the counter apart from setting it: a read
    // request must end at 12.
    buffers.ReadFrameExpected = 8;
    ASSERT_EQ(c.queue(), 1) << std::hex << VX40_errors();
    EXPECT_EQ(Bytes(buffers.WriteFrame + 5, buffers.WriteFrame + 10), c.record);
    EXPECT_EQ(buffers.WriteFrameLength, 10);
    EXPECT_EQ(buffers.ReadFrameExpected, 8 + c.expected_answers);
    EXPECT_TRUE(exchanges().empty());
}

INSTANTIATE_TEST_SUITE_P(Modules, FrameRecord, ::testing::ValuesIn(kRecordCases), CaseName());

// What each extraction delivers from the answer 0xF6781234 of its slot.
struct ExtractionCase {
    const char *name;
    std::function<int(uint32_t &first, uint32_t &second)> take;
    uint8_t card, slot;
    uint32_t first, second;
};

void PrintTo(const ExtractionCase &c, std::ostream *os) { *os << c.name; }

template <typename Value>
std::function<int(uint32_t &, uint32_t &)> take_value(int (VX40_CALL *function)(uint8_t, uint8_t, Value *),
                                                       uint8_t card, uint8_t slot)
{
    // The second reference is ignored and keeps the zero the test gave it, which is why the
    // digital rows expect 0 there.
    return [=](uint32_t &first, uint32_t &) {
        Value value{};
        const int result = function(card, slot, &value);
        first = value;
        return result;
    };
}

std::function<int(uint32_t &, uint32_t &)> take_pair(int (VX40_CALL *function)(uint8_t, uint8_t,
                                                                      uint16_t *),
                                                      uint8_t card, uint8_t slot)
{
    return [=](uint32_t &first, uint32_t &second) {
        // The pair is received in a local array of the type the export wants and then widened, so
        // the test can compare plain 32-bit numbers.
        uint16_t values[2] = {};
        const int result = function(card, slot, values);
        first = values[0];
        second = values[1];
        return result;
    };
}

// The answer splits into a low half, 0x1234, and a high half, 0xF678. The 8-bit exports keep 0x34.
// MR21 delivers the high half whole, while MR22, MR23 and MR27 drop its top four bits and give
// 0x0678.
const ExtractionCase kExtractionCases[] = {
    {"ML11_Get16Entrees", take_value(VX40_ML11_Get16Entrees, 1, 1), 1, 1, 0x1234, 0},
    {"ML11_Get8Entrees", take_value(VX40_ML11_Get8Entrees, 1, 2), 1, 2, 0x34, 0},
    {"ML13_GetEntrees", take_value(VX40_ML13_GetEntrees, 1, 5), 1, 5, 0x34, 0},
    {"ML14_GetEntrees", take_value(VX40_ML14_GetEntrees, 1, 6), 1, 6, 0x1234, 0},
    {"MR21_GetEntrees", take_pair(VX40_MR21_GetEntrees, 2, 1), 2, 1, 0x1234, 0xF678},
    {"MR22_GetEntrees", take_pair(VX40_MR22_GetEntrees, 2, 2), 2, 2, 0x1234, 0x0678},
    {"MR23_GetEntrees", take_pair(VX40_MR23_GetEntrees, 2, 3), 2, 3, 0x1234, 0x0678},
    {"MR27_GetEntrees", take_pair(VX40_MR27_GetEntrees, 2, 7), 2, 7, 0x1234, 0x0678},
};

class FrameExtraction : public SimulatedRack,
                        public ::testing::WithParamInterface<ExtractionCase> {};

TEST_P(FrameExtraction, DeliversItsBitsOfTheSlotsAnswer)
{
    open_rack(every_model_rack());
    const ExtractionCase &c = GetParam();
    core::CardBuffers &buffers = core::card_buffers(c.card);
    // The answer is written straight into the read frame, without a transfer. For slot 7 the
    // presence byte is 0x40 and the value stands at bytes 25 to 28, low byte first.
    buffers.ReadFrame[0] = static_cast<uint8_t>(1u << (c.slot - 1));
    for (int i = 0; i < 4; ++i)
        buffers.ReadFrame[1 + 4 * (c.slot - 1) + i] = static_cast<uint8_t>(0xF6781234u >> (8 * i));
    // The length of an answer that covers all eight slots, so the length check passes wherever the
    // case has its slot.
    buffers.ReadFrameAnswerLength = 33;
    uint32_t first = 0, second = 0;
    ASSERT_EQ(c.take(first, second), 1) << std::hex << VX40_errors();
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
}

INSTANTIATE_TEST_SUITE_P(Modules, FrameExtraction, ::testing::ValuesIn(kExtractionCases),
                         CaseName());

class FrameOperations : public SimulatedRack {
protected:
    // One mixed card, on which the position in the list is the slot number the tests use: MR21 in
    // 3, MR24 in 4, the ML12 with 8 outputs in 5.
    void SetUp() override
    {
        SimulatedRack::SetUp();
        open_rack("ML11-16-24,ML12-16-24,MR21-20,MR24-10,ML12-8-24,MR22-05,MR23,ML14-5");
    }

    core::CardBuffers &buffers() { return core::card_buffers(1); }
    // Takes just the bytes up to the current length, so comparing the result checks the number of
    // records as well as their contents.
    Bytes queued() { return {buffers().WriteFrame, buffers().WriteFrame + buffers().WriteFrameLength}; }

    // Places a frame answer for one slot as a receive would.
    void answer_slot(uint8_t slot, uint32_t value)
    {
        // Clears what an earlier call left, so that no other slot appears to have answered.
        std::memset(buffers().ReadFrame, 0, 64);
        buffers().ReadFrame[0] = static_cast<uint8_t>(1u << (slot - 1));
        for (int i = 0; i < 4; ++i)
            buffers().ReadFrame[1 + 4 * (slot - 1) + i] = static_cast<uint8_t>(value >> (8 * i));
        // Ends the answer at the last byte of this slot: for slot 6 the value takes bytes 21 to 24
        // and the length is 25. Later slots lie outside it.
        buffers().ReadFrameAnswerLength = static_cast<uint8_t>(1 + 4 * slot);
    }
};

TEST_F(FrameOperations, DigitalOutputWordsAreQueuedUnchanged)
{
    ASSERT_EQ(VX40_ML12_Set16Sorties(1, 2, 0xA5F0), 1);
    EXPECT_EQ(VX40_ML12_Set16Sorties(1, 5, 0xA5F0), 0); // an 8-output ML12
    EXPECT_EQ(VX40_errors(), ERR_MODULE_TYPE);
    ASSERT_EQ(VX40_ML12_Set8Sorties(1, 5, 0x81), 1);
    ASSERT_EQ(VX40_ML14_SetSorties(1, 8, 0xFF), 1);
    // Headers 0x10, 0x40 and 0x70 stand for slots 2, 5 and 8. The refused call between them left
    // no bytes behind.
    EXPECT_EQ(queued(), (Bytes{0x10, 0xF0, 0xA5, 0x00, 0x00, 0x40, 0x81, 0, 0, 0, 0x70, 0xFF, 0,
                               0, 0}));
    EXPECT_EQ(buffers().ReadFrameExpected, 0);
}

TEST_F(FrameOperations, Mr23OutputsCarryFourBits)
{
    ASSERT_EQ(VX40_MR23_Set4Sorties(1, 7, 0xFF), 1);
    // The module has four outputs, so the upper half of 0xFF is dropped and not refused.
    EXPECT_EQ(queued(), (Bytes{0x60, 0x0F, 0, 0, 0}));
    EXPECT_EQ(VX40_MR23_Set4Sorties(1, 1, 0xFF), 0);
    EXPECT_EQ(VX40_errors(), ERR_MODULE_TYPE);
}

TEST_F(FrameOperations, DigitalReadRequestCountsItsAnswer)
{
    ASSERT_EQ(VX40_ML11_SetRecover(1, 1), 1);
    ASSERT_EQ(VX40_ML14_SetRecover(1, 8), 1);
    // The records are 0x01 for slot 1 and 0x71 for slot 8, with bit 0 asking for a read. Each adds
    // four expected bytes; the presence byte is counted later, by the receive.
    EXPECT_EQ(queued(), (Bytes{0x01, 0, 0, 0, 0, 0x71, 0, 0, 0, 0}));
    EXPECT_EQ(buffers().ReadFrameExpected, 8);
}

TEST_F(FrameOperations, AnalogReadRequestNamesTwoChannels)
{
    // Channels 1 and 8 are the two ends of the range and travel as 0x10 and 0xF0.
    ASSERT_EQ(VX40_MR21_SetRecover(1, 3, 1, 8), 1);
    // Only the low three bits of channel - 1 travel: 0 wraps to 8, 9 to 1.
    ASSERT_EQ(VX40_MR22_SetRecover(1, 6, 0, 9), 1);
    ASSERT_EQ(VX40_MR23_SetRecover(1, 7, 2, 3), 1);
    EXPECT_EQ(queued(), (Bytes{0x21, 0x00, 0x10, 0x00, 0xF0, 0x51, 0x00, 0xF0, 0x00, 0x10, 0x61,
                               0x00, 0x30, 0x00, 0x50}));
    EXPECT_EQ(buffers().ReadFrameExpected, 12);
}

TEST_F(FrameOperations, AnalogOutputsCarryTwelveBitsAndTheChannelIndex)
{
    const uint16_t codes[2] = {0x0ABC, 0x0123};
    ASSERT_EQ(VX40_MR24_SetSorties(1, 4, 2, 4, codes), 1);
    // The bits above the twelfth must not spill into the channel index: 0xF123 on channel 1
    // becomes 0x0123, and 0xFFFF on channel 3 becomes 0x0FFF | 2 << 14 = 0x8FFF.
    const uint16_t wide[2] = {0xF123, 0xFFFF};
    ASSERT_EQ(VX40_MR24_SetSorties(1, 4, 1, 3, wide), 1);
    EXPECT_EQ(queued(), (Bytes{0x30, 0xBC, 0x4A, 0x23, 0xC1, 0x30, 0x23, 0x01, 0xFF, 0x8F}));
    EXPECT_EQ(buffers().ReadFrameExpected, 0);
}

TEST_F(FrameOperations, AnalogOutputChannelsOutsideOneToFourAreRefused)
{
    const uint16_t codes[2] = {1, 2};
    // Both positions are tried with 0 and with 5, each beside a valid channel. Output channels are
    // refused when out of range, whereas the channels of a read request wrap around.
    for (auto [first, second] : {std::pair{0, 1}, {1, 5}, {5, 1}, {1, 0}}) {
        EXPECT_EQ(VX40_MR24_SetSorties(1, 4, static_cast<uint8_t>(first),
                                       static_cast<uint8_t>(second), codes),
                  0);
        EXPECT_EQ(VX40_errors(), ERR_CHANNEL_RANGE);
    }
    // Still zero after four refusals, so the channels are checked before anything is appended.
    EXPECT_EQ(buffers().WriteFrameLength, 0);
}

TEST_F(FrameOperations, AnalogOutputsKeepOneByteMoreInReserve)
{
    const uint16_t codes[2] = {1, 2};
    // Eleven records of five bytes bring the frame to 55, the last multiple of five at which
    // another record fits.
    for (int i = 0; i < 11; ++i)
        ASSERT_EQ(VX40_Outport(1, 4, 0, 0, 0), 1);
    ASSERT_EQ(VX40_MR24_SetSorties(1, 4, 1, 2, codes), 1); // at 55: the twelfth record
    EXPECT_EQ(buffers().WriteFrameLength, 60);
    EXPECT_EQ(VX40_MR24_SetSorties(1, 4, 1, 2, codes), 0);
    EXPECT_EQ(VX40_errors(), ERR_FRAME_FULL);
    // 59 bytes leave room for a plain record but not for a channel pair.
    buffers().WriteFrameLength = 59;
    EXPECT_EQ(VX40_MR24_SetSorties(1, 4, 1, 2, codes), 0);
    EXPECT_EQ(VX40_errors(), ERR_FRAME_FULL);
    EXPECT_EQ(VX40_Outport(1, 4, 0, 0, 0), 1);
}

TEST_F(FrameOperations, AnalogAnswersSplitIntoTwoCodes)
{
    // The upper half of the same answer is read through two models: MR22 in slot 6 masks it to 12
    // bits, and MR21 in slot 3 keeps all 16.
    answer_slot(6, 0xF6781234);
    uint16_t values[2] = {};
    ASSERT_EQ(VX40_MR22_GetEntrees(1, 6, values), 1);
    EXPECT_EQ(values[0], 0x1234);
    EXPECT_EQ(values[1], 0x0678);
    answer_slot(3, 0xF6781234);
    ASSERT_EQ(VX40_MR21_GetEntrees(1, 3, values), 1);
    EXPECT_EQ(values[0], 0x1234);
    EXPECT_EQ(values[1], 0xF678);
}

TEST_F(FrameOperations, DigitalAnswersAreDeliveredAsSent)
{
    // Frame mode does not complement. The immediate read of the same model turns 0xFFFF into 0, so
    // a caller who changes from one mode to the other gets inverted bits.
    answer_slot(1, 0x0000FFFF);
    uint16_t value = 0;
    ASSERT_EQ(VX40_ML11_Get16Entrees(1, 1, &value), 1);
    EXPECT_EQ(value, 0xFFFF);
    answer_slot(8, 0xABCD1234);
    // The answer stays in the read frame, so a second extraction gives the same value.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(VX40_ML14_GetEntrees(1, 8, &value), 1);
        EXPECT_EQ(value, 0x1234);
    }
}

TEST_F(FrameOperations, MissingAnswerLeavesTheValues)
{
    // The answer ends after slot 1, with a length of 5, so slot 3 has neither its presence bit nor
    // its bytes.
    answer_slot(1, 0x1234);
    uint16_t values[2] = {0x7777, 0x7777};
    EXPECT_EQ(VX40_MR21_GetEntrees(1, 3, values), 0);
    EXPECT_EQ(VX40_errors(), ERR_NO_ANSWER);
    EXPECT_EQ(values[0], 0x7777);
    EXPECT_EQ(values[1], 0x7777);
}

// A whole cycle of twelve records through the simulated card.
TEST_F(FrameOperations, FullCycleReachesEveryModule)
{
    // The simulated inputs are fixed before the cycle starts, because the card reads them while it
    // works through the frame.
    simulator->hold_inputs(1, 1, 0x1234);
    simulator->hold_analog_inputs(1, 3, {100, 200, 300, 400, 500, 600, 700, 800});
    const uint16_t first_pair[2] = {0x111, 0x222};
    const uint16_t second_pair[2] = {0x333, 0x444};
    ASSERT_EQ(VX40_ResetWriteTrame(1), 1);
    ASSERT_EQ(VX40_ResetReadTrame(1), 1);
    ASSERT_EQ(VX40_ML11_SetRecover(1, 1), 1);
    ASSERT_EQ(VX40_ML14_SetRecover(1, 8), 1); // beyond the answer: see below
    ASSERT_EQ(VX40_MR21_SetRecover(1, 3, 2, 7), 1);
    ASSERT_EQ(VX40_ML12_Set16Sorties(1, 2, 0x8001), 1);
    // One record carries two channels, so setting all four outputs of the MR24 takes two records
    // to the same slot.
    ASSERT_EQ(VX40_MR24_SetSorties(1, 4, 1, 2, first_pair), 1);
    ASSERT_EQ(VX40_MR24_SetSorties(1, 4, 3, 4, second_pair), 1);
    ASSERT_EQ(VX40_ML12_Set8Sorties(1, 5, 0x42), 1);
    ASSERT_EQ(VX40_MR23_Set4Sorties(1, 7, 0x09), 1);
    ASSERT_EQ(VX40_ML14_SetSorties(1, 8, 0x3C), 1);
    // Slot 2 is written three times in this frame, with 0x8001, 0x0180 and 0xC003. The records are
    // carried out in order, so the last one must remain.
    ASSERT_EQ(VX40_Outport(1, 2, 0, 0x0180, 0), 1);
    ASSERT_EQ(VX40_ML12_Set8Sorties(1, 5, 0x24), 1);
    ASSERT_EQ(VX40_ML12_Set16Sorties(1, 2, 0xC003), 1);
    // The twelve calls above have filled 60 bytes, so this thirteenth record is refused. It must
    // not count an answer either, or the receive below would expect 17 bytes and fail.
    EXPECT_EQ(VX40_ML11_SetRecover(1, 1), 0);
    EXPECT_EQ(VX40_errors(), ERR_FRAME_FULL);

    ASSERT_EQ(VX40_Transmit(1), 1);
    ASSERT_EQ(VX40_Receive(1), 1) << std::hex << VX40_errors();
    EXPECT_EQ(exchanges().back().bytes.size(), 13u); // three requests
    EXPECT_EQ(exchanges().back().bytes[0], 0x85);    // slots 1, 3 and 8

    uint16_t inputs = 0;
    ASSERT_EQ(VX40_ML11_Get16Entrees(1, 1, &inputs), 1);
    EXPECT_EQ(inputs, 0x1234);
    uint16_t codes[2] = {};
    ASSERT_EQ(VX40_MR21_GetEntrees(1, 3, codes), 1);
    // Channels 2 and 7 were requested, and they hold 200 and 700. The codes come back in the order
    // in which the request named the channels.
    EXPECT_EQ(codes[0], 200);
    EXPECT_EQ(codes[1], 700);
    // Slot 8's answer would stand at bytes 29..32 of a 13-byte answer.
    EXPECT_EQ(VX40_ML14_GetEntrees(1, 8, &inputs), 0);
    EXPECT_EQ(VX40_errors(), ERR_NO_ANSWER);

    // Slots 2 and 5 were written more than once and show the last value sent. The other outputs
    // prove that the read requests in the same frame did not disturb them.
    EXPECT_EQ(simulator->output_word(1, 2), 0xC003u);
    EXPECT_EQ(simulator->output_word(1, 5), 0x24u);
    EXPECT_EQ(simulator->output_word(1, 7), 0x09u);
    EXPECT_EQ(simulator->output_word(1, 8), 0x3Cu);
    EXPECT_EQ(simulator->analog_outputs(1, 4), (std::array<uint16_t, 4>{0x111, 0x222, 0x333, 0x444}));
}

} // namespace
} // namespace vx40::test
