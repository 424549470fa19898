#!/usr/bin/env bash
# Makes every package, named with the program's version, into packages/:
#   deroruv_<version>_amd64.deb      Linux (Debian 12), from a release build
#                                    in build-package/
#   deroruv-<version>-win64.zip      Windows, portable: the two programs, the
#   deroruv-<version>-win64.exe      catalogues, the documents; and the same
#                                    as an installer (NSIS), from the Windows
#                                    build that scripts/windows.sh makes
#
#   scripts/package.sh [--linux-only | --windows-only] [--test]
#
# --test then installs each package and checks it (tests/packages_test.sh):
# the .deb with dpkg (as root: it installs into /usr and removes itself
# again), the zip and the installer under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

linux=1 windows=1 test=0
while [ $# -gt 0 ]; do
  case "$1" in
    --linux-only) windows=0; shift ;;
    --windows-only) linux=0; shift ;;
    --test) test=1; shift ;;
    *) echo "usage: scripts/package.sh [--linux-only | --windows-only] [--test]" >&2; exit 2 ;;
  esac
done

out=$root/packages
mkdir -p "$out"

# Quiet unless a step fails: then its log is shown.
quietly() {
  local log=$1
  shift
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    echo "package: $* failed" >&2
    exit 1
  fi
}

if [ "$linux" -eq 1 ]; then
  scripts/setup.sh --for windows # installs only: the builds are below
  echo "package: the .deb (build-package/)"
  mkdir -p build-package
  quietly build-package/configure.log cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release \
    -DDERORUV_BUILD_TESTS=OFF -DDERORUV_WITH_FUSE=OFF -DDERORUV_WERROR="${DERORUV_WERROR:-OFF}"
  quietly build-package/build.log cmake --build build-package --parallel "$(nproc)"
  (cd build-package && quietly cpack.log cpack -G DEB -B "$out")
fi

if [ "$windows" -eq 1 ]; then
  # The Windows build (kept up to date; fast when it is).
  scripts/windows.sh --build-only
  echo "package: the Windows zip and installer (build-windows-app/)"
  (cd build-windows-app && quietly cpack.log cpack -B "$out")
fi
rm -rf "$out/_CPack_Packages"
ls -l "$out"

if [ "$test" -eq 1 ]; then
  bash tests/packages_test.sh --packages "$out" \
    $([ "$linux" -eq 1 ] || echo --no-deb) $([ "$windows" -eq 1 ] || echo --no-windows)
fi
