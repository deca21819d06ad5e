// How many threads the process has, to tell that a thread has ended.
#pragma once

#include <cstddef>

namespace vx40::test {

// A thread started and joined first lets a sanitizer's runtime start its own
// helper thread before the count.
std::size_t thread_count();

} // namespace vx40::test
