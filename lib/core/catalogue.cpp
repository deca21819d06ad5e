/*
 * Maps the three identification bytes of a module to its model name and description. The table is
 * built at compile time and never changes, so lookups need no lock, and the references and text
 * pointers handed out stay valid while the library is loaded. Identification copies those pointers
 * into the card's record and the caller's ModuleInfo.
 */
#include "catalogue.h"

#include "cp1252.h"

namespace vx40::core {

namespace {

// The text is a template argument, so its converted bytes have static storage and the pointer
// outlives the call. For é the UTF-8 bytes C3 A9 become E9.
template <Cp1252Text text> constexpr const char *cp1252() { return text.c_str(); }

// Row 0 must stay the empty slot, since a lookup without a match returns it.
constexpr CatalogueRow rows[kCatalogueRows] = {
    {0x00, 0xFF, 0xFF, "Vide", "Aucun module"},
    {0x01, 0x16, 0x24, "ML11-16-24", cp1252<"16 entrées digitales optoisolées">()},
    {0x01, 0x08, 0x24, "ML11-8-24", cp1252<"8 entrées digitales optoisolées">()},
    {0x02, 0x16, 0x24, "ML12-16-24",
     cp1252<"16 sorties digitales optoisolées, transistors PNP">()},
    {0x02, 0x08, 0x24, "ML12-8-24", cp1252<"8 sorties digitales optoisolées, transistors PNP">()},
    {0x03, 0x00, 0x24, "ML13-24", cp1252<"8 entrées et 8 sorties digitales optoisolées">()},
    {0x04, 0x00, 0x05, "ML14-5", cp1252<"16 entrées et 8 sorties digitales TTL">()},
    {0x05, 0x08, 0x24, "ML15-8-24", "8 sorties digitales relais"},
    {0x05, 0x16, 0x24, "ML15-16-24", "16 sorties digitales relais"},
    {0x11, 0x00, 0x20, "MR21-20", cp1252<"8 entrées analogiques en tension +/-10V">()},
    {0x12, 0x00, 0x10, "MR22-05", cp1252<"8 entrées analogiques en tension 0-5V">()},
    {0x13, 0x00, 0x00, "MR23", cp1252<"8 entrées analogiques en courant 0-20mA">()},
    {0x14, 0x00, 0x10, "MR24-10", "4 sorties analogiques en tension 0/10V"},
    {0x15, 0x00, 0x20, "MR25-20", "4 sorties analogiques en tension +/-10V"},
    {0x16, 0x00, 0x00, "MR26", "4 sorties analogiques en courant 4-20mA"},
    {0x17, 0x00, 0x05, "MR27", "8 conditionneurs 4-20mA -> 0-5V"},
    {0x21, 0x00, 0x00, "MQ31", cp1252<"1 voie de comptage incrémental 32 bit diff. ou TTL">()},
    {0x22, 0x00, 0x00, "MQ32", cp1252<"1 voie de comptage incrémental 32 bit optoisolé">()},
    {0x23, 0x00, 0x00, "MQ33", "1 voie de comptage absolu, interface SSI"},
    {0x24, 0x00, 0x00, "MQ34", "1 voie de comptage d'impulsions 32 bit"},
};

} // namespace

const CatalogueRow &find_catalogue_row(uint8_t module_type, uint8_t channel_code,
                                       uint8_t range_code)
{
    // For 01 08 24 the second row fails on its channel code and the third, ML11-8-24, is returned.
    for (const CatalogueRow &row : rows)
        if (row.ModuleType == module_type && row.ChannelCode == channel_code &&
            row.RangeCode == range_code)
            return row;
    return rows[0];
}

} // namespace vx40::core
