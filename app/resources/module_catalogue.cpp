#include "module_catalogue.h"

namespace vx40::config {

namespace {

constexpr uint32_t code(uint32_t type, uint32_t channels, uint32_t range)
{
    return type | channels << 8 | range << 16;
}

constexpr std::array<CatalogueEntry, kCatalogueSize> rows = {{
    {code(0x00, 0xFF, 0xFF), "Vide", "Aucun module"},
    {code(0x01, 0x16, 0x24), "ML11-16-24", "16 entrées digitales optoisolées"},
    {code(0x01, 0x08, 0x24), "ML11-8-24", "8 entrées digitales optoisolées"},
    {code(0x02, 0x16, 0x24), "ML12-16-24", "16 sorties digitales optoisolées, transistors PNP"},
    {code(0x02, 0x08, 0x24), "ML12-8-24", "8 sorties digitales optoisolées, transistors PNP"},
    {code(0x03, 0x00, 0x24), "ML13-24", "8 entrées et 8 sorties digitales optoisolées"},
    {code(0x04, 0x00, 0x05), "ML14-5", "16 entrées et 8 sorties digitales TTL"},
    {code(0x05, 0x08, 0x24), "ML15-8-24", "8 sorties digitales relais"},
    {code(0x05, 0x16, 0x24), "ML15-16-24", "16 sorties digitales relais"},
    {code(0x11, 0x00, 0x20), "MR21-20", "8 entrées analogiques en tension +/-10V"},
    {code(0x12, 0x00, 0x10), "MR22-05", "8 entrées analogiques en tension 0-5V"},
    {code(0x13, 0x00, 0x00), "MR23", "8 entrées analogiques en courant 0-20mA"},
    {code(0x14, 0x00, 0x10), "MR24-10", "4 sorties analogiques en tension 0/10V"},
    {code(0x15, 0x00, 0x20), "MR25-20", "4 sorties analogiques en tension +/-10V"},
    {code(0x16, 0x00, 0x00), "MR26", "4 sorties analogiques en courant 4-20mA"},
    {code(0x17, 0x00, 0x05), "MR27", "8 conditionneurs 4-20mA -> 0-5V"},
    {code(0x21, 0x00, 0x00), "MQ31", "1 voie de comptage incrémental 32 bit diff. ou TTL"},
    {code(0x22, 0x00, 0x00), "MQ32", "1 voie de comptage incrémental 32 bit optoisolé"},
    {code(0x23, 0x00, 0x00), "MQ33", "1 voie de comptage absolu, interface SSI"},
    {code(0x24, 0x00, 0x00), "MQ34", "1 voie de comptage d'impulsions 32 bit"},
}};

} // namespace

const std::array<CatalogueEntry, kCatalogueSize> &module_catalogue() { return rows; }

} // namespace vx40::config
