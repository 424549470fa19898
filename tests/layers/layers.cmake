# The layers, as the tree must keep them, read off the include lines:
#   every include of a project header names its folder from the one include
#   root src/ ("device/channel.h"; only the shell's own files at the root go
#   bare), and each folder includes only the folders below it:
#     device, checks      themselves alone (plain C++, no Qt)
#     operations          maintenance, device, checks
#     maintenance         operations, device, checks (one level with operations:
#                         the update's worker is one the runner starts)
#     ui, cli             operations, maintenance, checks: never device (a
#                         reader is reached through the operations), and cli
#                         never ui
#     the shell (src/)    ui, operations, maintenance, checks
#   the front ends start runs through the operation runner alone: no file of
#   ui, cli or the shell includes a worker's header; the device layer never
#   prints (it hands its lines to a log sink), and the virtual reader shares
#   nothing with src/device or the tests' fakes.
#   cmake -DSOURCE_DIR=<tree> -P layers.cmake
cmake_minimum_required(VERSION 3.16)
set(problems "")

set(folders device checks operations maintenance ui cli)
set(allowed_device device)
set(allowed_checks checks)
# The firmware update's worker (maintenance) is built on the workers' base
# and started by the runner (operations): the two are one level.
set(allowed_operations operations maintenance device checks)
set(allowed_maintenance maintenance operations device checks)
set(allowed_ui ui operations maintenance checks)
set(allowed_cli cli operations maintenance checks)
set(allowed_shell ui operations maintenance checks)
# What only the runner starts.
set(worker_headers operations/ReaderThread.h operations/TransferWorker.h operations/InfoThread.h
    operations/ReadROMThread.h operations/ReadRamThread.h operations/WriteRamThread.h
    operations/WriteFlashThread.h maintenance/UpFWThread.h)

# The project's includes ("...") of `file`.
function(includes_of file out)
  file(STRINGS ${file} lines REGEX "^#include +\"")
  set(found "")
  foreach(line ${lines})
    string(REGEX REPLACE "^#include +\"([^\"]*)\".*" "\\1" included "${line}")
    list(APPEND found "${included}")
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Checks the includes of every file of `dir` (a folder of src, or src itself
# for the shell, whose layer is `layer`).
function(check_folder dir layer)
  file(GLOB files ${SOURCE_DIR}/${dir}/*.h ${SOURCE_DIR}/${dir}/*.cpp)
  foreach(f ${files})
    file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
    includes_of(${f} included_list)
    foreach(included ${included_list})
      # What the build makes: moc's output, headers it writes (generated/).
      if(included MATCHES "\\.moc$" OR included MATCHES "^generated/")
        continue()
      endif()
      if(NOT included MATCHES "/")
        # Bare: only the shell's own files at the root of src/.
        if(NOT EXISTS ${SOURCE_DIR}/src/${included})
          list(APPEND problems "${rel} includes \"${included}\" without its folder")
        elseif(NOT layer STREQUAL "shell")
          list(APPEND problems "${rel} includes the shell's \"${included}\"")
        endif()
        continue()
      endif()
      string(REGEX REPLACE "/.*" "" target "${included}")
      if(layer MATCHES "^(ui|cli|shell)$" AND included IN_LIST worker_headers)
        list(APPEND problems "${rel} includes ${included} (a worker: the runner starts it)")
      endif()
      if(NOT EXISTS ${SOURCE_DIR}/src/${included})
        list(APPEND problems "${rel} includes \"${included}\", which src/ does not hold")
      elseif(NOT target STREQUAL layer AND NOT target IN_LIST allowed_${layer})
        list(APPEND problems "${rel} includes ${included} (${layer} may not reach ${target})")
      endif()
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

foreach(folder ${folders})
  check_folder(src/${folder} ${folder})
endforeach()
check_folder(src shell)

forbid_lines("the virtual reader shares nothing with the fakes" "^#include +\"support/"
             tools/virtual-reader)
forbid_lines("the virtual reader shares no code with the device link" "^#include +\"device/"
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
