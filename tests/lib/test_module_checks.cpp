// Which slots each immediate module operation accepts, and the checks it
// makes before anything is sent.
#include <functional>
#include <string>
#include <type_traits>

#include "every_model_rack.h"
#include "last_error.h"
#include "sim_fixture.h"

namespace vx40::test {
namespace {

using Call = std::function<int(uint8_t card, uint8_t slot)>;

// Describes one immediate module operation as a table row, so that the same three tests can run on
// all of them. The builders below wrap functions of different signatures into one Call shape,
// taking only card and slot and supplying the third argument themselves. The fixture opens a rack
// with many models, and the tests compare each call's result, error code and traffic with the row.
// A new export needs only a new row.
struct ModuleExport {
    const char *name;
    Call call;
    std::vector<std::string> accepts; // slots of the rack above
    uint32_t closed_card_code;
    Call with_null_pointer; // empty for exports without one
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ModuleExport; without it a failure would print the row as raw bytes.
void PrintTo(const ModuleExport &e, std::ostream *os) { *os << e.name; }

// An export whose third argument points to values (the 8 analog inputs at most).
template <typename Element>
ModuleExport pointer_export(const char *name, int (VX40_CALL *function)(uint8_t, uint8_t, Element *),
                            std::vector<std::string> accepts, uint32_t closed_code)
{
    // Captures by copy, because the lambda is kept in the table after this function returns.
    auto call = [=](uint8_t card, uint8_t slot) {
        // Dropping const gives one zeroed buffer that fits whether or not Element is const.
        std::remove_const_t<Element> storage[8] = {};
        return function(card, slot, storage);
    };
    return {name, call, std::move(accepts), closed_code,
            [=](uint8_t card, uint8_t slot) { return function(card, slot, nullptr); }};
}

template <typename Value>
ModuleExport value_export(const char *name, int (VX40_CALL *function)(uint8_t, uint8_t, Value),
                          std::vector<std::string> accepts)
{
    // Value is deduced from the export's signature, so 1 is passed in its exact type. The final {}
    // leaves with_null_pointer empty, which the null check tests for.
    return {name, [=](uint8_t card, uint8_t slot) { return function(card, slot, Value{1}); },
            std::move(accepts), ERR_TRANSFER, {}};
}

// The ML13 and ML14 exports accept two slots each, a named model and one written as three numbers;
// the others accept one. The closed-card code is ERR_CARD_NOT_OPEN for the MR exports that take a
// pointer and ERR_TRANSFER for the rest, MR23_Sorties included.
const ModuleExport kImmediateExports[] = {
    pointer_export("ML11_16Entrees", VX40_ML11_16Entrees, {"ML11-16-24"}, ERR_TRANSFER),
    pointer_export("ML11_8Entrees", VX40_ML11_8Entrees, {"ML11-8-24"}, ERR_TRANSFER),
    value_export("ML12_16Sorties", VX40_ML12_16Sorties, {"ML12-16-24"}),
    value_export("ML12_8Sorties", VX40_ML12_8Sorties, {"ML12-8-24"}),
    value_export("ML13_Sorties", VX40_ML13_Sorties, {"ML13-24", "03:16:24"}),
    pointer_export("ML13_Entrees", VX40_ML13_Entrees, {"ML13-24", "03:16:24"}, ERR_TRANSFER),
    value_export("ML14_Sorties", VX40_ML14_Sorties, {"ML14-5", "04:08:05"}),
    pointer_export("ML14_Entrees", VX40_ML14_Entrees, {"ML14-5", "04:08:05"}, ERR_TRANSFER),
    value_export("ML15_8Sorties", VX40_ML15_8Sorties, {"ML15-8-24"}),
    value_export("ML15_16Sorties", VX40_ML15_16Sorties, {"ML15-16-24"}),
    pointer_export("MR21_Entrees", VX40_MR21_Entrees, {"MR21-20"}, ERR_CARD_NOT_OPEN),
    pointer_export("MR22_Entrees", VX40_MR22_Entrees, {"MR22-05"}, ERR_CARD_NOT_OPEN),
    pointer_export("MR23_Entrees", VX40_MR23_Entrees, {"MR23"}, ERR_CARD_NOT_OPEN),
    pointer_export("MR27_Entrees", VX40_MR27_Entrees, {"MR27"}, ERR_CARD_NOT_OPEN),
    pointer_export("MR24_Sorties", VX40_MR24_Sorties, {"MR24-10"}, ERR_CARD_NOT_OPEN),
    pointer_export("MR25_Sorties", VX40_MR25_Sorties, {"MR25-20"}, ERR_CARD_NOT_OPEN),
    pointer_export("MR26_Sorties", VX40_MR26_Sorties, {"MR26"}, ERR_CARD_NOT_OPEN),
    value_export("MR23_Sorties", VX40_MR23_Sorties, {"MR23"}),
    value_export("MQ31_LoadConfig", VX40_MQ31_LoadConfig, {"MQ31"}),
    value_export("MQ31_LoadValue", VX40_MQ31_LoadValue, {"MQ31"}),
    pointer_export("MQ31_ReadIRQ", VX40_MQ31_ReadIRQ, {"MQ31"}, ERR_TRANSFER),
    pointer_export("MQ31_ReadValue", VX40_MQ31_ReadValue, {"MQ31"}, ERR_TRANSFER),
};

class ImmediateModuleExport : public SimulatedRack,
                              public ::testing::WithParamInterface<ModuleExport> {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since opening the rack relies on it.
        SimulatedRack::SetUp();
        ASSERT_EQ(open_rack(every_model_rack()), 3);
    }

