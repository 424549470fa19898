# The packages, made with CPack from what `cmake --install` places (every
# component: the programs, both catalogues, the documents):
#   Linux:   deroruv_<version>_amd64.deb (its dependencies found from the
#            libraries the programs link)
#   Windows: deroruv-<version>-win64.zip (portable) and
#            deroruv-<version>-win64.exe (an NSIS installer with a Start-menu
#            entry and an uninstaller)
# scripts/package.sh makes them all; `cpack --config CPackConfig.cmake` in a
# build folder makes that system's own.
set(CPACK_PACKAGE_NAME deroruv)
set(CPACK_PACKAGE_VENDOR "deroruv developers")
set(CPACK_PACKAGE_CONTACT "deroruv developers <deroruv@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "WonderSwan cartridge reader/writer tool: dump, saves, flash, firmware update")
set(CPACK_PACKAGE_DESCRIPTION
    "deroruv drives the USB cartridge reader/writer for WonderSwan and WonderSwan Color "
    "cartridges: cartridge information, ROM dumps with checks, save memory backup and "
    "restore, programming of rewritable cartridges and the reader's firmware update. "
    "deroruv-cli does the same from a shell.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY deroruv)
# "Halvo Driver" is the program's name in menus (as in its desktop entry).
set(CPACK_PACKAGE_EXECUTABLES deroruv "Halvo Driver")

if(WIN32)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_GENERATOR ZIP NSIS64)
  # Also the Start-menu folder's name.
  set(CPACK_NSIS_PACKAGE_NAME "Halvo Driver")
  set(CPACK_NSIS_DISPLAY_NAME "Halvo Driver (deroruv)")
  set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
  set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/src/images/deroruv.ico)
  set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/src/images/deroruv.ico)
  set(CPACK_NSIS_INSTALLED_ICON_NAME deroruv.exe)
  # A fresh install over an older one removes the older one first.
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
  # A 64-bit installer for the 64-bit programs: NSIS' default stub is 32-bit
  # (which a 64-bit-only Wine cannot run). CPack's template has no place of
  # its own for the Target line, so it follows the compressor's, which comes
  # before anything that depends on the target.
  set(CPACK_NSIS_COMPRESSOR "lzma\n  Target amd64-unicode")
  # The data folder (%APPDATA%\deroruv: DATs, save backups) is the user's
  # and stays when the program is uninstalled.
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
  # Qt's own dialogs in Chinese and Japanese, and a font with their
  # glyphs: the package starts in Chinese.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qttranslations5-l10n, fonts-wqy-microhei | fonts-noto-cjk")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()

include(CPack)
