# cmake -DEXPECTED=N -P expect_exit_code.cmake PROGRAM ARGUMENTS...
# Runs the program and passes when it ends by itself within 30 s with exit
# code N (a crash, a hang or another code fails).
set(command)
set(take OFF)
foreach(i RANGE ${CMAKE_ARGC})
  if(take AND i LESS CMAKE_ARGC)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif("${CMAKE_ARGV${i}}" MATCHES "expect_exit_code\\.cmake$")
    set(take ON)
  endif()
endforeach()
execute_process(COMMAND ${command} RESULT_VARIABLE result TIMEOUT 30)
if(NOT "${result}" STREQUAL "${EXPECTED}")
  message(FATAL_ERROR "${command}: ended with '${result}', expected exit code ${EXPECTED}")
endif()
