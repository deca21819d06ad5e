// The fuzzer's input read as a stream of choices. Past its end every choice
// is 0, so that a short input still makes a whole, deterministic run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace vx40::fuzz {

class FuzzInput {
public:
    FuzzInput(const uint8_t *data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return position_ >= size_; }

    uint8_t byte() { return empty() ? 0 : data_[position_++]; }

    uint16_t u16() { return static_cast<uint16_t>(byte() | byte() << 8); }

    uint32_t u32() { return static_cast<uint32_t>(u16()) | static_cast<uint32_t>(u16()) << 16; }

    // A number below `bound` (bound > 0).
    uint32_t below(uint32_t bound) { return bound <= 256 ? byte() % bound : u32() % bound; }

    // Copies up to `count` bytes; the rest of `into` becomes 0.
    void bytes(uint8_t *into, std::size_t count)
    {
        const std::size_t available = empty() ? 0 : size_ - position_;
        const std::size_t taken = count < available ? count : available;
        if (taken > 0)
            std::memcpy(into, data_ + position_, taken);
        std::memset(into + taken, 0, count - taken);
        position_ += taken;
    }

    // A string of at most `most` bytes, ended by a 0 byte or the input's end.
    std::string text(std::size_t most)
    {
        std::string result;
        while (!empty() && result.size() < most) {
            const char c = static_cast<char>(byte());
            if (c == '\0')
                break;
            result += c;
        }
        return result;
    }

private:
    const uint8_t *data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// Ends the run with a message when an invariant does not hold; libFuzzer
// keeps the input that did it.
[[noreturn]] void invariant_broken(const char *what);

} // namespace vx40::fuzz

#define VX40_FUZZ_CHECK(condition)                                                         \
    do {                                                                                   \
        if (!(condition))                                                                  \
            ::vx40::fuzz::invariant_broken(#condition);                                    \
    } while (0)
