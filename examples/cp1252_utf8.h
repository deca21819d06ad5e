/* The library's texts are Windows-1252; terminals want UTF-8. */
#ifndef CP1252_UTF8_H
#define CP1252_UTF8_H

/* The characters of Windows-1252's bytes 0x80..0x9F; 0 where the code page
   has none (0x81, 0x8D, 0x8F, 0x90, 0x9D). From 0xA0 on it is Latin-1. */
static const unsigned short cp1252_high[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

/* The UTF-8 bytes of one Windows-1252 byte into out (1 to 3 bytes, no NUL);
   a byte without character becomes U+FFFD. Returns their count. */
static int utf8_of_cp1252(unsigned char byte, char out[3])
{
    unsigned code = byte;
    if (code >= 0x80 && code < 0xA0)
        code = cp1252_high[code - 0x80] ? cp1252_high[code - 0x80] : 0xFFFDu;
    if (code < 0x80) {
        out[0] = (char)code;
        return 1;
    }
    if (code < 0x800) {
        out[0] = (char)(0xC0 | (code >> 6));
        out[1] = (char)(0x80 | (code & 0x3F));
        return 2;
    }
    out[0] = (char)(0xE0 | (code >> 12));
    out[1] = (char)(0x80 | ((code >> 6) & 0x3F));
    out[2] = (char)(0x80 | (code & 0x3F));
    return 3;
}

#endif
