// The names and ordinals under which programs bind the library.
#pragma once

#include <map>
#include <string>

// Pairs each exported name with its fixed ordinal and offers the pairs as a map, the reference for
// checking a built library. A program bound by ordinal holds only the number, so moving a name to
// another ordinal would make that program call a different function.
struct ExpectedExport {
    int ordinal;
    const char *name;
};

// Ordinals run from 1 to 73 without a gap. They follow neither the alphabet nor the module:
// VX40_MR21_Entrees is 26 but VX40_MR21_GetEntrees is 34. Sorting or regrouping the rows is
// harmless only while each name keeps its number.
inline constexpr ExpectedExport kExpectedExports[] = {
    {1, "VX40_WriteEndpoint"},
    {2, "VX40_ReadEndpoint"},
    {3, "VX40_RawOutport"},
    {4, "VX40_RawInport"},
    {5, "VX40_Outport"},
    {6, "VX40_Inport"},
    {7, "VX40_OpenDevices"},
    {8, "VX40_CloseDevice"},
    {9, "VX40_CloseAll"},
    {10, "VX40_errors"},
    {11, "VX40_GetInfosModule"},
    {12, "VX40_ResetWriteTrame"},
    {13, "VX40_ResetReadTrame"},
    {14, "VX40_Timer"},
    {15, "VX40_Stop_Timer"},
    {16, "VX40_ML11_16Entrees"},
    {17, "VX40_ML11_8Entrees"},
    {18, "VX40_ML12_16Sorties"},
    {19, "VX40_ML12_8Sorties"},
    {20, "VX40_ML13_Sorties"},
    {21, "VX40_ML13_Entrees"},
    {22, "VX40_ML14_Sorties"},
    {23, "VX40_ML14_Entrees"},
    {24, "VX40_ML15_8Sorties"},
    {25, "VX40_ML15_16Sorties"},
    {26, "VX40_MR21_Entrees"},
    {27, "VX40_MR22_Entrees"},
    {28, "VX40_MR23_Entrees"},
    {29, "VX40_MR24_Sorties"},
    {30, "VX40_MR25_Sorties"},
    {31, "VX40_MR26_Sorties"},
    {32, "VX40_Receive"},
    {33, "VX40_Transmit"},
    {34, "VX40_MR21_GetEntrees"},
    {35, "VX40_MR21_SetRecover"},
    {36, "VX40_MR22_GetEntrees"},
    {37, "VX40_MR22_SetRecover"},
    {38, "VX40_MR23_GetEntrees"},
    {39, "VX40_MR23_Set4Sorties"},
    {40, "VX40_MR23_SetRecover"},
    {41, "VX40_MR23_Sorties"},
    {42, "VX40_MR24_SetSorties"},
    {43, "VX40_MR25_SetSorties"},
    {44, "VX40_MR26_SetSorties"},
    {45, "VX40_MR27_Entrees"},
    {46, "VX40_MR27_GetEntrees"},
    {47, "VX40_MR27_SetRecover"},
    {48, "VX40_MQ31_LoadConfig"},
    {49, "VX40_MQ31_LoadValue"},
    {50, "VX40_MQ31_ReadIRQ"},
    {51, "VX40_MQ31_ReadValue"},
    {52, "VX40_ML11_Get16Entrees"},
    {53, "VX40_ML11_Get8Entrees"},
    {54, "VX40_ML11_SetRecover"},
    {55, "VX40_ML12_Set16Sorties"},
    {56, "VX40_ML12_Set8Sorties"},
    {57, "VX40_ML13_GetEntrees"},
    {58, "VX40_ML13_SetRecover"},
    {59, "VX40_ML13_SetSorties"},
    {60, "VX40_ML14_GetEntrees"},
    {61, "VX40_ML14_SetRecover"},
    {62, "VX40_ML14_SetSorties"},
    {63, "VX40_ML15_Set16Sorties"},
    {64, "VX40_ML15_Set8Sorties"},
    {65, "VX40_wait_interrupt"},
    {66, "VX40_SetDriver"},
    {67, "VX40_AddUsbId"},
    {68, "VX40_LastOpenFailure"},
    {69, "VX40_ErrorName"},
    {70, "VX40_ErrorMessage"},
    {71, "VX40_GetVersion"},
    {72, "VX40_CardLocation"},
    {73, "VX40_GetDriver"},
};

// The list by ordinal.
inline std::map<int, std::string> expected_exports()
{
    std::map<int, std::string> exports;
    // Each ordinal must occur once in the table, because emplace keeps the first entry for a key
    // and ignores later ones.
    for (const ExpectedExport &entry : kExpectedExports)
        exports.emplace(entry.ordinal, entry.name);
    // The map iterates in ascending ordinal order whatever the order of the rows, so its last key
    // is the highest ordinal, 73.
    return exports;
}
