/* The examples' Windows-1252 decoder: the code page's own characters at
   0x80..0x9F (not the C1 controls of Latin-1), U+FFFD where it has none. */
#include <stdio.h>
#include <string.h>

#include "cp1252_utf8.h"

struct Case {
    unsigned char byte;
    const char *utf8;
};

static const struct Case cases[] = {
    {0x41, "A"},
    {0x80, "\xE2\x82\xAC"}, /* euro sign */
    {0x81, "\xEF\xBF\xBD"}, /* no character */
    {0x85, "\xE2\x80\xA6"}, /* ellipsis */
    {0x8A, "\xC5\xA0"},     /* S caron */
    {0x8D, "\xEF\xBF\xBD"},
    {0x8F, "\xEF\xBF\xBD"},
    {0x90, "\xEF\xBF\xBD"},
    {0x92, "\xE2\x80\x99"}, /* right single quote */
    {0x96, "\xE2\x80\x93"}, /* en dash */
    {0x99, "\xE2\x84\xA2"}, /* trade mark */
    {0x9D, "\xEF\xBF\xBD"},
    {0x9F, "\xC5\xB8"},     /* Y diaeresis */
    {0xA0, "\xC2\xA0"},
    {0xE9, "\xC3\xA9"},     /* e acute */
    {0xFF, "\xC3\xBF"},
};

int main(void)
{
    int failures = 0;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        char out[3];
        const int length = utf8_of_cp1252(cases[i].byte, out);
        if (length != (int)strlen(cases[i].utf8) || memcmp(out, cases[i].utf8, (size_t)length) != 0) {
            fprintf(stderr, "byte 0x%02X decoded wrong\n", cases[i].byte);
            ++failures;
        }
    }
    /* Every byte of the upper half gives two or three bytes of UTF-8. */
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        char out[3];
        const int length = utf8_of_cp1252((unsigned char)byte, out);
        if (length < 2 || ((unsigned char)out[0] & 0xC0) != 0xC0) {
            fprintf(stderr, "byte 0x%02X gives no UTF-8 sequence\n", byte);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
