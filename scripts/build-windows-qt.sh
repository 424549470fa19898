#!/usr/bin/env bash
# Cross-builds the static Qt 5.15 that the Windows programs link (qtbase
# only: Core, Gui, Widgets and the windows platform plugin) for 64-bit
# Windows with Debian's MinGW-w64 POSIX-thread compilers, from Debian's own
# qtbase source package (the same version as the system's Qt 5, Debian's
# patches applied). scripts/windows.sh runs it when no prebuilt archive lies
# in ../shared/windows/; it takes about an hour of CPU on 2 cores.
#
#   scripts/build-windows-qt.sh --prefix DIR [--work DIR]
#
# --prefix  where Qt is installed (host tools moc, rcc, uic and qmake are
#           Linux programs, the libraries Windows archives)
# --work    scratch folder for the source and the build (default: a
#           temporary one, removed at the end)
set -euo pipefail

prefix="" work=""
while [ $# -gt 0 ]; do
  case "$1" in
    --prefix) prefix=$(realpath -m "$2"); shift 2 ;;
    --work) work=$(realpath -m "$2"); shift 2 ;;
    *) echo "usage: $0 --prefix DIR [--work DIR]" >&2; exit 2 ;;
  esac
done
[ -n "$prefix" ] || { echo "usage: $0 --prefix DIR [--work DIR]" >&2; exit 2; }
if [ -z "$work" ]; then
  work=$(mktemp -d /tmp/deroruv-qt.XXXXXX)
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"

# Qt's win32-g++ mkspec calls ${CROSS_COMPILE}g++: a folder of links puts the
# POSIX-thread compilers under the plain names (the project links with them;
# the two thread models must not be mixed) without touching the system's
# alternatives.
triple=x86_64-w64-mingw32
mkdir -p "$work/bin"
for t in gcc g++; do
  ln -sfn "$(command -v $triple-$t-posix)" "$work/bin/$triple-$t"
done
export PATH=$work/bin:$PATH

# Debian's source package, fetched with apt from the archive the system
# already uses, without touching the system's own source lists.
mirror=$(grep -rhoE 'https?://[^ ]+/debian/?( |$)' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null |
         grep -v security | head -n1 | tr -d ' ' || true)
if [ -z "$mirror" ]; then
  echo "build-windows-qt: no Debian archive in the system's apt sources to fetch qtbase's source from" >&2
  exit 1
fi
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
mkdir -p "$work/lists/partial" "$work/src"
echo "deb-src $mirror $suite main" > "$work/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
          -o "Dir::State::Lists=$work/lists" -o APT::Sandbox::User=root)
apt-get "${apt_opts[@]}" -qq update
# Unpacked with Debian's patches applied (dpkg-source, from dpkg-dev).
(cd "$work/src" && apt-get "${apt_opts[@]}" -qq source qtbase-opensource-src)
src=$(ls -d "$work"/src/qtbase-opensource-src-*/ | head -n1)

# Static: one .exe per program, no Qt DLLs, no platforms\ folder, no qt.conf.
# -no-feature-tabletevent: Debian's source drops src/3rdparty/wintab, which
# the windows plugin's tablet support needs; -no-feature-sql: Debian drops
# the bundled SQLite too (and the program needs no SQL). Modules the program
# does not use are left out to save build time.
rm -rf "$work/build" && mkdir -p "$work/build" && cd "$work/build"
"$src/configure" -prefix "$prefix" \
  -opensource -confirm-license -release -static \
  -platform linux-g++ -xplatform win32-g++ -device-option CROSS_COMPILE=$triple- \
  -nomake examples -nomake tests \
  -no-opengl -no-dbus -no-icu -no-openssl -no-fontconfig -no-vulkan \
  -qt-zlib -qt-libpng -qt-pcre -qt-harfbuzz -qt-freetype -no-libjpeg -no-gif \
  -no-feature-network -no-feature-sql -no-feature-xml -no-feature-testlib \
  -no-feature-concurrent -no-feature-printer -no-feature-tabletevent \
  > "$work/configure.log" 2>&1 || { tail -n 40 "$work/configure.log" >&2; exit 1; }
nice -n 19 make -j"$(nproc)" > "$work/make.log" 2>&1 || { tail -n 40 "$work/make.log" >&2; exit 1; }
make install > "$work/install.log" 2>&1 || { tail -n 40 "$work/install.log" >&2; exit 1; }
echo "build-windows-qt: Qt installed in $prefix"
