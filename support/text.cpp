/*
 * Formats in two passes, one to measure and one to write, so the result has no fixed length limit.
 */
#include "vx40_support/text.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace vx40::tool {

std::string printf_string(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // A pass uses up its va_list, so measuring needs its own copy.
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    std::string text;
    // Empty output and a formatting error (negative length) both return "".
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
        text.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    va_end(arguments);
    return text;
}

} // namespace vx40::tool
