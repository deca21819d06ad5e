// A driver that passes every call to another one, keeps the last transfer
// failure's system code (the library may report a code of its own instead),
// and on request writes each transfer as a line of text: when, which card,
// which pipe, which way, how many bytes, the bytes in hexadecimal, and the
// result.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <ostream>

#include "vx40_driver.h"

namespace vx40::tool {

class TraceDriver {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // `inner` is the driver to pass the calls to; the lines go to `out`, none
    // when it is null.
    TraceDriver(const VX40_Driver &inner, std::ostream *out, Clock now);
    TraceDriver(const TraceDriver &) = delete;
    TraceDriver &operator=(const TraceDriver &) = delete;

    // The seam's struct that leads here; valid while this object lives.
    VX40_Driver driver();

    // The system code of the last failed transfer or control since the last
    // call of forget_failure, 0 for none.
    uint32_t last_failure();
    void forget_failure();

private:
    uintptr_t open(const char *name);
    uint32_t ioctl(uintptr_t handle, uint32_t code, const void *in, uint32_t in_size, void *out,
                   uint32_t out_size, uint32_t *transferred);
    uint32_t close(uintptr_t handle);

    void write_line(const std::string &line);

    VX40_Driver inner_;
    std::ostream *out_;
    Clock now_;
    std::mutex mutex_;
    std::map<uintptr_t, int> cards_; // handle: card number, in the order of the probing
    int opened_in_probing_ = 0;
    uint32_t last_failure_ = 0;
};

// "81 00 0a ff"
std::string hex_bytes(const void *bytes, uint32_t count);

} // namespace vx40::tool
