# The Linux layout under the install prefix (also the .deb's, under /usr):
#   bin/deroruv, bin/deroruv-cli        launchers: each starts the copy of
#                                       its program for the user's locale
#   libexec/deroruv/en/                 the programs, in English
#   libexec/deroruv/chs/, .../jpn/      the programs with the Chinese or the
#                                       Japanese catalogue beside them
#   share/applications, share/icons     the menu entry and its icon
#   share/man/man1                      the manual pages of both programs
#   share/doc/deroruv                   README, licence, notices, copyright,
#                                       changelog
# The programs are small (about 0.6 MB each, stripped): a copy per language
# keeps the rule that the catalogue beside the executable decides.
file(RELATIVE_PATH to_programs ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/deroruv)
foreach(program deroruv deroruv-cli)
  set(DERORUV_LAUNCHED ${program})
  set(DERORUV_LAUNCHER_TO_PROGRAMS ${to_programs})
  configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/launcher.sh.in
                 ${CMAKE_CURRENT_BINARY_DIR}/launchers/${program} @ONLY)
  install(PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/launchers/${program}
          DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT application)
endforeach()
foreach(language chs:chinese jpn:japanese)
  string(REPLACE ":" ";" language ${language})
  list(GET language 0 code)
  list(GET language 1 component)
  install(TARGETS deroruv deroruv-cli
          RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/deroruv/${code} COMPONENT ${component})
  install(FILES ${DERORUV_QM_DIR}/deroruv_${code}.qm
          DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/deroruv/${code} COMPONENT ${component})
endforeach()

# Where a Linux desktop's menus and icon themes look (freedesktop.org).
install(FILES ${PROJECT_SOURCE_DIR}/src/images/deroruv.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT application)
foreach(size 16 32 48 256)
  install(FILES ${PROJECT_SOURCE_DIR}/src/images/deroruv-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME deroruv.png COMPONENT application)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/src/images/deroruv.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT application)

# Manual pages, compressed as Debian wants them (gzip -n: no name, no time).
# deroruv(1) is written by hand; deroruv-cli(1) is made from its --help.
find_program(GZIP gzip REQUIRED)
find_program(HELP2MAN help2man)
set(man ${CMAKE_CURRENT_BINARY_DIR}/man)
add_custom_command(OUTPUT ${man}/deroruv.1.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${man}
  COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/packaging/linux/deroruv.1 > ${man}/deroruv.1.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/linux/deroruv.1 VERBATIM)
set(man_pages ${man}/deroruv.1.gz)
if(HELP2MAN)
  add_custom_command(OUTPUT ${man}/deroruv-cli.1.gz
    COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${HELP2MAN} -DGZIP=${GZIP}
            -DPROGRAM=$<TARGET_FILE:deroruv-cli> -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DINCLUDE=${PROJECT_SOURCE_DIR}/packaging/linux/deroruv-cli.h2m
            -DOUT=${man}/deroruv-cli.1.gz -P ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
    DEPENDS deroruv-cli ${PROJECT_SOURCE_DIR}/packaging/linux/deroruv-cli.h2m VERBATIM)
  list(APPEND man_pages ${man}/deroruv-cli.1.gz)
else()
  message(STATUS "help2man not found: no manual page for deroruv-cli (scripts/setup.sh installs it)")
endif()
add_custom_target(man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT application)

# Debian's package documents: the copyright summary and the changelog.
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/packaging/debian/changelog
          > ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
              ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT application)
