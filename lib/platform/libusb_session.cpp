#include "libusb_session.h"

#include <libusb.h>

#include <mutex>
#include <type_traits>

namespace vx40::platform {

namespace {

// Left alone by the exit handlers, which may run before the library's unload
// closes the last cards.
static_assert(std::is_trivially_destructible_v<std::mutex>);
std::mutex context_mutex;
libusb_context *context = nullptr;
int context_users = 0;

} // namespace

libusb_context *acquire_usb_context()
{
    std::lock_guard lock(context_mutex);
    if (!context && libusb_init(&context) != LIBUSB_SUCCESS) {
        context = nullptr;
        return nullptr;
    }
    ++context_users;
    return context;
}

void release_usb_context()
{
    std::lock_guard lock(context_mutex);
    if (context_users == 0 || --context_users > 0)
        return;
    libusb_exit(context);
    context = nullptr;
}

} // namespace vx40::platform
