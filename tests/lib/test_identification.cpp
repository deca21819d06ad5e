// Identification: the request, answers of every shape, the ModuleInfo record.
#include <cerrno>
#include <cstddef>
#include <cstring>

#include "card_table.h"
#include "sim_fixture.h"

namespace vx40::test {
namespace {

// Runs VX40_GetInfosModule on a simulated card and checks three places: the exchanges on the
// pipes, the caller's ModuleInfo, and the card record that the library keeps. A test either opens
// a rack whose card answers for itself, or scripts raw bytes through entries and answer_with. The
// two ways start differently: open_rack leaves an identified card record, while answer_with leaves
// the types at zero until the call under test. Refusal tests compare the output with its earlier
// bytes to show that nothing was written.
class Identification : public SimulatedRack {
protected:
    // Opens one card and scripts its next identification answer.
    void answer_with(Bytes answer)
    {
        use_rack("ML11-16-24");
        uint8_t count = 0;
        // ASSERT_EQ needs a function that returns void, and on failure it leaves only this helper,
        // not the calling test.
        ASSERT_EQ(VX40_OpenDevices(&count), 1);
        simulator->queue_answer(1, VX40_PIPE_IDENT, std::move(answer));
        // Drops the traffic of opening, so that a test's log starts with its own request.
        simulator->clear_exchanges();
    }

    static Bytes entries(std::initializer_list<Bytes> slots)
    {
        // The first byte is the count, then the slots follow without separators: one slot {0x01,
        // 0x10, 0x24} gives 01 01 10 24, and no slots give the single byte 00.
        Bytes answer{static_cast<uint8_t>(slots.size())};
        for (const Bytes &slot : slots)
            answer.insert(answer.end(), slot.begin(), slot.end());
        return answer;
    }

