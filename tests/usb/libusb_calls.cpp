/*
 * Counts the calls of two libusb functions by defining them in the program under the same names,
 * then forwards each call to the next definition the dynamic linker finds.
 */
#include "libusb_calls.h"

#include <dlfcn.h>
#include <libusb.h>

#include <atomic>

namespace {

std::atomic<int> inits{0};
std::atomic<int> listings{0};

template <typename Function>
Function next_definition(const char *name)
{
    // RTLD_NEXT starts the search after this program, so it skips the definitions below; finding
    // those again would make the call recurse without end.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int libusb_init(libusb_context **context)
{
    static const auto real = next_definition<int (*)(libusb_context **)>("libusb_init");
    ++inits;
    return real(context);
}

extern "C" ssize_t libusb_get_device_list(libusb_context *context, libusb_device ***list)
{
    static const auto real = next_definition<ssize_t (*)(libusb_context *, libusb_device ***)>(
        "libusb_get_device_list");
    ++listings;
    return real(context, list);
}

namespace vx40::test {

LibusbCalls libusb_calls() { return {inits.load(), listings.load()}; }

} // namespace vx40::test
