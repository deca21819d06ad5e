/*
 * Forwards open, control and close calls to an inner driver and observes the results. The struct
 * from driver() carries the object's address as context, which leads the plain callbacks back to
 * the methods. Opening a device gives its handle a card number, later transfers look that number
 * up for their trace line, and closing removes it. One mutex guards the numbers, the last failure
 * and the output; the inner driver is called before it is taken.
 */
#include "trace_driver.h"

#include <algorithm>
#include <cstring>

#include "error_text.h"
#include "vx40_support/text.h"
#include "timestamp.h"

namespace vx40::tool {

namespace {

constexpr const char *kFirstDevice = "\\\\.\\Ezusb-0";

std::string result_text(uint32_t status)
{
    return status == 0 ? "ok" : "failed: " + describe_system_error(status);
}

// The pipe number is read as four bytes, lowest first: 02 00 00 00 gives 2. A missing buffer or
// another size gives 0. The top byte is cast before the shift because a promoted int could
// overflow into its sign bit.
uint32_t pipe_of(const void *in, uint32_t in_size)
{
    if (!in || in_size != 4)
        return 0;
    const auto *bytes = static_cast<const uint8_t *>(in);
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

} // namespace

std::string hex_bytes(const void *bytes, uint32_t count)
{
    std::string text;
    const auto *byte = static_cast<const uint8_t *>(bytes);
    for (uint32_t i = 0; byte && i < count; ++i)
        text += printf_string(i == 0 ? "%02x" : " %02x", unsigned{byte[i]});
    return text;
}

TraceDriver::TraceDriver(const VX40_Driver &inner, std::ostream *out, Clock now)
    : inner_(inner), out_(out), now_(std::move(now))
{
}

VX40_Driver TraceDriver::driver()
{
    VX40_Driver seam{};
    seam.context = this;
    // A lambda without captures converts to a plain function pointer, so the object can only come
    // in through `context`.
    seam.open = [](void *context, const char *name) {
        return static_cast<TraceDriver *>(context)->open(name);
    };
    seam.ioctl = [](void *context, uintptr_t handle, uint32_t code, const void *in,
                    uint32_t in_size, void *out, uint32_t out_size, uint32_t *transferred) {
        return static_cast<TraceDriver *>(context)->ioctl(handle, code, in, in_size, out, out_size,
                                                          transferred);
    };
    seam.close = [](void *context, uintptr_t handle) {
        return static_cast<TraceDriver *>(context)->close(handle);
    };
    return seam;
}

uint32_t TraceDriver::last_failure()
{
    std::lock_guard lock(mutex_);
    return last_failure_;
}

void TraceDriver::forget_failure()
{
    std::lock_guard lock(mutex_);
    last_failure_ = 0;
}

// Callers already hold mutex_. Locking it here again would be an error, as std::mutex is not
// recursive.
void TraceDriver::write_line(const std::string &line)
{
    if (out_)
        *out_ << format_timestamp(now_()) << " " << line << std::endl;
}

// Probes that find nothing are not shown: every probing tries 32 names.
uintptr_t TraceDriver::open(const char *name)
{
    const uintptr_t handle = inner_.open(inner_.context, name);
    std::lock_guard lock(mutex_);
    // The first device name marks a new probing, so the numbering restarts. Numbers follow
    // successful opens, not names: if only the fourth name opens, it is card 1.
    if (name && std::strcmp(name, kFirstDevice) == 0)
        opened_in_probing_ = 0;
    if (handle != 0) {
        const int card = ++opened_in_probing_;
        cards_[handle] = card;
        write_line(printf_string("card %d open %s", card, name));
    }
    return handle;
}

uint32_t TraceDriver::ioctl(uintptr_t handle, uint32_t code, const void *in, uint32_t in_size,
                            void *out, uint32_t out_size, uint32_t *transferred)
{
    const uint32_t status =
        inner_.ioctl(inner_.context, handle, code, in, in_size, out, out_size, transferred);
    // Asking where a card sits is no transfer: the card sees nothing of it.
    if (code == VX40_IOCTL_LOCATION)
        return status;
    const uint32_t count = status == 0 && transferred ? *transferred : 0;
    std::lock_guard lock(mutex_);
    // Recorded before the test for an output stream, so it works without tracing. A later success
    // does not clear it; only forget_failure does.
    if (status != 0)
        last_failure_ = status;
    if (!out_)
        return status;
    const auto found = cards_.find(handle);
    const std::string card = found != cards_.end() ? printf_string("card %d", found->second)
                                                   : std::string("card ?");
    if (code == VX40_IOCTL_VENDOR_REQUEST) {
        write_line(card + printf_string(" control out %u [%s] ", in_size,
                                        hex_bytes(in, in_size).c_str()) +
                   result_text(status));
    } else if (code == VX40_IOCTL_BULK_WRITE) {
        // In both bulk calls `in` holds the pipe number and `out` the data, even when the data
        // goes to the card.
        write_line(card + printf_string(" pipe %u out %u [%s] ", pipe_of(in, in_size), out_size,
                                        hex_bytes(out, out_size).c_str()) +
                   result_text(status));
    } else if (code == VX40_IOCTL_BULK_READ) {
        // Capped at the buffer's size so that the dump cannot read past its end, and zero after a
        // failure, when the buffer's content means nothing.
        const uint32_t received = status == 0 ? std::min(count, out_size) : 0;
        write_line(card + printf_string(" pipe %u in %u [%s] ", pipe_of(in, in_size), received,
                                        hex_bytes(out, received).c_str()) +
                   result_text(status));
    } else {
        write_line(card + printf_string(" control 0x%06X ", code) + result_text(status));
    }
    return status;
}

uint32_t TraceDriver::close(uintptr_t handle)
{
    const uint32_t status = inner_.close(inner_.context, handle);
    std::lock_guard lock(mutex_);
    const auto found = cards_.find(handle);
    if (found != cards_.end()) {
        write_line(printf_string("card %d close ", found->second) + result_text(status));
        // The number is dropped even if the close failed, since a later open may return the same
        // handle value.
        cards_.erase(found);
    }
    return status;
}

} // namespace vx40::tool
