# Installs the build into a scratch prefix and checks the layout a Linux
# desktop and the program rely on: the catalogues beside the executable (the
# program looks for them there), the documentation the About page links, the
# menu entry and the icon it names.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P install_layout.cmake
cmake_minimum_required(VERSION 3.16)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(file
    bin/deroruv bin/deroruv-cli bin/deroruv_chs.qm bin/deroruv_jpn.qm
    share/doc/deroruv/README.md share/doc/deroruv/LICENSE
    share/doc/deroruv/THIRD-PARTY-NOTICES.md share/doc/deroruv/docs/screenshot.png
    share/applications/deroruv.desktop
    share/icons/hicolor/16x16/apps/deroruv.png
    share/icons/hicolor/32x32/apps/deroruv.png)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(STRINGS ${PREFIX}/share/applications/deroruv.desktop entry)
foreach(line "Exec=deroruv" "Icon=deroruv")
  if(NOT line IN_LIST entry)
    message(FATAL_ERROR "desktop entry lacks ${line}")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
