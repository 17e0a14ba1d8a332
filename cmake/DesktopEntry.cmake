# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the desktop entry KARUVEL_DESKTOP_FILE from KARUVEL_DESKTOP_TEMPLATE
# for the program at the absolute path KARUVEL_PROGRAM. Runs at install time;
# also usable as: cmake -DKARUVEL_DESKTOP_TEMPLATE=... -DKARUVEL_PROGRAM=...
#                       -DKARUVEL_DESKTOP_FILE=... -P DesktopEntry.cmake

# A string value of a desktop entry: a backslash is written as two.
function(karuvel_desktop_string out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# One argument of Exec: quoted in double quotes when it holds a reserved
# character, with " ` $ \ escaped inside the quotes; a percent sign doubled.
# The result is then written as a string value, so its backslashes double.
function(karuvel_exec_argument out value)
  string(REPLACE "%" "%%" value "${value}")
  if(value MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "`" "\\`" value "${value}")
    string(REPLACE "$" "\\$" value "${value}")
    set(value "\"${value}\"")
  endif()
  karuvel_desktop_string(value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

foreach(var KARUVEL_DESKTOP_TEMPLATE KARUVEL_PROGRAM KARUVEL_DESKTOP_FILE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "DesktopEntry.cmake needs ${var}")
  endif()
endforeach()
if(KARUVEL_PROGRAM MATCHES "[\r\n]")
  message(FATAL_ERROR "A desktop entry cannot name a program whose path holds a line break: ${KARUVEL_PROGRAM}")
endif()

karuvel_exec_argument(KARUVEL_EXEC "${KARUVEL_PROGRAM}")
karuvel_desktop_string(KARUVEL_TRYEXEC "${KARUVEL_PROGRAM}")
configure_file("${KARUVEL_DESKTOP_TEMPLATE}" "${KARUVEL_DESKTOP_FILE}" @ONLY NEWLINE_STYLE UNIX)
message(STATUS "Installing: ${KARUVEL_DESKTOP_FILE}")
