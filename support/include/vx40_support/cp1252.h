// The library's texts are Windows-1252; terminals and JSON want UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace vx40::tool {

// Decodes Windows-1252 bytes; the five bytes that code no character
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+FFFD.
std::string utf8_from_cp1252(std::string_view text);

} // namespace vx40::tool
