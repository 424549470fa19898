#!/usr/bin/env bash
# Installs the Debian packages a purpose needs (only those missing) and
# builds the project. Safe to run again: it only does what is left to do.
#
#   scripts/setup.sh --for run    what running the program needs: the program,
#                                 its catalogues and Qt's, and the virtual
#                                 reader (scripts/run.sh)
#   scripts/setup.sh --for run-cjk  the same, with a font for Chinese and
#                                 Japanese text (scripts/run.sh --language)
#   scripts/setup.sh --for test   all of that, plus the test suites, the
#                                 formatting check and the Windows test
#                                 toolchain, MinGW-w64 and Wine
#                                 (scripts/test.sh; the default)
#   scripts/setup.sh --for format   clang-format alone, for the formatting
#                                 check (installs only)
#   scripts/setup.sh --for windows  what the Windows build, its tests under
#                                 Wine and the packages need (installs only;
#                                 scripts/windows.sh builds)
#   scripts/setup.sh --fuzz       the test set plus clang and its fuzzer
#                                 runtime; builds the libFuzzer targets into
#                                 build-fuzz/ instead (scripts/fuzz.sh)
#   scripts/setup.sh --sanitize   the test set; builds it with AddressSanitizer
#                                 and UBSan into build-asan/ instead
#                                 (scripts/sanitize.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

purpose=test
case "${1:-}" in
  --for) purpose=${2:?"--for needs run, test, format or windows"} ;;
  --fuzz) purpose=fuzz ;;
  --sanitize) purpose=sanitize ;;
  "") ;;
  *) echo "usage: scripts/setup.sh [--for run|test|format|windows | --fuzz | --sanitize]" >&2; exit 2 ;;
esac

run_packages=(
  build-essential cmake pkg-config
  qtbase5-dev qttools5-dev qttools5-dev-tools
  # Qt's own catalogues, so that its dialogs speak the program's language.
  qttranslations5-l10n
  nettle-dev zlib1g-dev
  # The virtual reader stands in for a missing reader through FUSE.
  libfuse3-dev fuse3
  # deroruv-cli's manual page is made from its --help.
  help2man
)
# The window's Chinese and Japanese text needs a font with their characters
# (scripts/run.sh --language chs|jpn).
cjk_font_packages=(fonts-wqy-microhei)
test_packages=(
  libgtest-dev googletest
  clang-format
  # Clang's FuzzedDataProvider.h: the test build replays the fuzz targets'
  # seed corpora with its own compiler.
  libclang-rt-14-dev
  # The Windows device link is cross-compiled and tested under Wine (zlib
  # for MinGW: the checks library needs it).
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64
  # Chinese and Japanese glyphs (WenQuanYi Micro Hei): the window tests
  # measure and photograph the real text in those languages.
  fonts-wqy-microhei
)
fuzz_packages=(clang-14 libclang-rt-14-dev)
windows_packages=(
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest wine wine64
  # Wine's own Tahoma (Windows' dialog font) and a font with Chinese and
  # Japanese glyphs (WenQuanYi Micro Hei), so the window's texts render.
  fonts-wine fonts-wqy-microhei
  # The window on a virtual display, driven and photographed.
  xvfb xdotool imagemagick
  # The installer, the zip, the .deb's dependencies (dpkg-shlibdeps, file).
  nsis zip unzip dpkg-dev file
  # Checking the packages: lintian on the .deb, the Windows resources read
  # back (wrestool, icotool), the winget manifests parsed.
  lintian icoutils python3-yaml
  # Building Qt from Debian's source when no prebuilt one is at hand.
  perl python3
)

case "$purpose" in
  run) packages=("${run_packages[@]}") ;;
  run-cjk) packages=("${run_packages[@]}" "${cjk_font_packages[@]}") ;;
  test | sanitize) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  fuzz) packages=("${run_packages[@]}" "${test_packages[@]}" "${fuzz_packages[@]}") ;;
  windows) packages=("${run_packages[@]}" "${windows_packages[@]}") ;;
  format) packages=(clang-format) ;;
  *) echo "unknown purpose: $purpose (run, run-cjk, test, format or windows)" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

case "$purpose" in
  windows | format) ;;
  fuzz)
    # Only the libraries the targets need, with coverage and the sanitizers.
    cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
      -DDERORUV_WITH_QT=OFF -DDERORUV_WITH_FUSE=OFF -DDERORUV_BUILD_TESTS=OFF -DDERORUV_FUZZ=ON \
      -DDERORUV_SANITIZE=fuzzer-no-link,address,undefined \
      -DDERORUV_WERROR="${DERORUV_WERROR:-OFF}" >/dev/null
    cmake --build build-fuzz --target fuzz_targets --parallel "$(nproc)"
    ;;
  sanitize)
    # The sanitizer runtimes come with the compiler (libasan, libubsan).
    # -O1 as the sanitizers advise, and line tables only (-g1): the reports'
    # stacks name files and lines, and the build takes far less time.
    cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
      -DDERORUV_SANITIZE=address,undefined \
      -DDERORUV_WERROR="${DERORUV_WERROR:-OFF}" >/dev/null
    cmake --build build-asan --parallel "$(nproc)"
    ;;
  run | run-cjk)
    # Only what scripts/run.sh starts; the test build brings the rest.
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDERORUV_BUILD_TESTS=OFF \
      -DDERORUV_WERROR="${DERORUV_WERROR:-OFF}" >/dev/null
    cmake --build build --parallel "$(nproc)" --target deroruv deroruv-cli wsc-virtual-reader wsc-sample-rom
    ;;
  test)
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDERORUV_BUILD_TESTS=ON \
      -DDERORUV_WERROR="${DERORUV_WERROR:-OFF}" >/dev/null
    cmake --build build --parallel "$(nproc)"
    ;;
esac
