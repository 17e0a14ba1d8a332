# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file of the project says its licence in an SPDX line among
# its first three lines. Run as
#   cmake -DSOURCE_DIR=<root> -P LicenceLines.cmake
# and fails, naming each file without it.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "LicenceLines.cmake: SOURCE_DIR is not set")
endif()

set(patterns)
foreach(folder src tests bench fuzz tools scripts cmake packaging)
  foreach(kind *.cpp *.h *.sh *.cmake CMakeLists.txt)
    list(APPEND patterns "${SOURCE_DIR}/${folder}/${kind}")
  endforeach()
endforeach()
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" ${patterns})
list(APPEND files CMakeLists.txt .ci/run)
list(SORT files)

set(missing 0)
foreach(file IN LISTS files)
  file(STRINGS "${SOURCE_DIR}/${file}" head LIMIT_COUNT 3)
  if(NOT head MATCHES "SPDX-License-Identifier: GPL-3.0-or-later")
    message("${file}: no \"SPDX-License-Identifier: GPL-3.0-or-later\" line at its top")
    math(EXPR missing "${missing} + 1")
  endif()
endforeach()
list(LENGTH files checked)
if(missing GREATER 0)
  message(FATAL_ERROR "${missing} of ${checked} source files without their licence line")
endif()
message("${checked} source files, each with its licence line")
