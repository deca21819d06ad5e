# The USB ids under which the Linux backend looks for cards: one list, from
# which both the library's built-in table and the udev rule are made.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_policy(VERSION 3.25)
endif()

# Checks a list of "vvvv:pppp" ids (hexadecimal; separated by ';' or ',')
# and gives back the C initializers ("{0x04b4, 0x8613}, ...") and the udev
# match lines, one per id, each ending with the given assignments.
function(vx40_usb_id_outputs ids assignments out_initializers out_rules)
  string(REPLACE "," ";" ids "${ids}")
  set(initializers "")
  set(rules "")
  set(seen "")
  foreach(id IN LISTS ids)
    string(STRIP "${id}" id)
    string(TOLOWER "${id}" id)
    if(NOT id MATCHES "^([0-9a-f][0-9a-f][0-9a-f][0-9a-f]):([0-9a-f][0-9a-f][0-9a-f][0-9a-f])$")
      message(FATAL_ERROR "VX40_USB_IDS: \"${id}\" is not a USB id of the form vvvv:pppp (hexadecimal)")
    endif()
    set(vendor ${CMAKE_MATCH_1})
    set(product ${CMAKE_MATCH_2})
    if(vendor STREQUAL "0000")
      message(FATAL_ERROR "VX40_USB_IDS: \"${id}\" has no vendor (0000)")
    endif()
    if(id IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${id})
    string(APPEND initializers "{0x${vendor}, 0x${product}}, ")
    string(APPEND rules "SUBSYSTEM==\"usb\", ENV{DEVTYPE}==\"usb_device\", "
      "ATTR{idVendor}==\"${vendor}\", ATTR{idProduct}==\"${product}\", ${assignments}\n")
  endforeach()
  if(NOT seen)
    message(FATAL_ERROR "VX40_USB_IDS is empty: the library would find no card")
  endif()
  set(${out_initializers} "${initializers}" PARENT_SCOPE)
  set(${out_rules} "${rules}" PARENT_SCOPE)
endfunction()

# The assignments of the udev rule: the seated user (uaccess) and a group may
# open the card; nobody else.
function(vx40_udev_assignments group out_assignments)
  if(NOT group MATCHES "^[a-z_][a-z0-9_-]*$")
    message(FATAL_ERROR "VX40_UDEV_GROUP: \"${group}\" is not a group name")
  endif()
  set(${out_assignments} "MODE=\"0660\", GROUP=\"${group}\", TAG+=\"uaccess\"" PARENT_SCOPE)
endfunction()

# Run as a script (cmake -DIDS=... -DGROUP=... -P UsbIds.cmake): prints what
# the list gives, for the tests of this file.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  vx40_udev_assignments("${GROUP}" assignments)
  vx40_usb_id_outputs("${IDS}" "${assignments}" initializers rules)
  message("${initializers}")
  message("${rules}")
endif()
