#!/usr/bin/env bash
# Sets up, builds and starts the program. When no reader drive (a removable
# drive labelled WSC...) is mounted, it first mounts the virtual reader with a
# sample cartridge (rewritable flash, 32 KB SRAM) and unmounts it when the
# program exits, Ctrl-C included.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

tools=build/tools/virtual-reader
program=build/deroruv
[ -x "$program" ] || program=build/src/deroruv

# A mounted volume whose label begins with WSC: a virtual reader's mount
# source, or a block device that /dev/disk/by-label names WSC*.
reader_mounted() {
  awk '{ for (i = 7; $i != "-"; i++); if ($(i + 2) ~ /^WSC/) found = 1 } END { exit !found }' \
    /proc/self/mountinfo && return 0
  local link dev
  for link in /dev/disk/by-label/WSC*; do
    [ -e "$link" ] || continue
    dev=$(readlink -f "$link")
    awk -v dev="$dev" '{ for (i = 7; $i != "-"; i++); if ($(i + 2) == dev) found = 1 } END { exit !found }' \
      /proc/self/mountinfo && return 0
  done
  return 1
}

if reader_mounted; then
  echo "A reader drive labelled WSC is mounted; using it."
  exec "$program"
fi

mount_dir=$(mktemp -d "${TMPDIR:-/tmp}/wsc-virtual-reader.XXXXXX")
reader_pid=""
cleanup() {
  if [ -n "$reader_pid" ]; then
    fusermount3 -u "$mount_dir" 2>/dev/null || umount "$mount_dir" 2>/dev/null || true
    wait "$reader_pid" 2>/dev/null || true
  fi
  rmdir "$mount_dir" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM

"$tools/wsc-sample-rom" build/sample.ws
"$tools/wsc-virtual-reader" "$mount_dir" --rom build/sample.ws --flash 01:7E --sram 32768 \
  --label WSC &
reader_pid=$!
for _ in $(seq 100); do
  grep " $mount_dir " /proc/self/mountinfo | grep -q " - fuse.wsc-virtual-reader " && break
  kill -0 "$reader_pid" 2>/dev/null || { echo "The virtual reader could not be mounted." >&2; exit 1; }
  sleep 0.1
done

cat <<MSG
======================================================================
 No reader is attached: using the VIRTUAL READER (a software model).
 Mounted at $mount_dir as drive label WSC, holding a sample
 flash cartridge (build/sample.ws, 4 Mb, 32 KB SRAM).
 It is unmounted when the program exits.
======================================================================
MSG
"$program"
