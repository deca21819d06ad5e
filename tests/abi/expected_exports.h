// The names and ordinals under which programs bind the library.
#pragma once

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
    {41, "VX40_MR23_Sorties"},
    {45, "VX40_MR27_Entrees"},
    {48, "VX40_MQ31_LoadConfig"},
    {49, "VX40_MQ31_LoadValue"},
    {50, "VX40_MQ31_ReadIRQ"},
    {51, "VX40_MQ31_ReadValue"},
    {66, "VX40_SetDriver"},
    {67, "VX40_AddUsbId"},
    {68, "VX40_LastOpenFailure"},
};
