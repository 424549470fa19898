#!/usr/bin/env bash
# Sets up, builds and runs every test. Widget tests run headless.
#
#   scripts/test.sh              the normal build, in build/
#   scripts/test.sh --sanitize   the same suite built with AddressSanitizer,
#                                LeakSanitizer and UBSan, in build-asan/
#                                (scripts/sanitize.sh; CI runs this one)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--sanitize" ]; then
  shift
  exec scripts/sanitize.sh "$@"
fi
scripts/setup.sh --for test
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --timeout 600
