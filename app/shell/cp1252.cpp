/*
 * Turns the library's Windows-1252 text into a QString by way of UTF-8.
 */
#include "cp1252.h"

#include "vx40_support/cp1252.h"

namespace vx40::config {

QString from_cp1252(const char *text)
{
    if (text == nullptr)
        return {};
    return QString::fromStdString(tool::utf8_from_cp1252(text));
}

} // namespace vx40::config
