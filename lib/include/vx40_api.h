/* Linkage and calling convention of the VX40 library's exports. */
#ifndef VX40_API_H
#define VX40_API_H

#if defined(_WIN32)
/* The DLL exports by a module-definition file (undecorated names at fixed
   ordinals), so the library itself needs no dllexport. Code linked with the
   library's objects rather than the DLL defines VX40_STATIC. */
#  define VX40_CALL __stdcall
#  if defined(VX40_BUILDING) || defined(VX40_STATIC)
#    define VX40_API
#  else
#    define VX40_API __declspec(dllimport)
#  endif
#else
#  define VX40_CALL
#  if defined(VX40_BUILDING)
#    define VX40_API __attribute__((visibility("default")))
#  else
#    define VX40_API
#  endif
#endif

#endif
