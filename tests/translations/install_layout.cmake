# Installs the build into a scratch prefix and checks the layout a Linux
# desktop and the program rely on: the launchers, a copy of the programs per
# language with only its own catalogue beside it (the program looks there),
# the documentation the About page links, the manual pages, the menu entry
# and the icons it names; then that the installed deroruv-cli speaks the
# language of the locale it is started in, and English when that language
# was left out of the installation.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DSAMPLE_ROM=<wsc-sample-rom> -P install_layout.cmake
cmake_minimum_required(VERSION 3.16)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(programs libexec/deroruv)
foreach(file
    bin/deroruv bin/deroruv-cli
    ${programs}/en/deroruv ${programs}/en/deroruv-cli
    ${programs}/chs/deroruv ${programs}/chs/deroruv-cli ${programs}/chs/deroruv_chs.qm
    ${programs}/jpn/deroruv ${programs}/jpn/deroruv-cli ${programs}/jpn/deroruv_jpn.qm
    share/doc/deroruv/README.md share/doc/deroruv/LICENSE
    share/doc/deroruv/THIRD-PARTY-NOTICES.md share/doc/deroruv/docs/screenshot.png
    share/doc/deroruv/copyright share/doc/deroruv/changelog.gz
    share/man/man1/deroruv.1.gz share/man/man1/deroruv-cli.1.gz
    share/applications/deroruv.desktop
    share/icons/hicolor/16x16/apps/deroruv.png
    share/icons/hicolor/32x32/apps/deroruv.png
    share/icons/hicolor/48x48/apps/deroruv.png
    share/icons/hicolor/256x256/apps/deroruv.png
    share/icons/hicolor/scalable/apps/deroruv.svg)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# One catalogue at most beside each program, and none on the PATH.
file(GLOB_RECURSE catalogues RELATIVE ${PREFIX} ${PREFIX}/*.qm)
list(SORT catalogues)
if(NOT catalogues STREQUAL "${programs}/chs/deroruv_chs.qm;${programs}/jpn/deroruv_jpn.qm")
  message(FATAL_ERROR "catalogues installed where they are not wanted: ${catalogues}")
endif()
file(STRINGS ${PREFIX}/share/applications/deroruv.desktop entry)
foreach(line "Exec=sh -c \"cd && exec deroruv\"" "Icon=deroruv")
  if(NOT line IN_LIST entry)
    message(FATAL_ERROR "desktop entry lacks ${line}")
  endif()
endforeach()

# The installed deroruv-cli in each locale: its check of an image prints the
# operations' lines, translated, without a reader.
set(rom ${PREFIX}/sample.ws)
execute_process(COMMAND ${SAMPLE_ROM} ${rom} OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "wsc-sample-rom failed")
endif()
function(expect_language what expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LC_ALL --unset=LC_MESSAGES
                          --unset=LANG ${ARGN} ${PREFIX}/bin/deroruv-cli check ${rom}
                          --no-dat-folder
                  OUTPUT_VARIABLE out RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT out MATCHES "^${expected}")
    message(FATAL_ERROR "deroruv-cli ${what}: exit code ${result}, expected \"${expected}\":\n${out}")
  endif()
endfunction()
expect_language("under LANG=en_US.UTF-8" "Checking file" LANG=en_US.UTF-8)
expect_language("under LANG=zh_CN.UTF-8" "正在检查文件" LANG=zh_CN.UTF-8)
expect_language("under LANG=ja_JP.UTF-8" "ファイルを検査中" LANG=ja_JP.UTF-8)
expect_language("with LC_MESSAGES over LANG" "正在检查文件" LC_MESSAGES=zh_CN.UTF-8 LANG=ja_JP.UTF-8)
expect_language("with LC_ALL over both" "Checking file" LC_ALL=C.UTF-8 LC_MESSAGES=zh_CN.UTF-8)
expect_language("without a locale" "Checking file")

# Without the Chinese component, a Chinese locale gets English.
file(REMOVE_RECURSE ${PREFIX}/${programs}/chs)
expect_language("under LANG=zh_CN.UTF-8 with Chinese left out" "Checking file" LANG=zh_CN.UTF-8)
file(REMOVE_RECURSE ${PREFIX})
