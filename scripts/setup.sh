#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing) and
# builds the project into build/. Safe to run again: it only does what is
# left to do.
#   --fuzz   also installs clang and its fuzzer runtime and builds the
#            libFuzzer targets into build-fuzz/ instead (scripts/fuzz.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

fuzz=0
[ "${1:-}" = --fuzz ] && fuzz=1

packages=(
  build-essential cmake pkg-config
  qtbase5-dev qttools5-dev qttools5-dev-tools
  nettle-dev zlib1g-dev
  libfuse3-dev fuse3
  libgtest-dev googletest
  clang-format
  # The Windows device link is cross-compiled and tested under Wine.
  g++-mingw-w64-x86-64-posix wine wine64
)
[ $fuzz -eq 1 ] && packages+=(clang-14 libclang-rt-14-dev)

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

if [ $fuzz -eq 1 ]; then
  # Only the libraries the targets need, with coverage and the sanitizers.
  cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DDERORUV_WITH_QT=OFF -DDERORUV_WITH_FUSE=OFF -DDERORUV_BUILD_TESTS=OFF -DDERORUV_FUZZ=ON \
    -DDERORUV_SANITIZE=fuzzer-no-link,address,undefined \
    -DDERORUV_WERROR="${DERORUV_WERROR:-OFF}" >/dev/null
  cmake --build build-fuzz --target fuzz_targets --parallel "$(nproc)"
  exit 0
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDERORUV_WERROR="${DERORUV_WERROR:-OFF}" >/dev/null
cmake --build build --parallel "$(nproc)"
