#!/usr/bin/env bash
# Builds the project with AddressSanitizer and UBSan into build-asan/ and
# runs the whole test suite under them. Fails on any report, leaks included,
# from the test executables and from every process they start (the FUSE
# virtual reader among them): reports go to files, and any file is a failure
# even when the process that wrote it was not watched for its exit status.
#
#   scripts/sanitize.sh [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --sanitize

reports=$PWD/build-asan/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
common="log_path=$reports/report:log_exe_name=1:print_stacktrace=1"
# Allocation stacks are unwound in full (not by frame pointers, which Qt's
# libraries lack), so that leaks inside Qt show their whole path: reports
# read better, and the suppressions match on it.
export ASAN_OPTIONS="$common:detect_leaks=1:strict_string_checks=1:check_initialization_order=1:fast_unwind_on_malloc=0"
export UBSAN_OPTIONS="$common:halt_on_error=1"
export LSAN_OPTIONS="$common:suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen

# The Windows device-link suite is left out: it cross-builds its own tree
# with MinGW, which has no sanitizer runtime, so nothing of it would be
# checked, and it is the slowest suite by far. The Windows step runs it
# (scripts/windows.sh).
status=0
ctest --test-dir build-asan --output-on-failure --timeout 1200 \
  -E '^windows_device_link$' "$@" || status=$?

if compgen -G "$reports/*" >/dev/null; then
  echo "Sanitizer reports:" >&2
  for f in "$reports"/*; do
    echo "==== $f" >&2
    cat "$f" >&2
  done
  exit 1
fi
exit $status
