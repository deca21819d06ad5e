# What the mingw-w64 cross builds share (the POSIX thread model, for
# std::thread and std::mutex in the simulator and the tests). The toolchain
# file sets CMAKE_SYSTEM_PROCESSOR, VX40_MINGW_TRIPLET and VX40_WINE_OPTIONS
# first. Programs link the compiler's runtime statically, so that they need
# nothing beyond what Windows ships, and run under Wine (wine-run beside this
# file) for the tests.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${VX40_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VX40_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VX40_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VX40_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# A DLL without a module-definition file exports its own symbols only, not
# those of the runtime linked into it (which would clash in its users).
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--exclude-libs,ALL")

# Each build folder keeps its own Wine prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run ${VX40_WINE_OPTIONS}
  ${CMAKE_BINARY_DIR}/wine)
