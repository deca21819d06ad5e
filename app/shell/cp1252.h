// The library's texts are Windows-1252.
#pragma once

#include <QString>

namespace vx40::config {

// Decodes a NUL-terminated Windows-1252 text with the decoder that vx40
// shares; a null pointer gives an empty text. Bytes 0x80..0x9F are the code
// page's own characters (the euro sign, typographic quotes, ...), not the C1
// controls of Latin-1.
QString from_cp1252(const char *text);

} // namespace vx40::config
