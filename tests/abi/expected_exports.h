// The names and ordinals under which programs bind the library.
#pragma once

#include <map>
#include <string>

struct ExpectedExport {
    int ordinal;
    const char *name;
};

inline constexpr ExpectedExport kExpectedExports[] = {
    {1, "VX40_WriteEndpoint"},
    {2, "VX40_ReadEndpoint"},
    {3, "VX40_RawOutport"},
    {4, "VX40_RawInport"},
    {7, "VX40_OpenDevices"},
    {8, "VX40_CloseDevice"},
    {9, "VX40_CloseAll"},
    {10, "VX40_errors"},
    {11, "VX40_GetInfosModule"},
    {12, "VX40_ResetWriteTrame"},
    {13, "VX40_ResetReadTrame"},
    {66, "VX40_SetDriver"},
};

// The list by ordinal.
inline std::map<int, std::string> expected_exports()
{
    std::map<int, std::string> exports;
    for (const ExpectedExport &entry : kExpectedExports)
        exports.emplace(entry.ordinal, entry.name);
    return exports;
}