    ModuleInfo info{};
};

TEST_F(Identification, SendsTheRequestWithTheParameterByteAndReadsPipeFive)
{
    answer_with(entries({}));
    ASSERT_EQ(VX40_GetInfosModule(1, 0x5A, &info), 1);
    const auto log = exchanges();
    // An assertion, because the next lines index both entries.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], bulk_write(1, 2, {0x02, 0x5A}));
    EXPECT_EQ(log[1], bulk_read(1, 5, {0x00}));
}

TEST_F(Identification, FillsTheRecordFromTheCardsOwnAnswer)
{
    // The empty item between the commas leaves slot 2 empty; the card still reports all eight
    // slots.
    open_rack("ML11-16-24,,MR22-05");
    ASSERT_EQ(VX40_GetInfosModule(1, 0, &info), 1);
    EXPECT_EQ(info.ModuleCount, 8);
    EXPECT_EQ(info.ModuleType[0], 0x01);
    EXPECT_EQ(info.ChannelCode[0], 0x16);
    EXPECT_EQ(info.RangeCode[0], 0x24);
    EXPECT_STREQ(info.ModelName[0], "ML11-16-24");
    // The literal is split after \xE9 because a hex escape takes every hex digit that follows, and
    // the "e" of "es" is one.
    EXPECT_STREQ(info.Description[0], "16 entr\xE9" "es digitales optoisol\xE9" "es"); // Windows-1252
    EXPECT_STREQ(info.ModelName[1], "Vide");
    EXPECT_STREQ(info.Description[1], "Aucun module");
    EXPECT_EQ(info.ChannelCode[1], 0xFF);
    EXPECT_STREQ(info.ModelName[2], "MR22-05");
    // The range code is not the number in the model name: MR22-05 carries 0x10.
    EXPECT_EQ(info.RangeCode[2], 0x10);
    EXPECT_EQ(info.TimerStarted, 0u);
}

TEST_F(Identification, EightEmptySlotsReadAsVide)
{
    answer_with(entries({{0, 0xFF, 0xFF}, {0, 0xFF, 0xFF}, {0, 0xFF, 0xFF}, {0, 0xFF, 0xFF},
                         {0, 0xFF, 0xFF}, {0, 0xFF, 0xFF}, {0, 0xFF, 0xFF}, {0, 0xFF, 0xFF}}));
    ASSERT_EQ(VX40_GetInfosModule(1, 0, &info), 1);
    EXPECT_EQ(info.ModuleCount, 8);
    for (int slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(info.ModuleType[slot], 0);
        EXPECT_STREQ(info.ModelName[slot], "Vide");
        EXPECT_STREQ(info.Description[slot], "Aucun module");
    }
    // The rack was built with an ML11-16-24 in slot 1, so this refusal shows that module
    // operations follow the last identification answer.
    EXPECT_EQ(VX40_RawOutport(1, 1, 0, 0, 0), 0); // the slots are empty now
    EXPECT_EQ(VX40_errors(), ERR_MODULE_TYPE);
}

// One scripted slot entry, in the order type, channel code, range code, with the two texts that it
// must give.
struct CatalogueCase {
    Bytes entry;
    const char *model;
    const char *description;
};

class CatalogueLookup : public Identification,
                        public ::testing::WithParamInterface<CatalogueCase> {};

TEST_P(CatalogueLookup, FindsTheRowOfTheThreeBytes)
{
    answer_with(entries({GetParam().entry}));
    ASSERT_EQ(VX40_GetInfosModule(1, 0, &info), 1);
    EXPECT_STREQ(info.ModelName[0], GetParam().model);
    EXPECT_STREQ(info.Description[0], GetParam().description);
    // The record carries the bytes as sent, whatever row they found.
    EXPECT_EQ(Bytes({info.ModuleType[0], info.ChannelCode[0], info.RangeCode[0]}),
              GetParam().entry);
}

// The last two cases each miss a row by one byte: 01 10 24 differs from ML11-16-24 in the channel
// code, and 12 00 05 from MR22-05 in the range code. A lookup that ignored either byte would fail
// here.
INSTANTIATE_TEST_SUITE_P(
    Rows, CatalogueLookup,
    ::testing::Values(
        CatalogueCase{{0x01, 0x16, 0x24}, "ML11-16-24", "16 entr\xE9" "es digitales optoisol\xE9" "es"},
        CatalogueCase{{0x05, 0x08, 0x24}, "ML15-8-24", "8 sorties digitales relais"},
        CatalogueCase{{0x12, 0x00, 0x10}, "MR22-05", "8 entr\xE9" "es analogiques en tension 0-5V"},
        CatalogueCase{{0x17, 0x00, 0x05}, "MR27", "8 conditionneurs 4-20mA -> 0-5V"},
        CatalogueCase{{0x21, 0x00, 0x00}, "MQ31",
                      "1 voie de comptage incr\xE9mental 32 bit diff. ou TTL"},
        CatalogueCase{{0x24, 0x00, 0x00}, "MQ34", "1 voie de comptage d'impulsions 32 bit"},
        // No row matches: the empty row's texts.
        CatalogueCase{{0x01, 0x10, 0x24}, "Vide", "Aucun module"},
        CatalogueCase{{0x12, 0x00, 0x05}, "Vide", "Aucun module"}));

TEST_F(Identification, UnknownBytesStillCountForTheModuleOperations)
{
    answer_with(entries({{0x01, 0x10, 0x24}}));
    ASSERT_EQ(VX40_GetInfosModule(1, 0, &info), 1);
    EXPECT_EQ(core::card_record(1).ModuleType[0], 0x01u);
    EXPECT_EQ(core::card_record(1).ChannelCode[0], 0x10);
    // The slot would be shown as "Vide", yet the operation is accepted, since the card record
    // holds the type 0x01 as sent.
    EXPECT_EQ(VX40_RawOutport(1, 1, 0, 0, 0), 1);
}

constexpr const char *kEightModules =
    "ML11-16-24,ML12-16-24,ML13-24,ML14-5,ML15-8-24,MR21-20,MR24-10,MQ31";

TEST_F(Identification, ShortCountZeroesTheRestOfTheRecordAndKeepsTheLaterSlots)
{
    open_rack(kEightModules);
    simulator->queue_answer(1, VX40_PIPE_IDENT,
                            entries({{0x11, 0x00, 0x20}, {0x12, 0x00, 0x10}, {0x13, 0x00, 0x00}}));
    // A non-zero fill, so that the zeros checked below must have been written by the call.
    std::memset(&info, 0xCC, sizeof info);
    ASSERT_EQ(VX40_GetInfosModule(1, 0, &info), 1);
    EXPECT_EQ(info.ModuleCount, 3);
    const auto *bytes = reinterpret_cast<const uint8_t *>(&info);
    for (std::size_t array : {offsetof(ModuleInfo, ModuleType), offsetof(ModuleInfo, ChannelCode),
                              offsetof(ModuleInfo, RangeCode)})
        for (std::size_t i = array + 3; i < array + 8; ++i)
            EXPECT_EQ(bytes[i], 0) << "byte " << i;
    // The gap starts at 17 + 8 = 25 and ends where the pointer array begins, which depends on
    // pointer alignment, hence offsetof.
    for (std::size_t gap = offsetof(ModuleInfo, RangeCode) + 8;
         gap < offsetof(ModuleInfo, ModelName); ++gap)
        EXPECT_EQ(bytes[gap], 0) << "alignment gap byte " << gap;
    for (int slot = 3; slot < 8; ++slot) {
        // Slots past ModuleCount have null texts, not "Vide", so a reader of the record must stop
        // at the count.
        EXPECT_EQ(info.ModelName[slot], nullptr);
        EXPECT_EQ(info.Description[slot], nullptr);
    }
    // Slots 1..3 take the new modules, slots 4..8 keep the earlier ones.
    const core::CardRecord &record = core::card_record(1);
    EXPECT_EQ(record.ModuleType[0], 0x11u);
    EXPECT_EQ(record.ModuleType[2], 0x13u);
    // The same slot reads as type 0 in the caller's record: the short answer clears the output but
    // not the library's own slots.
    EXPECT_EQ(record.ModuleType[3], 0x04u);
    EXPECT_STREQ(record.ModelName[3], "ML14-5");
    EXPECT_EQ(record.ModuleType[7], 0x21u);
}

TEST_F(Identification, MoreThanEightModulesIsRefusedAndChangesNothing)
{
    open_rack(kEightModules);
    // One more than the eight slots that the record can hold.
    simulator->report_module_count(1, 9);
    std::memset(&info, 0xCC, sizeof info);
    const ModuleInfo before = info;
    EXPECT_EQ(VX40_GetInfosModule(1, 0, &info), 0);
    EXPECT_EQ(VX40_errors(), ERR_MODULE_COUNT);
    EXPECT_EQ(std::memcmp(&before, &info, sizeof info), 0);
    EXPECT_EQ(core::card_record(1).ModuleType[0], 0x01u);
    EXPECT_EQ(core::card_record(1).ModuleCount, 8);
}

TEST_F(Identification, AnswerShorterThanItsEntriesIsRefused)
{
    // The first answer lacks even the count byte. The second announces 2 modules, which takes 1 +
    // 2 * 3 = 7 bytes, but has 5.
    for (Bytes answer : {Bytes{}, Bytes{2, 0x01, 0x16, 0x24, 0x02}}) {
        answer_with(answer);
        std::memset(&info, 0xCC, sizeof info);
        const ModuleInfo before = info;
        EXPECT_EQ(VX40_GetInfosModule(1, 0, &info), 0);
        EXPECT_EQ(VX40_errors(), ERR_LENGTH);
        EXPECT_EQ(std::memcmp(&before, &info, sizeof info), 0);
        // Still zero: the complete first entry of the second answer is not taken either.
        EXPECT_EQ(core::card_record(1).ModuleType[0], 0u);
        // Releases this round's simulator before answer_with sets up the next one.
        simulator.reset();
    }
}

TEST_F(Identification, FullSixtyFourByteAnswerIsAccepted)
{
    Bytes answer = entries({{0x04, 0x00, 0x05}});
    // The count and one entry take 4 bytes; the other 60 are filler that must be ignored.
    answer.resize(64, 0xEE);
    answer_with(answer);
    ASSERT_EQ(VX40_GetInfosModule(1, 0, &info), 1);
    EXPECT_EQ(info.ModuleCount, 1);
    EXPECT_STREQ(info.ModelName[0], "ML14-5");
}

TEST_F(Identification, ClosedCardGivesTheWriteError)
{
    open_rack("ML11-16-24");
    ASSERT_EQ(VX40_CloseDevice(1), 1);
    simulator->clear_exchanges();
    EXPECT_EQ(VX40_GetInfosModule(1, 0, &info), 0);
    EXPECT_EQ(VX40_errors(), ERR_WRITE);
    EXPECT_TRUE(exchanges().empty());
}

TEST_F(Identification, FailedRequestGivesTheWriteError)
{
    answer_with(entries({}));
    // The request is the next transfer, so its failure is reported as ERR_WRITE and EIO does not
    // show. A failed read of the answer does pass its system code on, as the next test checks.
    simulator->fail_next_transfer(1, EIO);
    EXPECT_EQ(VX40_GetInfosModule(1, 0, &info), 0);
    EXPECT_EQ(VX40_errors(), ERR_WRITE);
}

TEST_F(Identification, FailedAnswerLeavesTheSystemCode)
{
    open_rack("ML11-16-24");
    simulator->fail_next_read(1, EPROTO);
    EXPECT_EQ(VX40_GetInfosModule(1, 0, &info), 0);
    EXPECT_EQ(VX40_errors(), static_cast<uint32_t>(EPROTO));
    EXPECT_EQ(core::card_record(1).ModuleType[0], 0x01u); // the earlier identification stands
}

TEST_F(Identification, NoMemoryForTheRequestSendsNothing)
{
    open_rack("ML11-16-24");
    // Zero allocations may succeed, so the first one fails.
    platform::fail_block_allocation_after(0);
    EXPECT_EQ(VX40_GetInfosModule(1, 0, &info), 0);
    EXPECT_EQ(VX40_errors(), ERR_NO_MEMORY);
    EXPECT_TRUE(exchanges().empty());
}

TEST_F(Identification, ReportsTheCardsTimerStartedUnlessTheAnswerIsEmpty)
{
    open_rack("ML11-16-24");
    // Set by hand in the card record, as no polling runs here.
    core::card_record(1).Polling.TimerStarted = 1;
    ASSERT_EQ(VX40_GetInfosModule(1, 0, &info), 1);
    EXPECT_EQ(info.TimerStarted, 1u);
    // A count of 0 succeeds but leaves the whole output zeroed, although the card record still has
    // the timer as started.
    simulator->queue_answer(1, VX40_PIPE_IDENT, {0});
    ASSERT_EQ(VX40_GetInfosModule(1, 0, &info), 1);
    EXPECT_EQ(info.TimerStarted, 0u);
    core::card_record(1).Polling.TimerStarted = 0;
}

// Pins the binary layout that callers are compiled against: eight channel codes from 9 put the
// range codes at 17. Adding or widening a field before them fails here.
TEST(ModuleInfoLayout, FixedPlacesOfTheByteFields)
{
    EXPECT_EQ(offsetof(ModuleInfo, ModuleCount), 8u);
    EXPECT_EQ(offsetof(ModuleInfo, ChannelCode), 9u);
    EXPECT_EQ(offsetof(ModuleInfo, RangeCode), 17u);
}

} // namespace
} // namespace vx40::test
