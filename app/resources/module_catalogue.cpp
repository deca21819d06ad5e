/*
 * Holds a constant table of modules, each row pairing a packed numeric code with a model name and
 * a French description, and hands it out by reference. The codes are put together at compile time
 * from the library's type, channel and range constants.
 */
#include "module_catalogue.h"

#include "vx40.h"

namespace vx40::config {

namespace {

// Type fills bits 0 to 7, channels start at bit 8 and range at bit 16. Type and channels must each
// stay below 256, or they would spill into the next field. Type 2, channels 1 and range 3 give
// 0x030102.
constexpr uint32_t code(uint32_t type, uint32_t channels, uint32_t range)
{
    return type | channels << 8 | range << 16;
}

// The size is fixed by kCatalogueSize: a row too many does not compile, but a row too few does,
// leaving a last entry with code 0 and null texts. Change the constant together with the rows.
constexpr std::array<CatalogueEntry, kCatalogueSize> rows = {{
    {code(VX40_TYPE_EMPTY, VX40_CHANNELS_EMPTY, VX40_RANGE_EMPTY), "Vide", "Aucun module"},
    {code(VX40_TYPE_ML11, VX40_CHANNELS_16, VX40_RANGE_24V), "ML11-16-24", "16 entrées digitales optoisolées"},
    {code(VX40_TYPE_ML11, VX40_CHANNELS_8, VX40_RANGE_24V), "ML11-8-24", "8 entrées digitales optoisolées"},
    {code(VX40_TYPE_ML12, VX40_CHANNELS_16, VX40_RANGE_24V), "ML12-16-24", "16 sorties digitales optoisolées, transistors PNP"},
    {code(VX40_TYPE_ML12, VX40_CHANNELS_8, VX40_RANGE_24V), "ML12-8-24", "8 sorties digitales optoisolées, transistors PNP"},
    {code(VX40_TYPE_ML13, VX40_CHANNELS_NONE, VX40_RANGE_24V), "ML13-24", "8 entrées et 8 sorties digitales optoisolées"},
    {code(VX40_TYPE_ML14, VX40_CHANNELS_NONE, VX40_RANGE_ML14), "ML14-5", "16 entrées et 8 sorties digitales TTL"},
    {code(VX40_TYPE_ML15, VX40_CHANNELS_8, VX40_RANGE_24V), "ML15-8-24", "8 sorties digitales relais"},
    {code(VX40_TYPE_ML15, VX40_CHANNELS_16, VX40_RANGE_24V), "ML15-16-24", "16 sorties digitales relais"},
    {code(VX40_TYPE_MR21, VX40_CHANNELS_NONE, VX40_RANGE_MR21), "MR21-20", "8 entrées analogiques en tension +/-10V"},
    {code(VX40_TYPE_MR22, VX40_CHANNELS_NONE, VX40_RANGE_MR22), "MR22-05", "8 entrées analogiques en tension 0-5V"},
    {code(VX40_TYPE_MR23, VX40_CHANNELS_NONE, VX40_RANGE_NONE), "MR23", "8 entrées analogiques en courant 0-20mA"},
    {code(VX40_TYPE_MR24, VX40_CHANNELS_NONE, VX40_RANGE_MR24), "MR24-10", "4 sorties analogiques en tension 0/10V"},
    {code(VX40_TYPE_MR25, VX40_CHANNELS_NONE, VX40_RANGE_MR25), "MR25-20", "4 sorties analogiques en tension +/-10V"},
    {code(VX40_TYPE_MR26, VX40_CHANNELS_NONE, VX40_RANGE_NONE), "MR26", "4 sorties analogiques en courant 4-20mA"},
    {code(VX40_TYPE_MR27, VX40_CHANNELS_NONE, VX40_RANGE_MR27), "MR27", "8 conditionneurs 4-20mA -> 0-5V"},
    {code(VX40_TYPE_MQ31, VX40_CHANNELS_NONE, VX40_RANGE_NONE), "MQ31", "1 voie de comptage incrémental 32 bit diff. ou TTL"},
    {code(VX40_TYPE_MQ32, VX40_CHANNELS_NONE, VX40_RANGE_NONE), "MQ32", "1 voie de comptage incrémental 32 bit optoisolé"},
    {code(VX40_TYPE_MQ33, VX40_CHANNELS_NONE, VX40_RANGE_NONE), "MQ33", "1 voie de comptage absolu, interface SSI"},
    {code(VX40_TYPE_MQ34, VX40_CHANNELS_NONE, VX40_RANGE_NONE), "MQ34", "1 voie de comptage d'impulsions 32 bit"},
}};

} // namespace

// The table has static storage, so the reference and the texts stay valid for the whole run.
const std::array<CatalogueEntry, kCatalogueSize> &module_catalogue() { return rows; }

} // namespace vx40::config
