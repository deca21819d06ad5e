// The 64-byte heap blocks of the card buffers and of the identification request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vx40::platform {

inline constexpr std::size_t kBlockSize = 64;

// A zero-filled block, or nullptr when memory is exhausted.
uint8_t *allocate_block();
void release_block(uint8_t *block);

struct BlockRelease {
    void operator()(uint8_t *block) const { release_block(block); }
};
using Block = std::unique_ptr<uint8_t, BlockRelease>;

// Test hook: the allocation after `successes` more successful ones fails
// (0 = the next one); a negative value turns the failure off.
void fail_block_allocation_after(int successes);

} // namespace vx40::platform
