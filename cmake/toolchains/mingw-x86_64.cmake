# Cross build of the 64-bit Windows DLL and its tests with mingw-w64, run
# under 64-bit Wine (a prefix of its own kind).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VX40_MINGW_TRIPLET x86_64-w64-mingw32)
set(VX40_WINE_OPTIONS --win64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
