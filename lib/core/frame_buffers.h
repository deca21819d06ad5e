// Emptying a card's write and read frames.
#pragma once

#include <cstdint>

namespace vx40::core {

// The card must be open (its blocks allocated).
void empty_write_frame(uint8_t card); // 64 zero bytes, length 0
void empty_read_frame(uint8_t card);  // 64 zero bytes, expected count 0

// An immediate answer is about to overwrite the ReadFrame: the frame answer
// it held is gone.
void forget_frame_answer(uint8_t card);

} // namespace vx40::core
