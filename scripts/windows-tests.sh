#!/usr/bin/env bash
# Builds the device link, the virtual reader model and their GoogleTest
# suites for Windows with MinGW, and runs them under Wine. Drive E: of a fresh
# Wine prefix is a FUSE-mounted virtual reader (removable, labelled "WSC"),
# so the end-to-end suite reaches it through the real kernel32 calls.
#
#   scripts/windows-tests.sh [--virtual-reader PATH] [--build-dir DIR] [--deps-only]
#
# --virtual-reader  the native wsc-virtual-reader to mount (default: built
#                   into DIR/native)
# --build-dir       where the Windows build goes (default: build-windows)
# --deps-only       only build nettle and GoogleTest for MinGW (the set-up
#                   runs this once; later runs reuse them)
#
# Needs the MinGW-w64 POSIX-thread compilers, wine64, fuse3 and the
# googletest sources (all Debian packages). Nettle has no MinGW package: it is
# built from Debian's own source package into a cache.
set -euo pipefail
. "$(dirname "$0")/own-mounts.sh"
cd "$(dirname "$0")/.."
root=$PWD

virtual_reader=""
build=""
deps_only=0
while [ $# -gt 0 ]; do
  case "$1" in
    --virtual-reader) virtual_reader=$2; shift 2 ;;
    --build-dir) build=$2; shift 2 ;;
    --deps-only) deps_only=1; shift ;;
    *) echo "usage: $0 [--virtual-reader PATH] [--build-dir DIR] [--deps-only]" >&2; exit 2 ;;
  esac
done

triple=x86_64-w64-mingw32
build=${build:-$root/build-windows}
cache=${DERORUV_MINGW_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/deroruv}
deps=$cache/mingw-deps
# Each step is bounded; the whole run stays well inside CI's time.
step_timeout=900
wine_timeout=300

for tool in cmake ctest fusermount3 wineserver timeout; do
  command -v "$tool" >/dev/null || { echo "windows-tests: $tool is missing (run scripts/setup.sh)" >&2; exit 1; }
done
[ -d /usr/src/googletest ] || { echo "windows-tests: /usr/src/googletest is missing (package googletest)" >&2; exit 1; }

# ---- libraries built for MinGW ---------------------------------------------

build_nettle() {
  local work=$cache/nettle-src
  rm -rf "$work" && mkdir -p "$work/lists/partial" "$work/download"
  # Debian's source package, fetched with apt from the archive the system
  # already uses, without touching the system's own source lists.
  local mirror
  mirror=$(grep -rhoE 'https?://[^ ]+/debian/?( |$)' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null |
           grep -v security | head -n1 | tr -d ' ' || true)
  [ -n "$mirror" ] || { echo "windows-tests: no Debian archive in the system's apt sources" >&2; return 1; }
  local suite
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  echo "deb-src $mirror $suite main" > "$work/sources.list"
  local apt_opts=(-o "Dir::Etc::SourceList=$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
                  -o "Dir::State::Lists=$work/lists" -o APT::Sandbox::User=root)
  timeout "$step_timeout" apt-get "${apt_opts[@]}" -qq update
  (cd "$work/download" && timeout "$step_timeout" apt-get "${apt_opts[@]}" -qq source --download-only nettle)
  tar -xzf "$work"/download/nettle_*.orig.tar.gz -C "$work"
  # Only the symmetric ciphers are needed: no GMP, no public-key half.
  (cd "$work"/nettle-*/ &&
   ./configure --host=$triple --prefix="$deps" --libdir="$deps/lib" --enable-static --disable-shared \
               --disable-public-key --disable-assembler --disable-documentation --disable-openssl &&
   make -j"$(nproc)" libnettle.a nettle.pc &&
   make install-headers install-static install-pkgconfig)
  rm -rf "$work"
}

build_googletest() {
  local work=$cache/googletest-build
  rm -rf "$work"
  cmake -S /usr/src/googletest -B "$work" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" -DBUILD_GMOCK=OFF
  timeout "$step_timeout" cmake --build "$work" -j"$(nproc)"
  cmake --install "$work"
  rm -rf "$work"
}

