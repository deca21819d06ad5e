/*
 * Hands out zeroed heap blocks and takes them back, with a countdown that can make one allocation
 * fail.
 */
#include "memory.h"

#include <atomic>
#include <cstdlib>

namespace vx40::platform {

namespace {
std::atomic<int> allocations_before_failure{-1};

bool allocation_is_refused()
{
    int left = allocations_before_failure.load();
    // Starting from 1, the first call stores 0 and is allowed, the second stores -1 and is
    // refused, and later calls skip the loop.
    while (left >= 0) {
        if (allocations_before_failure.compare_exchange_weak(left, left - 1))
            return left == 0;
    }
    return false;
}
} // namespace

uint8_t *allocate_block()
{
    if (allocation_is_refused())
        return nullptr;
    return static_cast<uint8_t *>(std::calloc(1, kBlockSize));
}

void release_block(uint8_t *block) { std::free(block); }

void fail_block_allocation_after(int successes) { allocations_before_failure = successes; }

} // namespace vx40::platform
