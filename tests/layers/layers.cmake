# The layers, as the tree must keep them:
#   the window (src, src/ui) and src/cli reach readers only through
#   src/operations (no src/device header is included there), src/cli never includes src/ui,
#   the device layer never prints (it hands its lines to a log sink), the
#   plain C++ libraries take no Qt, and the virtual reader shares nothing
#   with the tests' fakes.
#   cmake -DSOURCE_DIR=<tree> -P layers.cmake
cmake_minimum_required(VERSION 3.16)
set(problems "")

# The bare file names of the headers in `folder`.
function(headers_of folder out)
  file(GLOB found RELATIVE ${SOURCE_DIR}/${folder} ${SOURCE_DIR}/${folder}/*.h)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Fails for each file in `folders` that includes one of `headers` (by name,
# with or without a leading path).
function(forbid_includes what headers)
  foreach(folder ${ARGN})
    file(GLOB files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(f ${files})
      file(STRINGS ${f} lines REGEX "^#include +[\"<]")
      foreach(line ${lines})
        string(REGEX REPLACE "^#include +[\"<]([^\">]*)[\">].*" "\\1" included "${line}")
        get_filename_component(name "${included}" NAME)
        if(name IN_LIST headers)
          file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
          list(APPEND problems "${rel} includes ${included} (${what})")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(problems ${problems} PARENT_SCOPE)
endfunction()

# Fails for each file in `folder` with a line matching `regex`.
function(forbid_lines what regex folder)
  file(GLOB files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${f} hits REGEX "${regex}")
    if(hits)
      file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
      list(APPEND problems "${rel}: ${what}")
    endif()
  endforeach()
  set(problems ${problems} PARENT_SCOPE)
endfunction()

headers_of(src/device device_headers)
headers_of(src/ui ui_headers)
headers_of(tests/support support_headers)

forbid_includes("a reader is reached through the operations" "${device_headers}" src src/ui src/cli)
forbid_includes("the command line does not use the window" "${ui_headers}" src/cli)
forbid_includes("the virtual reader shares nothing with the fakes" "${support_headers}"
                tools/virtual-reader)
forbid_lines("the device layer hands its lines to a log sink"
             "([^sn]printf|puts\\(|std::cout|std::cerr|fwrite\\()" src/device)
forbid_lines("plain C++: no Qt" "#include +<Q" src/device)
forbid_lines("plain C++: no Qt" "#include +<Q" src/checks)

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Layer rules broken:\n  ${text}")
endif()
message(STATUS "The layers keep to their rules.")