# Quiet unless a step fails: then its log is shown.
quietly() {
  local log=$cache/$1.log
  shift
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    echo "windows-tests: $* failed" >&2
    exit 1
  fi
}

mkdir -p "$cache"
[ -f "$deps/lib/libnettle.a" ] || { echo "windows-tests: building nettle for MinGW"; quietly nettle build_nettle; }
[ -f "$deps/lib/libgtest.a" ] || { echo "windows-tests: building GoogleTest for MinGW"; quietly googletest build_googletest; }
[ "$deps_only" -eq 0 ] || exit 0

# ---- the Windows build -------------------------------------------------------

mkdir -p "$build"
echo "windows-tests: building for Windows in $build"
quietly configure cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DDERORUV_MINGW_PREFIX="$deps" -DCMAKE_BUILD_TYPE=Release \
        -DDERORUV_WITH_QT=OFF -DDERORUV_WITH_FUSE=OFF -DDERORUV_WERROR="${DERORUV_WERROR:-OFF}"
quietly build timeout "$step_timeout" cmake --build "$build" -j"$(nproc)"

if [ -z "$virtual_reader" ]; then
  quietly native-configure cmake -S "$root" -B "$build/native" -DDERORUV_WITH_QT=OFF -DDERORUV_BUILD_TESTS=OFF
  quietly native-build timeout "$step_timeout" cmake --build "$build/native" -j"$(nproc)" --target wsc-virtual-reader
  virtual_reader=$build/native/tools/virtual-reader/wsc-virtual-reader
fi

# ---- the reader on drive E: ------------------------------------------------

work=$(mktemp -d /tmp/deroruv-windows.XXXXXX)
unset DISPLAY WAYLAND_DISPLAY
. "$root/scripts/wine-reader.sh"
cleanup() {
  wine_cleanup
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

echo "windows-tests: preparing Wine drive E:"
# A flash cartridge of two banks with random content, erased in no time;
# mounted before the prefix starts (Wine reads a drive's label once).
rom=$work/rom.ws
head -c $((2 * 65536)) /dev/urandom > "$rom"
reader_mount "$virtual_reader" "$work/reader" --rom "$rom" --erase-time 0 --label WSC
wine_prepare "$work/wine" "$work/reader"

# ---- the suites ----------------------------------------------------------------

export DERORUV_E2E_ROM="Z:${rom//\//\\}"
# ctest starts Wine itself, so it runs without address randomization too
# (scripts/wine-reader.sh says why). Should Wine still end a test program at
# its start, within a few milliseconds and without a byte of output (the
# program itself never ran: Wine alone takes some 30 ms to start one), that
# test, and only such a one, is run once more, and the log says so; any
# other failure stands.
junit=$work/suites.xml
if ! timeout "$wine_timeout" setarch "$(uname -m)" --addr-no-randomize ctest --test-dir "$build" --output-on-failure --output-junit "$junit"; then
  unstarted=$(python3 - "$junit" <<'EOF'
import sys
import xml.etree.ElementTree as tree
failed = [t for t in tree.parse(sys.argv[1]).getroot().iter("testcase")
          if t.get("status") == "fail"]
silent = [t for t in failed if not (t.findtext("system-out") or "").strip()
          and float(t.get("time") or 0) < 1]
if not failed or len(silent) != len(failed):
    sys.exit(1)  # a test that failed with output (or timed out): no second run
for t in silent:
    print(t.get("name"), t.get("time"))
EOF
  ) || exit 1
  names=()
  while read -r name seconds; do
    echo "windows-tests: $name failed after $seconds s with no output at all (Wine did not start it); running it once more"
    names+=("$name")
  done <<<"$unstarted"
  pattern=$(IFS='|'; echo "${names[*]}")
  timeout "$wine_timeout" setarch "$(uname -m)" --addr-no-randomize ctest --test-dir "$build" --output-on-failure -R "^($pattern)\$"
fi
