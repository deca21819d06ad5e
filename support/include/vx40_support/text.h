// printf-style formatting into a string.
#pragma once

#include <string>

namespace vx40::tool {

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::string printf_string(const char *format, ...);

} // namespace vx40::tool
