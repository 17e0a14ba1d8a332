# SPDX-License-Identifier: GPL-3.0-or-later
# The one direction through src/: every folder includes only itself and the
# folders on its list. Run as
#   cmake -DSOURCE_DIR=<src> -P IncludeGraph.cmake
# and fails, naming each file and include, on any other include of ours.
#
# platform/widgets is platform's widget side and counts as platform; only
# its own files and the folders above platform may include it, since the
# pure platform library links no widgets. src/main.cpp counts as app.

cmake_minimum_required(VERSION 3.25)

set(ours text platform state config datafile journal table widgets editor app)

set(allowed_app text platform state config datafile journal table widgets editor)
set(allowed_editor widgets datafile config text state)
set(allowed_table journal datafile platform text state)
set(allowed_journal datafile platform text state)
set(allowed_widgets platform)
set(allowed_config platform text state)
set(allowed_datafile platform text state)
set(allowed_state text)
set(allowed_platform text)
set(allowed_text)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "IncludeGraph.cmake: SOURCE_DIR is not set")
endif()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(SORT files)
set(wrong 0)
foreach(file ${files})
  string(REPLACE "/" ";" folders "${file}")
  list(LENGTH folders depth)
  if(depth EQUAL 1)
    set(folder app)
  else()
    list(GET folders 0 folder)
  endif()
  if(NOT folder IN_LIST ours)
    message(SEND_ERROR "src/${file}: folder ${folder}/ has no list in IncludeGraph.cmake")
    math(EXPR wrong "${wrong} + 1")
    continue()
  endif()
  set(widget_side FALSE)
  if(file MATCHES "^platform/widgets/")
    set(widget_side TRUE)
  endif()

  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header "${line}")
    set(reason "")
    if(header MATCHES "^\\.\\./")
      set(reason "a path out of its folder")
    else()
      string(REGEX MATCH "^[^/]+" first "${header}")
      if(header MATCHES "/" AND first IN_LIST ours)
        if(NOT first STREQUAL folder AND NOT first IN_LIST allowed_${folder})
          list(JOIN allowed_${folder} " " may)
          set(reason "${folder}/ may include only itself and: ${may}")
        elseif(header MATCHES "^platform/widgets/" AND folder STREQUAL "platform"
               AND NOT widget_side)
          set(reason "the pure platform links no widgets")
        endif()
      endif()
    endif()
    if(reason)
      message(SEND_ERROR "src/${file}: #include \"${header}\" (${reason})")
      math(EXPR wrong "${wrong} + 1")
    endif()
  endforeach()
endforeach()

if(wrong GREATER 0)
  message(FATAL_ERROR "${wrong} include(s) against the one direction")
endif()
list(LENGTH files count)
message(STATUS "${count} files of src/ follow the one direction")
