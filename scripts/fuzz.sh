#!/usr/bin/env bash
# Builds the libFuzzer targets (installing clang if needed) and runs each for
# a given time, one after the other, from its seed corpus in fuzz/corpus/.
#
#   scripts/fuzz.sh [--seconds N] [--keep] [target...]
#
#   --seconds N  time per target (default 60)
#   --keep       grow a working corpus in build-fuzz/corpus/ across runs;
#                without it every run starts from the seeds alone
#   target...    the targets to run (default: all of them)
#
# Fails when any target reports a crash, leak, sanitizer report or hang;
# the input that did it is kept in build-fuzz/findings/. Run long sessions
# with `nice -n 19`: the targets are CPU-bound.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
keep=0
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    -*) echo "usage: scripts/fuzz.sh [--seconds N] [--keep] [target...]" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done

scripts/setup.sh --fuzz
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(cd fuzz/corpus && ls)
fi

# A smaller quarantine than ASan's 256 MB: with the default every allocation
# lands on fresh pages, and the page faults cut the targets that build a
# reader per input to a fifth of their speed. Freed memory is still held
# back long enough to catch a use of it within one input.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=16}"

findings=build-fuzz/findings
mkdir -p "$findings"
failed=()
for t in "${targets[@]}"; do
  seeds=fuzz/corpus/$t
  [ -d "$seeds" ] || { echo "No seed corpus for $t ($seeds)" >&2; exit 2; }
  work=build-fuzz/corpus/$t
  [ $keep -eq 1 ] || rm -rf "$work"
  mkdir -p "$work"
  dict=()
  [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
  echo "== $t: ${seconds} s"
  # New inputs go to the working corpus; the seeds are read, never written.
  if ! build-fuzz/fuzz/"$t" "$work" "$seeds" "${dict[@]}" -max_total_time="$seconds" \
      -timeout=25 -print_final_stats=1 -artifact_prefix="$findings/$t-" \
      2>build-fuzz/"$t".log; then
    failed+=("$t")
    tail -n 60 build-fuzz/"$t".log >&2
  fi
  grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::number_of_executed_units' build-fuzz/"$t".log || true
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing found faults in: ${failed[*]} (inputs in $findings/)" >&2
  exit 1
fi
echo "All ${#targets[@]} fuzz targets ran ${seconds} s each without a finding."
