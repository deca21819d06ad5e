# An installed program finds the project's libraries from its own place
# ($ORIGIN), wherever the installed tree is moved; the build tree keeps its
# absolute run path. Windows finds DLLs beside the program instead.
file(RELATIVE_PATH VX40_BIN_TO_LIB /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR})

# vx40_install_program(TARGET COMPONENT): the component names its Debian package.
function(vx40_install_program target component)
  if(NOT WIN32)
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${VX40_BIN_TO_LIB}")
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
endfunction()
