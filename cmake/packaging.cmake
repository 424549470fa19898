# The packages (scripts/package.sh makes them all, into packages/ with a
# SHA256SUMS file; the same commit gives the same bytes):
#   Linux:   deroruv_<version>_amd64.deb, made here by CPack from what
#            `cmake --install` places (see cmake/linux_install.cmake), its
#            dependencies found from the libraries the programs link
#   Windows: deroruv-<version>-win64.zip (portable) and
#            deroruv-<version>-win64.exe (an NSIS installer), made by
#            scripts/package.sh from the staged install
#            (cmake/windows_install.cmake) with the installer script and the
#            winget and Scoop manifests this file fills in
set(DERORUV_RELEASE_URL "https://deroruv.invalid/releases/${PROJECT_VERSION}" CACHE STRING
    "Where a release's packages are published (the winget and Scoop manifests point there)")
set(DERORUV_SUMMARY "WonderSwan cartridge reader/writer tool: dump, saves, flash, firmware update")

if(WIN32)
  string(REGEX MATCHALL "[0-9]+" parts "${PROJECT_VERSION}.0.0.0")
  list(SUBLIST parts 0 4 parts)
  list(JOIN parts "." DERORUV_VERSION_QUAD)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/installer.nsi.in
                 ${PROJECT_BINARY_DIR}/packaging/installer.nsi @ONLY)
  # The manifests; scripts/package.sh puts in the packages' SHA-256
  # ({{INSTALLER_SHA256}}, {{ZIP_SHA256}}).
  foreach(manifest winget/deroruv.HalvoDriver.yaml winget/deroruv.HalvoDriver.installer.yaml
                   winget/deroruv.HalvoDriver.locale.en-US.yaml scoop/deroruv.json)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/${manifest}.in
                   ${PROJECT_BINARY_DIR}/packaging/${manifest} @ONLY)
  endforeach()
  return()
endif()

set(CPACK_PACKAGE_NAME deroruv)
set(CPACK_PACKAGE_VENDOR "${DERORUV_PUBLISHER}")
set(CPACK_PACKAGE_CONTACT "deroruv developers <deroruv@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${DERORUV_SUMMARY}")
set(CPACK_PACKAGE_DESCRIPTION
    "deroruv drives the USB cartridge reader/writer for WonderSwan and\n"
    "WonderSwan Color cartridges: cartridge information, ROM dumps with checks,\n"
    "save memory backup and restore, programming of rewritable cartridges and\n"
    "the reader's firmware update. deroruv-cli does the same from a shell.\n"
    "Both speak English, Chinese or Japanese, after the user's locale.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(DERORUV_WEB_SITE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${DERORUV_WEB_SITE}")
endif()
# Chinese and Japanese text needs a font with their characters.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-wqy-microhei | fonts-noto-cjk | fonts-wqy-zenhei | fonts-arphic-ukai")
# Qt's own dialogs in Chinese and Japanese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qttranslations5-l10n)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
