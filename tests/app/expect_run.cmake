# Runs PROGRAM with ARGUMENTS (a list) and checks its exit code and that its
# output (stdout and stderr together) contains PATTERN (a plain text).
execute_process(COMMAND ${PROGRAM} ${ARGUMENTS}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 30)
if(NOT result STREQUAL EXIT_CODE)
  message(FATAL_ERROR "exit code ${result}, expected ${EXIT_CODE}; output:\n${output}")
endif()
string(FIND "${output}" "${PATTERN}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "'${PATTERN}' not in the output:\n${output}")
endif()
