// The USB ids under which cards are looked for, and the udev rule made from
// the same list.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

#include "usb_ids.h"
#include "usb_ids_builtin.h"
#include "vx40.h"

namespace vx40::test {
namespace {

// One vendor and product pair of the built-in list. The members must stay in the order in which
// VX40_BUILTIN_USB_IDS writes its pairs, as the array below is filled by position.
struct BuiltinId {
    uint16_t vendor;
    uint16_t product;
};
constexpr BuiltinId kBuiltinIds[] = {VX40_BUILTIN_USB_IDS};

class UsbIds : public ::testing::Test {
protected:
    // Added ids outlast the test that added them. Without this reset the full-table test could
    // start with slots already taken and be refused too early.
    void TearDown() override { platform::forget_added_usb_ids(); }
};

TEST_F(UsbIds, BuiltInIdsAreKnownFromTheStart)
{
    for (const BuiltinId &id : kBuiltinIds)
        EXPECT_TRUE(platform::is_card_usb_id(id.vendor, id.product));
    EXPECT_FALSE(platform::is_card_usb_id(0x1234, 0x5678));
}

TEST_F(UsbIds, AddedIdIsKnownAndAddingItAgainTakesNoRoom)
{
    ASSERT_EQ(VX40_AddUsbId(0x1234, 0x5678), 1);
    EXPECT_TRUE(platform::is_card_usb_id(0x1234, 0x5678));
    EXPECT_FALSE(platform::is_card_usb_id(0x1234, 0x5679));
    // Three times the table's capacity: if a repeated id took a slot, one of these calls would be
    // refused.
    for (std::size_t i = 0; i < 3 * platform::kMaxAddedUsbIds; ++i)
        ASSERT_EQ(VX40_AddUsbId(0x1234, 0x5678), 1);
    ASSERT_EQ(VX40_AddUsbId(kBuiltinIds[0].vendor, kBuiltinIds[0].product), 1);
    EXPECT_EQ(VX40_AddUsbId(0x1234, 0x0000), 1); // product 0 is a product
}

TEST_F(UsbIds, FullTableRefusesAnotherIdAndKeepsItsIds)
{
    // Products 1 to kMaxAddedUsbIds take every slot, so the next new id must be refused while the
    // first and the last one stay known.
    for (uint16_t product = 1; product <= platform::kMaxAddedUsbIds; ++product)
        ASSERT_EQ(VX40_AddUsbId(0xABCD, product), 1) << product;
    EXPECT_EQ(VX40_AddUsbId(0xABCD, 0xFFFF), 0);
    EXPECT_EQ(VX40_errors(), static_cast<uint32_t>(ENOSPC));
    EXPECT_FALSE(platform::is_card_usb_id(0xABCD, 0xFFFF));
    EXPECT_TRUE(platform::is_card_usb_id(0xABCD, 1));
    EXPECT_TRUE(platform::is_card_usb_id(0xABCD, platform::kMaxAddedUsbIds));
    EXPECT_EQ(VX40_AddUsbId(0xABCD, 3), 1); // known ids need no room
}

TEST_F(UsbIds, VendorZeroIsRefused)
{
    EXPECT_EQ(VX40_AddUsbId(0x0000, 0x8613), 0);
    EXPECT_EQ(VX40_errors(), static_cast<uint32_t>(EINVAL));
    EXPECT_FALSE(platform::is_card_usb_id(0x0000, 0x8613));
}

TEST(UdevRule, GivesEachBuiltInIdToTheSeatAndTheGroupOnly)
{
    std::ifstream file(VX40_UDEV_RULE_FILE);
    ASSERT_TRUE(file) << VX40_UDEV_RULE_FILE;
    std::stringstream text;
    text << file.rdbuf();
    const std::string rule = text.str();
    for (const BuiltinId &id : kBuiltinIds) {
        // The fixed text, both four-digit ids and the newline take 133 characters, which leaves 66
        // for the group name before the terminator.
        char line[200];
        std::snprintf(line, sizeof line,
                      "SUBSYSTEM==\"usb\", ENV{DEVTYPE}==\"usb_device\", ATTR{idVendor}==\"%04x\", "
                      "ATTR{idProduct}==\"%04x\", MODE=\"0660\", GROUP=\"%s\", TAG+=\"uaccess\"\n",
                      id.vendor, id.product, VX40_UDEV_GROUP);
        // The newline is part of the search, so an attribute added after TAG in the rule file
        // fails the match.
        EXPECT_NE(rule.find(line), std::string::npos) << line << "in\n" << rule;
    }
    EXPECT_EQ(rule.find("0666"), std::string::npos);
    EXPECT_EQ(rule.find("MODE=\"06"), rule.rfind("MODE=\"0660\""));
}

} // namespace
} // namespace vx40::test
