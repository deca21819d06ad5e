# cmake -DOBJDUMP=... -DLIBRARY=VX40.dll -DDEF_FILE=VX40.def -P check_dll_tables.cmake
#
# The DLL's export table holds exactly the names of VX40.def at their
# ordinals, and its import table names only KERNEL32 and msvcrt.
execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${LIBRARY}")
endif()

if(NOT dump MATCHES "Ordinal Base[ \t]+([0-9]+)\n")
  message(FATAL_ERROR "${LIBRARY} has no export table")
endif()
set(base ${CMAKE_MATCH_1})

# Named exports: "[index] name" lines, the ordinal being base + index.
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n([^\n]+\n)*" name_table "${dump}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [A-Za-z0-9_@?$]+" named "${name_table}")
set(exported "")
foreach(entry IN LISTS named)
  string(REGEX REPLACE "\\[ *([0-9]+)\\] (.*)" "\\1;\\2" parts "${entry}")
  list(GET parts 0 index)
  list(GET parts 1 name)
  math(EXPR ordinal "${base} + ${index}")
  list(APPEND exported "${ordinal}:${name}")
endforeach()
list(SORT exported)

# Every slot of the address table, named or not.
string(REGEX MATCHALL "\\+base\\[ *[0-9]+\\]" slots "${dump}")
list(LENGTH slots slot_count)
list(LENGTH exported named_count)
if(NOT slot_count EQUAL named_count)
  message(FATAL_ERROR "${slot_count} exports, of which ${named_count} have a name")
endif()

file(STRINGS ${DEF_FILE} lines REGEX "^  VX40_")
set(expected "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^  ([A-Za-z0-9_]+) @([0-9]+)$" "\\2:\\1" entry "${line}")
  list(APPEND expected "${entry}")
endforeach()
list(SORT expected)
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "exported: ${exported}\nexpected: ${expected}")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
set(imported "")
foreach(entry IN LISTS imports)
  string(REGEX REPLACE "DLL Name: " "" name "${entry}")
  string(TOLOWER "${name}" name)
  list(APPEND imported ${name})
endforeach()
list(SORT imported)
if(NOT imported STREQUAL "kernel32.dll;msvcrt.dll")
  message(FATAL_ERROR "imports ${imported}, expected only kernel32.dll and msvcrt.dll")
endif()
message(STATUS "exports match the table: ${exported}; imports: ${imported}")