    // The first slot that the export accepts.
    std::pair<uint8_t, uint8_t> accepted_slot() const
    {
        for (uint8_t card = 1; card <= kEveryModelCards; ++card)
            for (uint8_t slot = 1; slot <= 8; ++slot)
                if (accepts(card, slot))
                    return {card, slot};
        // ASSERT macros cannot be used in a function that returns a value, so this records the
        // failure and returns a usable pair. It is reached when a row names a slot that the rack
        // lacks.
        ADD_FAILURE() << "no accepted slot";
        return {1, 1};
    }

    bool accepts(uint8_t card, uint8_t slot) const
    {
        return slot_holds(card, slot, GetParam().accepts);
    }
};

TEST_P(ImmediateModuleExport, AcceptsExactlyItsModelAndVariant)
{
    for (uint8_t card = 1; card <= kEveryModelCards; ++card) {
        for (uint8_t slot = 1; slot <= 8; ++slot) {
            // Card and slot numbers start at 1, the table's indexes at 0.
            SCOPED_TRACE(kEveryModel[card - 1][slot - 1]);
            // Cleared for each slot, so that the traffic checks see this call alone and not an
            // earlier accepted one.
            simulator->clear_exchanges();
            if (accepts(card, slot)) {
                EXPECT_EQ(GetParam().call(card, slot), 1) << std::hex << VX40_errors();
                EXPECT_FALSE(exchanges().empty());
            } else {
                EXPECT_EQ(GetParam().call(card, slot), 0);
                EXPECT_EQ(VX40_errors(), ERR_MODULE_TYPE);
                EXPECT_TRUE(exchanges().empty());
            }
        }
    }
}

TEST_P(ImmediateModuleExport, RefusesNumbersOutsideTheTableBeforeSending)
{
    const auto [card, slot] = accepted_slot();
    // The slot is one that the export accepts, so only the card number can cause the refusal. The
    // slot loop below does the reverse with a good card.
    for (uint8_t bad_card : {0, 5, 255}) {
        EXPECT_EQ(GetParam().call(bad_card, slot), 0);
        EXPECT_EQ(VX40_errors(), ERR_CARD_NOT_OPEN);
    }
    // 0 and 9 lie just outside the slots 1 to 8, and 255 is the largest value the argument can
    // hold.
    for (uint8_t bad_slot : {0, 9, 255}) {
        EXPECT_EQ(GetParam().call(card, bad_slot), 0);
        EXPECT_EQ(VX40_errors(), ERR_MODULE_TYPE);
    }
    // An empty std::function is false, which skips the exports that take a plain value.
    if (GetParam().with_null_pointer) {
        EXPECT_EQ(GetParam().with_null_pointer(card, slot), 0);
        EXPECT_EQ(VX40_errors(), platform::kInvalidArgument);
    }
    // One check at the end covers all the refusals above, because the log is not cleared between
    // them.
    EXPECT_TRUE(exchanges().empty());
}

TEST_P(ImmediateModuleExport, ClosedCardFailsWithoutTouchingItsBuffers)
{
    const auto [card, slot] = accepted_slot();
    ASSERT_EQ(VX40_CloseDevice(card), 1);
    // Closing may leave traffic of its own in the log, which must not count against the call.
    simulator->clear_exchanges();
    EXPECT_EQ(GetParam().call(card, slot), 0);
    // The expected code comes from the row, as the exports do not agree on it.
    EXPECT_EQ(VX40_errors(), GetParam().closed_card_code);
    EXPECT_TRUE(exchanges().empty());
}

// The 22 rows run through three tests each, which gives 66 cases.
INSTANTIATE_TEST_SUITE_P(Modules, ImmediateModuleExport, ::testing::ValuesIn(kImmediateExports),
                         CaseName());

} // namespace
} // namespace vx40::test
