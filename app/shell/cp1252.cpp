#include "cp1252.h"

#include <array>

namespace vx40::config {

namespace {

// 0x80..0x9F; the five bytes the code page leaves unassigned map to U+FFFD.
constexpr std::array<char16_t, 32> kHighControls = {
    u'\u20AC', u'\uFFFD', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\uFFFD', u'\u017D', u'\uFFFD',
    u'\uFFFD', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\uFFFD', u'\u017E', u'\u0178',
};

} // namespace

QString from_cp1252(const char *text)
{
    QString decoded;
    if (text == nullptr)
        return decoded;
    for (const char *c = text; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte >= 0x80 && byte <= 0x9F)
            decoded.append(QChar(kHighControls[byte - 0x80]));
        else
            decoded.append(QChar(static_cast<char16_t>(byte))); // Latin-1 elsewhere
    }
    return decoded;
}

} // namespace vx40::config
