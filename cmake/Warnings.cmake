# The project's own code builds with a broad set of warnings. They are errors
# only where the project controls the compiler and its flags (its test and CI
# builds, which turn VX40_WARNINGS_AS_ERRORS on); a packager's build with
# another compiler or other flags must not fail on a new warning.
option(VX40_WARNINGS_AS_ERRORS "Make compiler warnings errors in the project's own code" OFF)

function(vx40_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${VX40_WARNINGS_AS_ERRORS}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
      $<$<BOOL:${VX40_WARNINGS_AS_ERRORS}>:-Werror>
      $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor -Wold-style-cast>)
  endif()
endfunction()
