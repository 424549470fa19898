#!/usr/bin/env bash
# Runs the FUSE suites while another virtual reader is mounted at a mount
# point that sorts before theirs: each must pass against its own mount, and
# none may skip. Run it in a mount namespace of its own (see CMakeLists.txt).
#   fuse_beside_another_reader.sh WSC-VIRTUAL-READER SUITE...
set -uo pipefail
reader=$1
shift
base=$(mktemp -d /tmp/.0-other-reader-XXXXXX)
mkdir "$base/mnt"
"$reader" "$base/mnt" --label WSC &
pid=$!
cleanup() {
    fusermount3 -u "$base/mnt" 2>/dev/null || umount -l "$base/mnt"
    wait "$pid"
    rm -rf "$base"
}
trap cleanup EXIT
for _ in $(seq 250); do
    grep -q " $base/mnt " /proc/self/mountinfo && break
    sleep 0.02
done
if ! grep -q " $base/mnt " /proc/self/mountinfo; then
    echo "the other reader did not mount"
    exit 1
fi

status=0
for suite in "$@"; do
    if ! output=$("$suite" 2>&1); then
        printf '%s\n' "$output"
        echo "FAILED: $suite"
        status=1
    elif grep -E '^SKIP|\[  SKIPPED \]' <<<"$output"; then
        echo "SKIPPED (counts as a failure): $suite"
        status=1
    else
        echo "passed: $suite"
    fi
done
exit $status
