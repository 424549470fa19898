# The Windows layout: one folder (the portable zip's, and what the installer
# picks from):
#   deroruv.exe, deroruv-cli.exe     the programs, in English
#   README.txt, LICENSE.txt          what a user opens first
#   languages\                       each language's catalogues, the
#                                    program's and Qt's own: the installer
#                                    puts the chosen one's beside the
#                                    programs; a zip user copies one there
#   doc\                             README.md (the About page's), the
#                                    licence, the notices, Qt's licences
set(readme ${CMAKE_CURRENT_BINARY_DIR}/README.txt)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in ${readme} @ONLY
               NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt @ONLY
               NEWLINE_STYLE CRLF)
install(FILES ${readme} ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt DESTINATION .
        COMPONENT application)

# Qt's own catalogues for the program's languages. A Qt built for
# cross-compiling has none of its own: they are the same files on every
# system (Debian's qttranslations5-l10n).
get_target_property(qmake Qt5::qmake IMPORTED_LOCATION)
execute_process(COMMAND ${qmake} -query QT_INSTALL_TRANSLATIONS
                OUTPUT_VARIABLE qt_translations OUTPUT_STRIP_TRAILING_WHITESPACE)
set(DERORUV_QT_TRANSLATIONS ${qt_translations} CACHE PATH
    "Folder of Qt's own catalogues (qtbase_zh_CN.qm, qtbase_ja.qm) to ship")
install(FILES ${DERORUV_QM_DIR}/deroruv_chs.qm ${DERORUV_QT_TRANSLATIONS}/qtbase_zh_CN.qm
        DESTINATION languages COMPONENT chinese)
install(FILES ${DERORUV_QM_DIR}/deroruv_jpn.qm ${DERORUV_QT_TRANSLATIONS}/qtbase_ja.qm
        DESTINATION languages COMPONENT japanese)

# Qt is linked in statically: its licence texts go with the program.
set(DERORUV_QT_COPYRIGHT /usr/share/doc/libqt5core5a/copyright CACHE FILEPATH
    "Qt's copyright and licence file (Debian's, for the Qt built from Debian's source)")
install(FILES ${DERORUV_QT_COPYRIGHT} DESTINATION ${CMAKE_INSTALL_DOCDIR}/qt
        RENAME COPYRIGHT.txt COMPONENT application)
install(FILES /usr/share/common-licenses/LGPL-3 DESTINATION ${CMAKE_INSTALL_DOCDIR}/qt
        RENAME LICENSE.LGPL3.txt COMPONENT application)
install(FILES /usr/share/common-licenses/GPL-3 DESTINATION ${CMAKE_INSTALL_DOCDIR}/qt
        RENAME LICENSE.GPL3.txt COMPONENT application)
