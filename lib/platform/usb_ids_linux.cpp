/*
 * Tells whether a vendor and product pair counts as a card's, from a constant table and a fixed
 * array that a program fills at run time. The table never changes, so it is searched first and
 * without a lock; the array and its count are touched only under the mutex.
 */
#include "usb_ids.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <iterator>
#include <mutex>

#include "last_error.h"
#include "usb_ids_builtin.h"
#include "vx40.h"

namespace vx40::platform {

namespace {

struct UsbId {
    uint16_t vendor;
    uint16_t product;
    bool operator==(const UsbId &) const = default;
};

constexpr UsbId kBuiltinIds[] = {VX40_BUILTIN_USB_IDS};

// Guards the added ids: a program may add ids while another thread opens cards.
std::mutex added_ids_mutex;
std::array<UsbId, kMaxAddedUsbIds> added_ids{};
std::size_t added_count = 0;

bool is_builtin(UsbId id) { return std::ranges::find(kBuiltinIds, id) != std::end(kBuiltinIds); }

// The caller holds added_ids_mutex. Entries from added_count on are zeroes or forgotten ids and
// must not match.
bool is_added(UsbId id)
{
    return std::find(added_ids.begin(), added_ids.begin() + added_count, id) !=
           added_ids.begin() + added_count;
}

} // namespace

bool is_card_usb_id(uint16_t vendor, uint16_t product)
{
    const UsbId id{vendor, product};
    if (is_builtin(id))
        return true;
    std::lock_guard lock(added_ids_mutex);
    return is_added(id);
}

void forget_added_usb_ids()
{
    std::lock_guard lock(added_ids_mutex);
    added_count = 0;
}

} // namespace vx40::platform

using namespace vx40::platform;

extern "C" VX40_API int VX40_CALL VX40_AddUsbId(uint16_t Vendor, uint16_t Product)
{
    const UsbId id{Vendor, Product};
    // Vendor id 0 belongs to no maker.
    if (Vendor == 0) {
        set_last_error(kInvalidArgument);
        return 0;
    }
    if (is_builtin(id))
        return 1;
    std::lock_guard lock(added_ids_mutex);
    // Looked up before the room check, so an id already in the list still succeeds when all 16
    // places are taken.
    if (is_added(id))
        return 1;
    if (added_count == added_ids.size()) {
        set_last_error(ENOSPC);
        return 0;
    }
    added_ids[added_count++] = id;
    return 1;
}
