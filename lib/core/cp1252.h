// Windows-1252 texts written as UTF-8 literals in the source and converted
// when the library is compiled.
#pragma once

#include <cstddef>

namespace vx40::core {

// Holds the Windows-1252 form of a UTF-8 literal whose characters all lie in
// U+0000..U+00FF (where Windows-1252 and Latin-1 agree).
template <std::size_t N> struct Cp1252Text {
    char bytes[N] = {};

    consteval Cp1252Text(const char (&utf8)[N])
    {
        std::size_t out = 0;
        for (std::size_t in = 0; in < N; ++in) {
            const auto lead = static_cast<unsigned char>(utf8[in]);
            if (lead < 0x80) {
                bytes[out++] = utf8[in];
            } else if (lead == 0xC2 || lead == 0xC3) {
                const auto next = static_cast<unsigned char>(utf8[++in]);
                bytes[out++] = static_cast<char>(((lead & 0x03) << 6) | (next & 0x3F));
            } else {
                throw "character outside Latin-1"; // not a constant expression: fails the build
            }
        }
    }

    constexpr const char *c_str() const { return bytes; }
};

} // namespace vx40::core
