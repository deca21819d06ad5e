/*
 * Decodes text byte by byte: bytes 0x80..0x9F go through a table, the others are their own code
 * point, and each result is appended as UTF-8.
 */
#include "vx40_support/cp1252.h"

#include <cstdint>

namespace vx40::tool {

namespace {

// Code points of 0x80..0x9F, where Windows-1252 departs from Latin-1.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, // 88..8F
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178, // 98..9F
};

// Writes one to three bytes, enough for code points up to 0xFFFF; the table's largest is 0xFFFD.
// 0x20AC becomes E2 82 AC.
void append_utf8(std::string &out, char32_t code_point)
{
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | (code_point >> 6));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code_point >> 12));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

} // namespace

std::string utf8_from_cp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (const char c : text) {
        // Where char is signed, 0xE9 would be negative and turn into a huge code point without
        // this cast.
        const auto byte = static_cast<uint8_t>(c);
        append_utf8(out, byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte);
    }
    return out;
}

} // namespace vx40::tool
