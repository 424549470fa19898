#!/usr/bin/env bash
# Builds deroruv.exe and deroruv-cli.exe for 64-bit Windows (MinGW-w64, a
# static Qt 5.15, warnings as errors), runs the Windows tests under Wine and
# makes every package.
#
#   scripts/windows.sh [--build-only | --no-packages]
#
# --build-only   only the two programs (build-windows-app/src/, or
#                $DERORUV_WINDOWS_BUILD_DIR/src/)
# --no-packages  the programs and the tests, no packages
#
# The tests: the device link's suites (scripts/windows-tests.sh), then the
# real programs on a FUSE-mounted virtual reader that Wine sees as drive E:
# (tests/windows/programs_test.sh: deroruv-cli.exe's commands, the window
# driven on Xvfb; screenshots and logs in build-windows-app/wine-tests/).
# The packages: scripts/package.sh --test (installed and checked), then
# scripts/package.sh --again, whose SHA256SUMS must be the first's.
#
# Qt: when ../shared/windows/qt5-mingw.tar.xz lies beside the repository
# (a static Qt built from Debian's qtbase source by the same configure line
# as scripts/build-windows-qt.sh), it is checked against its SHA-256 and
# unpacked into the cache; otherwise scripts/build-windows-qt.sh builds one
# there (about an hour of CPU on 2 cores; once per machine).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

mode=all
case "${1:-}" in
  --build-only) mode=build ;;
  --no-packages) mode=test ;;
  "") ;;
  *) echo "usage: scripts/windows.sh [--build-only | --no-packages]" >&2; exit 2 ;;
esac

scripts/setup.sh --for windows

cache=${DERORUV_MINGW_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/deroruv}
mkdir -p "$cache"
app=${DERORUV_WINDOWS_BUILD_DIR:-$root/build-windows-app}

# ---- Qt for MinGW -----------------------------------------------------------

qt_archive=$root/../shared/windows/qt5-mingw.tar.xz
qt_sha256=22c444a96101a6bc8f977a4cbfb58197682b4944756dd228554f6748d762d3ed
if [ -f "$qt_archive" ]; then
  qt=$cache/qt5-mingw-${qt_sha256:0:12}
  if [ ! -f "$qt/lib/cmake/Qt5/Qt5Config.cmake" ]; then
    echo "windows: unpacking $qt_archive"
    echo "$qt_sha256  $qt_archive" | sha256sum --check --quiet ||
      { echo "windows: $qt_archive is not the archive this script knows (SHA-256 differs)" >&2; exit 1; }
    rm -rf "$qt.part" && mkdir -p "$qt.part"
    tar -xJf "$qt_archive" -C "$qt.part"
    rm -rf "$qt" && mv "$qt.part/qt5-mingw" "$qt" && rm -rf "$qt.part"
  fi
else
  qt=$cache/qt5-mingw-built
  if [ ! -f "$qt/lib/cmake/Qt5/Qt5Config.cmake" ]; then
    echo "windows: no ../shared/windows/qt5-mingw.tar.xz: building Qt from Debian's source (about an hour)"
    scripts/build-windows-qt.sh --prefix "$qt"
  fi
fi

# ---- nettle for MinGW, the two programs -----------------------------------------

scripts/windows-tests.sh --deps-only
deps=$cache/mingw-deps

# Debian's lrelease makes the catalogues (the same files on every system).
linguist=$(dirname "$(dpkg -L qttools5-dev | grep '/Qt5LinguistToolsConfig.cmake$' | head -n1)")
quietly() {
  local log=$1
  shift
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    echo "windows: $* failed" >&2
    exit 1
  fi
}
mkdir -p "$app"
echo "windows: building deroruv.exe and deroruv-cli.exe in $app"
quietly "$app/configure.log" cmake -S "$root" -B "$app" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" "-DDERORUV_MINGW_PREFIX=$deps;$qt" \
  -DCMAKE_BUILD_TYPE=Release -DDERORUV_WITH_FUSE=OFF -DDERORUV_BUILD_TESTS=OFF \
  -DDERORUV_WERROR="${DERORUV_WERROR:-ON}" -DQt5LinguistTools_DIR="$linguist" \
  -DDERORUV_QT_TRANSLATIONS=/usr/share/qt5/translations
quietly "$app/build.log" cmake --build "$app" --parallel "$(nproc)"
ls -l "$app"/src/*.exe
[ "$mode" != build ] || exit 0

# ---- tests under Wine ---------------------------------------------------------

native=$root/build-windows/native
quietly "$app/native-configure.log" cmake -S "$root" -B "$native" -DDERORUV_WITH_QT=OFF -DDERORUV_BUILD_TESTS=OFF
quietly "$app/native-build.log" cmake --build "$native" --parallel "$(nproc)" \
  --target wsc-virtual-reader wsc-sample-rom
tools=$native/tools/virtual-reader

scripts/windows-tests.sh --virtual-reader "$tools/wsc-virtual-reader" --build-dir "$root/build-windows"
tests/windows/programs_test.sh --programs "$app/src" --tools "$tools" --out "$app/wine-tests"
[ "$mode" != test ] || exit 0

# ---- packages -------------------------------------------------------------------

scripts/package.sh --test
# Reproducible: everything built once more, in other folders, gives the
# same bytes.
scripts/package.sh --again
if ! cmp -s packages/SHA256SUMS packages-again/SHA256SUMS; then
  diff packages/SHA256SUMS packages-again/SHA256SUMS >&2 || true
  echo "windows: a second build of this commit gave other packages (above)" >&2
  exit 1
fi
echo "windows: a second build gave the same packages (SHA256SUMS)"
