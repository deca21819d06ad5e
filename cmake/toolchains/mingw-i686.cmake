# Cross build of the 32-bit Windows DLL and its tests with mingw-w64, run
# under 32-bit Wine.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(VX40_MINGW_TRIPLET i686-w64-mingw32)
set(VX40_WINE_OPTIONS "")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
