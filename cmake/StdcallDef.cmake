# cmake -DNM=... -DOBJECTS=a.obj;b.obj -DDEF_FILE=VX40.def -DOUTPUT=... -P StdcallDef.cmake
#
# Writes a copy of the module-definition file in which every export carries
# its __stdcall decoration (Name@N, N the bytes of its arguments) as the
# compiled objects define it, so that the table's undecorated names need no
# second list of argument sizes.
execute_process(COMMAND ${NM} --defined-only ${OBJECTS}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on the library's objects")
endif()

file(STRINGS ${DEF_FILE} lines)
set(decorated "")
foreach(line IN LISTS lines)
  if(line MATCHES "^  ([A-Za-z0-9_]+) @([0-9]+)$")
    set(name ${CMAKE_MATCH_1})
    set(ordinal ${CMAKE_MATCH_2})
    if(NOT symbols MATCHES " T _${name}@([0-9]+)\n")
      message(FATAL_ERROR "${name} is not defined as a __stdcall function (VX40_CALL)")
    endif()
    string(APPEND decorated "  ${name}@${CMAKE_MATCH_1} @${ordinal}\n")
  else()
    string(APPEND decorated "${line}\n")
  endif()
endforeach()
file(WRITE ${OUTPUT} "${decorated}")
