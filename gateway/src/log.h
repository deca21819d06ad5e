// The gateway's log: one line per event on a stream (stderr in the
// program), whole lines even when several threads write.
#pragma once

#include <mutex>
#include <ostream>
#include <string>

namespace vx40::gateway {

class Log {
public:
    explicit Log(std::ostream &stream) : stream_(stream) {}
    void line(const std::string &text);

private:
    std::mutex mutex_;
    std::ostream &stream_;
};

} // namespace vx40::gateway
