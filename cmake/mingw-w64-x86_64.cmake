# Cross-compiles for 64-bit Windows with MinGW-w64 and runs what it builds
# under Wine, so CTest runs the Windows test executables here.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         "-DDERORUV_MINGW_PREFIX=<prefix>[;<prefix>...]"
# with the prefixes of the libraries built for MinGW (nettle, GoogleTest,
# the static Qt: scripts/windows.sh and scripts/windows-tests.sh make them).
#
# The compiler is found under the first name that exists: Debian's and
# Ubuntu's POSIX-thread variant (x86_64-w64-mingw32-g++-posix: the default
# win32-thread one has no std::thread or std::mutex), then the plain name
# that Fedora, Arch and MSYS2 ship with POSIX threads, then the UCRT
# toolchains. -DDERORUV_MINGW_COMPILER=<path to g++> picks one by hand.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DERORUV_MINGW_COMPILER DERORUV_MINGW_PREFIX)
find_program(DERORUV_MINGW_COMPILER NAMES
  x86_64-w64-mingw32-g++-posix
  x86_64-w64-mingw32-g++
  x86_64-w64-mingw32ucrt-g++-posix
  x86_64-w64-mingw32ucrt-g++
  REQUIRED)
# <triple>-g++[-posix]: the C compiler and the resource compiler share its
# triple and suffix.
get_filename_component(mingw_dir "${DERORUV_MINGW_COMPILER}" DIRECTORY)
get_filename_component(mingw_name "${DERORUV_MINGW_COMPILER}" NAME)
string(REGEX MATCH "^(.*)-g\\+\\+(.*)$" _ "${mingw_name}")
set(MINGW_TRIPLE ${CMAKE_MATCH_1})
set(CMAKE_CXX_COMPILER ${DERORUV_MINGW_COMPILER})
set(CMAKE_C_COMPILER ${mingw_dir}/${MINGW_TRIPLE}-gcc${CMAKE_MATCH_2})
set(CMAKE_RC_COMPILER ${mingw_dir}/${MINGW_TRIPLE}-windres)

# Libraries built for MinGW live beside the compiler's own, or in prefixes of
# their own; nothing of the build machine's is picked up.
set(DERORUV_MINGW_PREFIX "" CACHE STRING "Prefixes (a list) of libraries built for MinGW")
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE} ${DERORUV_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(pkg_config_dirs ${DERORUV_MINGW_PREFIX} /usr/${MINGW_TRIPLE})
list(TRANSFORM pkg_config_dirs APPEND /lib/pkgconfig)
string(REPLACE ";" ":" pkg_config_dirs "${pkg_config_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${pkg_config_dirs}")
set(ENV{PKG_CONFIG_PATH} "")

# Static runtime: the executables need no MinGW DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# zlib too: only its static library, never the DLL's import library.
set(ZLIB_USE_STATIC_LIBS ON)

find_program(WINE64 NAMES wine64 wine PATHS /usr/lib/wine)
if(WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE64})
endif()
