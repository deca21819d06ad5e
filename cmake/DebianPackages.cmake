# The Debian packages that scripts/package builds with CPack, one per install
# component: vx40_deb_package(COMPONENT NAME SECTION SUMMARY DESCRIPTION [DEPENDS]).
# A program's folder names its install rules' COMPONENT and adds its line
# below; the package then carries its copyright and changelog too.
option(VX40_DEB_PACKAGES "Install the Debian packages' copyright and changelog files" OFF)
set(VX40_PACKAGE_CONTACT "VX40 developers <vx40@vx40.example>" CACHE STRING
  "Maintainer of the Debian packages")
set(VX40_DEB_DIR ${CMAKE_CURRENT_LIST_DIR}/debian)

set(VX40_DEB_COMPONENTS "")
set(VX40_LIB_PACKAGE libvx40-${PROJECT_VERSION_MAJOR})
set(VX40_LIB_DEPENDENCY "${VX40_LIB_PACKAGE} (= ${PROJECT_VERSION})")

# The changelog of a native package, which lintian wants with every package.
string(TIMESTAMP VX40_DEB_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(VX40_DEB_CHANGELOG ${PROJECT_BINARY_DIR}/debian/changelog)
file(WRITE ${VX40_DEB_CHANGELOG} "vx40 (${PROJECT_VERSION}) unstable; urgency=medium

  * Release ${PROJECT_VERSION}; CHANGELOG.md of the sources tells what it brought.

 -- ${VX40_PACKAGE_CONTACT}  ${VX40_DEB_DATE}
")
if(VX40_DEB_PACKAGES)
  find_program(GZIP gzip REQUIRED)
  execute_process(COMMAND ${GZIP} -9nf -k ${VX40_DEB_CHANGELOG} COMMAND_ERROR_IS_FATAL ANY)
endif()

function(vx40_deb_package component name section summary description)
  string(TOUPPER ${component} upper)
  set(VX40_DEB_COMPONENTS ${VX40_DEB_COMPONENTS} ${component} PARENT_SCOPE)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${name} PARENT_SCOPE)
  set(CPACK_DEBIAN_${upper}_PACKAGE_SECTION ${section} PARENT_SCOPE)
  # The summary is the first line; CPack gives every line after it one blank
  # (two would make it preformatted text).
  string(REGEX REPLACE "(^|\n) +" "\\1" description "${description}")
  set(CPACK_COMPONENT_${upper}_DESCRIPTION "${summary}\n${description}" PARENT_SCOPE)
  if(ARGC GREATER 5)
    set(CPACK_DEBIAN_${upper}_PACKAGE_DEPENDS "${ARGV5}" PARENT_SCOPE)
  endif()
  if(VX40_DEB_PACKAGES)
    install(FILES ${VX40_DEB_DIR}/copyright ${VX40_DEB_CHANGELOG}.gz
      DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${name} COMPONENT ${component})
  endif()
endfunction()

vx40_deb_package(lib ${VX40_LIB_PACKAGE} libs "VX40 USB I/O cards: the libraries"
  " The VX40 library, which opens the VX40 cards on USB (through libusb),\n identifies their modules and reads and writes them, the simulated card,\n and the udev rule that lets the seated user and the group plugdev open\n the cards.")
vx40_deb_package(dev libvx40-dev libdevel "VX40 USB I/O cards: development files"
  " Headers, pkg-config files and the CMake package of the VX40 library and\n of its simulated card, with example programs in C."
  "${VX40_LIB_DEPENDENCY}")
if(TARGET vx40_cli)
  vx40_deb_package(tools vx40-tools electronics "VX40 USB I/O cards: the command-line tool"
    " vx40 lists the VX40 cards and their modules, reads inputs, sets outputs\n and logs readings from the shell, also on a simulated rack."
    "${VX40_LIB_DEPENDENCY}")
endif()
if(TARGET vx40-config)
  vx40_deb_package(config vx40-config electronics "VX40 USB I/O cards: the test program"
    " vx40-config detects the VX40 cards, lists their modules and tests each\n module in a window of its own (French user interface)."
    "${VX40_LIB_DEPENDENCY}")
endif()
if(TARGET vx40_modbus)
  vx40_deb_package(gateway vx40-modbus net "VX40 USB I/O cards: the Modbus TCP gateway"
    " vx40-modbus serves the VX40 cards to Modbus TCP clients (PLCs, SCADA,\n historians): unit 1..4 is the card, a fixed map of addresses for the\n inputs and outputs of each slot. A systemd unit runs it without root,\n on 127.0.0.1:1502 unless told otherwise; it is not enabled on install."
    "${VX40_LIB_DEPENDENCY}")
  set(CPACK_DEBIAN_GATEWAY_PACKAGE_CONTROL_EXTRA
    ${VX40_DEB_DIR}/gateway/postinst ${VX40_DEB_DIR}/gateway/prerm ${VX40_DEB_DIR}/gateway/postrm)
endif()

set(CPACK_PACKAGE_NAME vx40)
# Each package has a summary of its own: none of the project's before it.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_PACKAGE_VENDOR "VX40 project")
set(CPACK_PACKAGE_CONTACT "${VX40_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_COMPONENTS_ALL ${VX40_DEB_COMPONENTS})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The programs' own libraries are found in the build, not in a package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/lib ${PROJECT_BINARY_DIR}/sim)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_LIB_PACKAGE_CONTROL_EXTRA
  ${VX40_DEB_DIR}/postinst ${VX40_DEB_DIR}/postrm ${VX40_DEB_DIR}/triggers)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
include(CPack)
