# Fuzz targets. vx40_fuzz_target(NAME SOURCES... [LIBRARIES...]) makes, from
# a source that defines LLVMFuzzerTestOneInput:
# - with VX40_BUILD_FUZZERS (Clang only; scripts/fuzz), the libFuzzer
#   program fuzz_NAME, part of the target vx40_fuzzers;
# - with the tests, fuzz_NAME_replay and the test fuzz.NAME.replay, which
#   runs the input once on every file of fuzz/corpus/NAME (the seeds) and
#   fuzz/regressions/NAME (inputs that once found a fault), with any compiler.
option(VX40_BUILD_FUZZERS "Build the libFuzzer targets (Clang; see scripts/fuzz)" OFF)
set(VX40_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR}/../fuzz)
cmake_path(NORMAL_PATH VX40_FUZZ_DIR)

if(VX40_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VX40_BUILD_FUZZERS needs Clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  # Coverage for the fuzzer in everything the targets reach.
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_custom_target(vx40_fuzzers)
endif()

function(vx40_fuzz_target name)
  cmake_parse_arguments(PARSE_ARGV 1 FUZZ "" "" "SOURCES;LIBRARIES")
  set(support ${VX40_FUZZ_DIR}/fuzz_support.cpp)
  if(VX40_BUILD_FUZZERS)
    add_executable(fuzz_${name} ${FUZZ_SOURCES} ${support})
    target_include_directories(fuzz_${name} PRIVATE ${VX40_FUZZ_DIR})
    target_link_libraries(fuzz_${name} PRIVATE ${FUZZ_LIBRARIES})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    vx40_warnings(fuzz_${name})
    add_dependencies(vx40_fuzzers fuzz_${name})
  endif()
  if(VX40_BUILD_TESTS)
    add_executable(fuzz_${name}_replay ${FUZZ_SOURCES} ${support} ${VX40_FUZZ_DIR}/replay_main.cpp)
    target_include_directories(fuzz_${name}_replay PRIVATE ${VX40_FUZZ_DIR})
    target_link_libraries(fuzz_${name}_replay PRIVATE ${FUZZ_LIBRARIES})
    vx40_warnings(fuzz_${name}_replay)
    set(inputs)
    foreach(folder corpus regressions)
      if(IS_DIRECTORY ${VX40_FUZZ_DIR}/${folder}/${name})
        list(APPEND inputs ${VX40_FUZZ_DIR}/${folder}/${name})
      endif()
    endforeach()
    add_test(NAME fuzz.${name}.replay COMMAND fuzz_${name}_replay ${inputs})
    set_tests_properties(fuzz.${name}.replay PROPERTIES TIMEOUT 120 LABELS fuzz)
  endif()
endfunction()
