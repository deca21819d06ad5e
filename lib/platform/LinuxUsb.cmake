# The Linux backend: the cards through libusb-1.0, found by their USB ids,
# opened by the seated user or a group through a udev rule.
set(VX40_USB_IDS "04b4:8613" CACHE STRING
  "USB ids (vvvv:pppp, hexadecimal, separated by ; or ,) under which the library looks for cards")
set(VX40_UDEV_GROUP "plugdev" CACHE STRING "Group whose members may open the cards (udev rule)")
set(VX40_UDEV_RULES_DIR "lib/udev/rules.d" CACHE STRING
  "Where cmake --install puts the udev rule, under the prefix")

find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBUSB REQUIRED IMPORTED_TARGET GLOBAL libusb-1.0)
set(VX40_PLATFORM_LIBRARIES PkgConfig::LIBUSB)

include(${PROJECT_SOURCE_DIR}/cmake/UsbIds.cmake)
vx40_udev_assignments("${VX40_UDEV_GROUP}" udev_assignments)
vx40_usb_id_outputs("${VX40_USB_IDS}" "${udev_assignments}" VX40_USB_ID_INITIALIZERS
  VX40_UDEV_RULE_LINES)
set(VX40_GENERATED_DIR ${CMAKE_CURRENT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/usb_ids_builtin.h.in
  ${VX40_GENERATED_DIR}/usb_ids_builtin.h @ONLY)
set(VX40_UDEV_RULE_FILE ${CMAKE_CURRENT_BINARY_DIR}/60-vx40.rules)
configure_file(${CMAKE_CURRENT_LIST_DIR}/udev/60-vx40.rules.in ${VX40_UDEV_RULE_FILE} @ONLY)
# For the install rules and the tests.
set(VX40_UDEV_RULE_FILE ${VX40_UDEV_RULE_FILE} PARENT_SCOPE)

target_sources(vx40_objects PRIVATE
  platform/libusb_devices.cpp
  platform/libusb_driver.cpp
  platform/libusb_errors.cpp
  platform/libusb_pipes.cpp
  platform/libusb_probing.cpp
  platform/libusb_session.cpp
  platform/usb_ids_linux.cpp)
target_include_directories(vx40_objects PRIVATE ${VX40_GENERATED_DIR}
  INTERFACE $<BUILD_INTERFACE:${VX40_GENERATED_DIR}>)
