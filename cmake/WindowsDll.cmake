# The Windows DLL VX40.dll: the undecorated names of VX40.def at their
# ordinals, and nothing else, exported.
#
# On 32-bit Windows the exports are __stdcall, which the compiler names _Name@N. The linker
# takes a copy of VX40.def with these decorations (StdcallDef.cmake reads
# them from the objects) and strips them from the export table (--kill-at).
# The import library, made from the same copy by dlltool, keeps them, since
# __stdcall callers ask for the decorated names.
set(VX40_STDCALL_DEF_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/StdcallDef.cmake)

function(vx40_windows_dll target objects def_file)
  if(NOT CMAKE_DLLTOOL)
    find_program(CMAKE_DLLTOOL NAMES ${VX40_MINGW_TRIPLET}-dlltool dlltool REQUIRED)
  endif()
  # 64-bit Windows has one calling convention and no decorations: the table's
  # names serve as they are.
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(stdcall_def ${def_file})
  else()
    set(stdcall_def ${CMAKE_CURRENT_BINARY_DIR}/VX40-stdcall.def)
    add_custom_command(OUTPUT ${stdcall_def}
      COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} "-DOBJECTS=$<TARGET_OBJECTS:${objects}>"
              -DDEF_FILE=${def_file} -DOUTPUT=${stdcall_def} -P ${VX40_STDCALL_DEF_SCRIPT}
      DEPENDS ${def_file} ${VX40_STDCALL_DEF_SCRIPT} $<TARGET_OBJECTS:${objects}>
      COMMENT "Decorating the export table for __stdcall"
      VERBATIM)
  endif()
  target_sources(${target} PRIVATE ${stdcall_def})
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME VX40 IMPORT_PREFIX lib)
  # Only KERNEL32 and msvcrt are left to import.
  target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++
    "LINKER:--kill-at")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_DLLTOOL} --input-def ${stdcall_def} --dllname $<TARGET_FILE_NAME:${target}>
            --kill-at --output-lib $<TARGET_LINKER_FILE:${target}>
    VERBATIM)
endfunction()
