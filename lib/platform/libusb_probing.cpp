// A probing holds the libusb context and the bus listing from its first name
// to its end, so that the 32 names cost one libusb start-up and one listing.
#include "libusb_probing.h"

#include <libusb.h>

#include <cstddef>
#include <new>
#include <vector>

#include "libusb_devices.h"
#include "libusb_session.h"
#include "probing.h"

namespace vx40::platform {

namespace {

struct BusListing {
    bool listed = false;
    libusb_context *context = nullptr; // one user of the shared context while listed
    std::vector<libusb_device *> cards;

    void list()
    {
        listed = true;
        context = acquire_usb_context();
        if (context)
            cards = list_cards(context);
    }

    ~BusListing()
    {
        for (libusb_device *card : cards)
            libusb_unref_device(card);
        if (context)
            release_usb_context();
    }
};

// A plain pointer: nothing for the thread's exit to destroy.
thread_local BusListing *current_listing = nullptr;

} // namespace

void begin_probing()
{
    delete current_listing;
    // Without memory each name lists the bus on its own, as outside a probing.
    current_listing = new (std::nothrow) BusListing;
}

void end_probing()
{
    delete current_listing;
    current_listing = nullptr;
}

std::optional<libusb_device *> card_from_probing(int index)
{
    BusListing *listing = current_listing;
    if (!listing)
        return std::nullopt;
    if (!listing->listed)
        listing->list();
    if (index < 0 || static_cast<std::size_t>(index) >= listing->cards.size())
        return nullptr;
    return libusb_ref_device(listing->cards[static_cast<std::size_t>(index)]);
}

} // namespace vx40::platform
