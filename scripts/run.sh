#!/usr/bin/env bash
# Sets up, builds and starts the program. When no reader drive (a removable
# drive labelled WSC...) is mounted, it first mounts the virtual reader with a
# sample cartridge (rewritable flash, 32 KB SRAM) and unmounts it when the
# program exits, Ctrl-C included.
#
#   scripts/run.sh [--language en|chs|jpn]
#
# The program picks its language by which catalogue lies beside it; the
# build's programs have none beside them (English), so the program is
# started from a copy under build/run-<language>/ that holds the chosen one,
# with deroruv-cli beside it. Chinese and Japanese also install a font with
# their characters (WenQuanYi Micro Hei).
set -euo pipefail
cd "$(dirname "$0")/.."

language=en
case "${1:-}" in
  --language) language=${2:?"--language needs en, chs or jpn"} ;;
  "") ;;
  *) echo "usage: scripts/run.sh [--language en|chs|jpn]" >&2; exit 2 ;;
esac
case "$language" in en|chs|jpn) ;; *) echo "unknown language: $language" >&2; exit 2 ;; esac

if [ "$language" = en ]; then scripts/setup.sh --for run; else scripts/setup.sh --for run-cjk; fi

tools=build/tools/virtual-reader
built=build/src/deroruv
run_dir=build/run-$language
mkdir -p "$run_dir"
rm -f "$run_dir"/*.qm
cp "$built" build/src/deroruv-cli "$run_dir/"
[ "$language" = en ] || cp "build/src/languages/deroruv_$language.qm" "$run_dir/"
program=$run_dir/deroruv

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
  --firmware WSC_PCB02_FW300 --label WSC &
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
 flash cartridge (build/sample.ws, 4 Mb, 32 KB SRAM); its firmware
 is WSC_PCB02_FW300, so Update has something to do.
 It is unmounted when the program exits.
======================================================================
MSG
"$program"
