# Installation: the two libraries with their headers, a pkg-config file and
# a CMake package (find_package(VX40) gives VX40::vx40 and VX40::vx40sim).
include(CMakePackageConfigHelpers)

# Components: lib (what programs need at run time), dev (what building
# against the library needs); the programs add theirs (DebianPackages.cmake).
install(TARGETS vx40 vx40sim EXPORT VX40Targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT lib NAMELINK_COMPONENT dev
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT lib
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)

set(VX40_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/VX40)
install(EXPORT VX40Targets NAMESPACE VX40:: DESTINATION ${VX40_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(cmake/VX40Config.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/VX40Config.cmake INSTALL_DESTINATION ${VX40_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/VX40ConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/VX40Config.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/VX40ConfigVersion.cmake DESTINATION ${VX40_CMAKE_DIR} COMPONENT dev)

# The pkg-config files find the prefix from their own place, so that an
# installed tree may move.
file(RELATIVE_PATH VX40_PC_PREFIX_FROM_PCDIR
  /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(cmake/vx40.pc.in ${CMAKE_CURRENT_BINARY_DIR}/vx40.pc @ONLY)
configure_file(cmake/vx40sim.pc.in ${CMAKE_CURRENT_BINARY_DIR}/vx40sim.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/vx40.pc ${CMAKE_CURRENT_BINARY_DIR}/vx40sim.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

# The udev rule that lets the seated user and a group open the cards (Linux).
if(VX40_UDEV_RULE_FILE)
  install(FILES ${VX40_UDEV_RULE_FILE} DESTINATION ${VX40_UDEV_RULES_DIR} COMPONENT lib)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/DebianPackages.cmake)
