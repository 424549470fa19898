#!/usr/bin/env bash
# The real deroruv.exe and deroruv-cli.exe under Wine against the FUSE-mounted
# virtual reader on drive E: (a removable drive labelled WSC).
#
#   tests/windows/programs_test.sh --programs DIR --tools DIR --out DIR
#
# --programs  the folder with deroruv.exe, deroruv-cli.exe and the
#             catalogues in languages/ (the Windows build's src/)
# --tools     the native virtual reader's folder (wsc-virtual-reader,
#             wsc-sample-rom)
# --out       where the screenshots and logs go (kept for a look)
#
# The window runs on Xvfb and is driven with xdotool as a user would: mouse
# clicks on its buttons (at their place in the window, which the layout
# fixes), its file dialogs answered by typing a file name. Every step is
# checked by its effect: the files written, the reader's state, and the
# console's own text saved through its context menu. Screenshots of the
# window in English, Chinese and Japanese are written to OUT.
set -euo pipefail
. "$(dirname "$0")/../../scripts/own-mounts.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)

programs="" tools="" out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --programs) programs=$(realpath "$2"); shift 2 ;;
    --tools) tools=$(realpath "$2"); shift 2 ;;
    --out) out=$(realpath -m "$2"); shift 2 ;;
    *) echo "usage: $0 --programs DIR --tools DIR --out DIR" >&2; exit 2 ;;
  esac
done
[ -n "$programs" ] && [ -n "$tools" ] && [ -n "$out" ] || { echo "usage: $0 --programs DIR --tools DIR --out DIR" >&2; exit 2; }
for tool in Xvfb xdotool import fusermount3 wineserver; do
  command -v "$tool" >/dev/null || { echo "programs_test: $tool is missing (run scripts/setup.sh --for windows)" >&2; exit 1; }
done

rm -rf "$out" && mkdir -p "$out"
# An English Windows (Wine takes its display language from the locale; C is
# English) whose command lines and file names reach it as UTF-8.
export LC_ALL=C.UTF-8
work=$(mktemp -d /tmp/deroruv-wine-programs.XXXXXX)
. "$root/scripts/wine-reader.sh"
xvfb_pid=""
cleanup() {
  wine_cleanup
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

failures=0
pass() { echo "  ok    $1"; }
fail() { echo "  FAIL  $1" >&2; failures=$((failures + 1)); }
check() { local what=$1; shift; if "$@"; then pass "$what"; else fail "$what"; fi; }
# Windows' name for a file of this machine (Wine's drive Z: is /).
win() { local p=${1//\//\\}; echo "Z:$p"; }
# The reader's identification block (offset 0x8000 of its reply file).
identification() { dd if="$work/reader/H-DRIVER.DMP" bs=1 skip=$((0x8000)) count=15 2>/dev/null | tr -d '\0'; }

# Each language in a folder of its own: the programs pick their language by
# the catalogue beside them.
for lang in en chs jpn; do
  mkdir -p "$work/$lang"
  cp "$programs/deroruv.exe" "$programs/deroruv-cli.exe" "$work/$lang/"
  [ "$lang" = en ] || cp "$programs/languages/deroruv_$lang.qm" "$work/$lang/"
done

# Cartridges: an 8 Mb sample ROM (not the window's default ROM SIZE, so a
# dump of the right size shows that Info set it) with 32 KB of SRAM, an image
# to program and a save to write.
"$tools/wsc-sample-rom" "$work/cart.ws" --size-code 3 >/dev/null
head -c $((1024 * 1024)) /dev/urandom > "$work/image.ws"
# Its header's ROM size code names no size (random bytes named a larger
# cartridge one time in forty, and the window's dump of it then asked which
# size to dump, a question nobody here answers).
printf '\xee' | dd of="$work/image.ws" bs=1 seek=$((1024 * 1024 - 6)) conv=notrunc status=none
head -c 32768 /dev/urandom > "$work/new.sav"
reader_options=(--rom "$work/cart.ws" --sram 32768 --erase-time 0 --firmware WSC_PCB02_FW300 --label WSC)

# The display first: Wine's desktop process, started with the prefix, draws
# the windows of every program after it.
# Xvfb picks a free display itself (others may run beside this test).
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "programs_test: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")

# The reader before the prefix: Wine reads a drive's label once.
echo "programs_test: preparing Wine (drive E: is the virtual reader)"
reader_mount "$tools/wsc-virtual-reader" "$work/reader" "${reader_options[@]}"
wine_prepare "$work/wine" "$work/reader"

# ---- deroruv-cli.exe ----------------------------------------------------------

# One run: its stdout, stderr and exit code are kept under $out/cli/NAME.*
cli() {
  local name=$1 lang=$2
  shift 2
  local code=0
  timeout 300 "$wine" "$work/$lang/deroruv-cli.exe" "$@" </dev/null >"$out/cli/$name.out" 2>"$out/cli/$name.err" || code=$?
  echo "$code" >"$out/cli/$name.code"
}
# Ctrl-C (under Wine SIGINT reaches the program as the console's Ctrl-C
# event) cancels a dump at the next block: exit code 1, no file left behind.
# A 4 MB cartridge behind a USB full-speed link takes seconds to dump.
interrupted_dump() {
  reader_unmount
  head -c $((4 * 1024 * 1024)) /dev/urandom > "$work/big.ws"
  reader_mount "$tools/wsc-virtual-reader" "$work/reader" --rom "$work/big.ws" --link usb-fs --label WSC
  wine_restart
  "$wine" "$work/en/deroruv-cli.exe" dump "$(win "$work/cut.ws")" --size 32M </dev/null \
    >"$out/cli/interrupted.out" 2>"$out/cli/interrupted.err" &
  local pid=$! code=0
  for _ in $(seq 300); do grep -q ' of 4.0 MB' "$out/cli/interrupted.err" && break; sleep 0.1; done
  # A dump that ended before the signal fails the checks below, not the script.
  kill -INT "$pid" || true
  wait "$pid" || code=$?
  check "cli Ctrl-C during a dump: exit code 130" test "$code" -eq 130
  check "cli Ctrl-C during a dump: no file left, and said so" \
    bash -c "[ ! -e '$work/cut.ws' ] && grep -q 'partial data was discarded' '$out/cli/interrupted.out'"
}
# Folders named in Chinese on an English Windows (code page 1252, where
# such names have no ANSI form): the temp folder, where the reader lock
# once lived, and the user's data folder, which holds the DATs. Under the
# 4 MB reader of the interrupted dump, one deroruv-cli dumps while a second
# is refused ("in use by another program"): the lock is the drive's root,
# which no temp folder changes; then a DAT in the data folder verifies a
# dump.
non_ascii_folders() {
  local temp='C:\temp\临时' data='C:\users\测试\AppData\Roaming'
  mkdir -p "$WINEPREFIX/drive_c/temp/临时" "$WINEPREFIX/drive_c/users/测试/AppData/Roaming/deroruv/dat"
  python3 - "$work/cart.ws" "$WINEPREFIX/drive_c/users/测试/AppData/Roaming/deroruv/dat/sample.dat" <<'PY'
import hashlib, sys, zlib
rom = open(sys.argv[1], "rb").read()
open(sys.argv[2], "w").write(
    'clrmamepro ( name "Sample DAT" version "1" )\n'
    'game ( name "Sample Cartridge" rom ( name "cart.ws" size %d crc %08x md5 %s sha1 %s ) )\n'
    % (len(rom), zlib.crc32(rom), hashlib.md5(rom).hexdigest(), hashlib.sha1(rom).hexdigest()))
PY
  "$wine" reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' \
    /v AppData /t REG_EXPAND_SZ /d "$data" /f >/dev/null 2>&1 || fail "setting the data folder"
  wine_restart
  # TEMP and TMP as Windows takes them from its environment.
  in_temp() { "$wine" cmd /c "set TEMP=$temp&& set TMP=$temp&& $*"; }
  in_temp "$(win "$work/en/deroruv-cli.exe")" dump "$(win "$work/held.ws")" --size 32M </dev/null \
    >"$out/cli/held.out" 2>"$out/cli/held.err" &
  local holder=$! code=0
  for _ in $(seq 300); do grep -q ' of 4.0 MB' "$out/cli/held.err" && break; sleep 0.1; done
  in_temp "$(win "$work/en/deroruv-cli.exe")" info </dev/null >"$out/cli/refused.out" 2>"$out/cli/refused.err" ||
    code=$?
  check "cli beside a running dump, temp folder C:\temp\临时: refused with exit code 1" test "$code" -eq 1
  check "cli beside a running dump: says the reader is in use" \
    grep -q 'in use by another program' "$out/cli/refused.out" "$out/cli/refused.err"
  check "cli: no lock file is made in C:\temp\临时" \
    bash -c "! ls '$WINEPREFIX/drive_c/temp/临时/' | grep -q 'deroruv-reader'"
  kill -INT "$holder" 2>/dev/null || true
  wine_restart
  wait "$holder" 2>/dev/null || true
  cli dat-in-user-folder en check "$(win "$work/cart.ws")"
  check "cli check: the DAT in C:\users\测试\...\deroruv\dat verifies the image" \
    grep -q 'Verified: Sample Cartridge' "$out/cli/dat-in-user-folder.out"
}
# Two dumps started together on the slow reader (the one interrupted_dump
# mounted): one dumps it whole, the other is refused (its lock is the
# drive's root, which the first holds). The cartridge is random bytes, so
# the whole dump ends as suspect (its header's checksum), with 4.
concurrent_dumps() {
  local one=0 two=0
  "$wine" "$work/en/deroruv-cli.exe" dump "$(win "$work/one.ws")" --size 32M --quiet </dev/null \
    >"$out/cli/one.out" 2>"$out/cli/one.err" &
  local first=$!
  "$wine" "$work/en/deroruv-cli.exe" dump "$(win "$work/two.ws")" --size 32M --quiet </dev/null \
    >"$out/cli/two.out" 2>"$out/cli/two.err" &
  local second=$!
  wait "$first" || one=$?
  wait "$second" || two=$?
  check "cli two dumps at once: one dumps, one is refused" \
    bash -c "[ '$one $two' = '4 1' ] || [ '$one $two' = '1 4' ]"
  check "cli two dumps at once: the refusal says the reader is in use" \
    bash -c "cat '$out/cli/one.out' '$out/cli/two.out' | grep -c 'The reader is in use by another program.' | grep -qx 1"
  local done=one
  [ "$one" -ne 1 ] || done=two
  check "cli two dumps at once: the one that ran is byte-identical" cmp -s "$work/$done.ws" "$work/big.ws"
}
# A FLASH killed during its erase (no ending runs) leaves its note in the
# data folder; the next start tells it once (the note's handle, which
# Windows closes when the program ends, no longer holds it).
killed_flash() {
  reader_unmount
  reader_mount "$tools/wsc-virtual-reader" "$work/reader" --rom "$work/cart.ws" --erase-time 3 --label WSC
  wine_restart
  "$wine" "$work/en/deroruv-cli.exe" flash "$(win "$work/image.ws")" --yes </dev/null \
    >"$out/cli/killed.out" 2>"$out/cli/killed.err" &
  local pid=$! note=""
  for _ in $(seq 300); do
    note=$(find "$WINEPREFIX/drive_c/users" -path '*/deroruv/unfinished/*.json' 2>/dev/null | head -n1)
    [ -n "$note" ] && break
    sleep 0.1
  done
  check "cli flash notes itself before the erase" test -n "$note"
  kill -KILL "$pid" || true
  wait "$pid" 2>/dev/null || true
  cli told-once en readers
  cli told-twice en readers
  check "cli the next start tells the killed flash once" \
    bash -c "grep -c 'The last FLASH did not finish' '$out/cli/told-once.err' | grep -qx 1 &&
             ! grep -q 'did not finish' '$out/cli/told-twice.err'"
  check "cli the note is gone once told" test ! -e "$note"
}
# The table: name, expected exit code, command line. Runs in order; later
# rows use what earlier ones wrote.
cli_rows=(
  "usage-error|2|bogus"
  "missing-input|2|write-save $(win "$work/none.sav")"
  "readers|0|readers"
  "other-letter|3|info --reader F:"
  "info|0|info"
  "info-json|0|info --json"
  "info-chs|0|chs:info"
  "info-jpn|0|jpn:info"
  "dump|0|dump $(win "$work/cli-dump.ws") --size auto"
  "unwritable|1|dump $(win "$work/no-such-folder/x.ws")"
  "read-save|0|read-save $(win "$work/cli-save.sav")"
  "write-save|0|write-save $(win "$work/new.sav") --verify"
  "read-back|0|read-save $(win "$work/cli-back.sav")"
  "flash|0|flash $(win "$work/image.ws") --verify --yes"
  "verify|0|verify $(win "$work/image.ws")"
  "verify-differs|1|verify $(win "$work/cart.ws")"
  "update|0|update --yes"
  "check|0|check $(win "$work/cli-dump.ws")"
  "INTERRUPT"
  "FOLDERS"
  "CONCURRENT"
  "KILLED"
  "UNPLUG"
  "unplugged|3|info"
)
mkdir -p "$out/cli"
echo "programs_test: deroruv-cli.exe"
for row in "${cli_rows[@]}"; do
  if [ "$row" = UNPLUG ]; then
    reader_unmount
    continue
  fi
  if [ "$row" = INTERRUPT ]; then
    interrupted_dump
    continue
  fi
  if [ "$row" = FOLDERS ]; then
    non_ascii_folders
    continue
  fi
  if [ "$row" = CONCURRENT ]; then
    concurrent_dumps
    continue
  fi
  if [ "$row" = KILLED ]; then
    killed_flash
    continue
  fi
  IFS='|' read -r name expected args <<<"$row"
  # "chs:" or "jpn:" runs the copy with that catalogue beside it.
  lang=en
  case "$args" in chs:* | jpn:*) lang=${args%%:*}; args=${args#*:} ;; esac
  read -r -a argv <<<"$args"
  cli "$name" "$lang" "${argv[@]}"
  [ "$name" != update ] || after_update=$(identification)
  code=$(cat "$out/cli/$name.code")
  if [ "$code" = "$expected" ]; then pass "cli $name: exit code $code"; else
    fail "cli $name: exit code $code, expected $expected"
    sed 's/^/        /' "$out/cli/$name.out" "$out/cli/$name.err" >&2
  fi
done
check "cli readers lists E: with its identification" grep -q 'E:.*WSC.*WSC_PCB02_FW300' "$out/cli/readers.out"
check "cli info names the 1 MB ROM" grep -q 'ROM.*1024KB' "$out/cli/info.out"
check "cli info --json is one object with result success" \
  python3 -c 'import json,sys; d=json.loads(open(sys.argv[1]).read().strip().splitlines()[-1]); sys.exit(d["result"] != "success")' "$out/cli/info-json.out"
check "cli dump is byte-identical to the ROM" cmp -s "$work/cli-dump.ws" "$work/cart.ws"
check "cli dump names the file with Windows separators" grep -qF "$(win "$work/cli-dump.ws")" "$out/cli/dump.out"
check "cli read-save read 32 KB" test "$(stat -c %s "$work/cli-save.sav")" -eq 32768
check "cli write-save then read-save round trip" cmp -s "$work/cli-back.sav" "$work/new.sav"
check "cli update left the new firmware" test "$after_update" = WSC_PCB02_FW301
check "cli info in Chinese (UTF-8 to a pipe)" grep -q '游戏信息' "$out/cli/info-chs.out"
check "cli info in Japanese (UTF-8 to a pipe)" grep -q 'ゲーム情報' "$out/cli/info-jpn.out"

# ---- deroruv.exe --------------------------------------------------------------

echo "programs_test: deroruv.exe on Xvfb"
head -c 32768 /dev/urandom > "$work/gui.sav"

window=""
start_window() {
  local lang=$1
  "$wine" "$work/$lang/deroruv.exe" </dev/null >"$out/gui-$lang.log" 2>&1 &
  disown # ended with its Wine server, quietly
  for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name '^Halvo Driver' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && { sleep 1; return 0; }
    sleep 0.1
  done
  shot "failed-start-$lang"
  echo "programs_test: the window did not appear (screenshot failed-start-$lang.png)" >&2
  exit 1
}
stop_window() { wine_restart; }
shot() { import -window root "$out/$1.png"; }
# A fresh reader (older firmware, the sample cartridge) for the window, and
# a fresh Wine server to see its label.
reader_mount "$tools/wsc-virtual-reader" "$work/reader" "${reader_options[@]}"
stop_window

# Places in the window, as the layout puts them: x from its left edge, or
# from its right edge for the button column (R: it follows the buttons'
# width, which the language sets), y from its top.
declare -A at=(
  [info]="R53 57" [dump]="R53 92" [read_ram]="R53 127" [flash]="R53 162"
  [write_ram]="R53 197" [update]="R53 233" [verify]="34 187" [console]="290 365"
)
click() {
  local x y button=${2:-1} WIDTH HEIGHT X Y SCREEN WINDOW
  read -r x y <<<"${at[$1]}"
  if [ "${x#R}" != "$x" ]; then
    eval "$(xdotool getwindowgeometry --shell "$window")"
    x=$((WIDTH - ${x#R}))
  fi
  xdotool mousemove --window "$window" "$x" "$y" click "$button"
}
# Clicks the button until its file dialog shows (the buttons stay off while
# the run before is going on), then types the file's Windows name into it.
through_dialog() {
  local button=$1 title=$2 file=$3 dialog=""
  for _ in $(seq 120); do
    click "$button"
    for _ in $(seq 10); do
      dialog=$(xdotool search --onlyvisible --name "^$title" 2>/dev/null | tail -n1 || true)
      [ -n "$dialog" ] && break 2
      sleep 0.1
    done
  done
  [ -n "$dialog" ] || { fail "$button: its dialog \"$title\" did not open"; shot "failed-$button"; return 1; }
  type_into "$dialog" "$file"
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "^$title" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "$button: the dialog \"$title\" did not close"
  return 1
}
# Types a file's Windows name into a file dialog (its name field has the
# focus when it opens) in place of the name it suggests, and presses Return.
type_into() {
  sleep 0.5
  xdotool windowfocus --sync "$1" 2>/dev/null || { sleep 1; xdotool windowfocus "$1" || true; }
  xdotool key ctrl+a
  xdotool type --delay 10 "$(win "$2")"
  xdotool key Return
}
wait_for() { for _ in $(seq 600); do [ -e "$1" ] && return 0; sleep 0.1; done; return 1; }
# Answers the question box titled `title` (FLASH before its erase, Update
# before the reader restarts) with its default button, as Return does.
answer_question() {
  local title=$1 box=""
  for _ in $(seq 300); do
    box=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | tail -n1 || true)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || { fail "$title: its question did not come"; shot "failed-question-$title"; return 1; }
  sleep 0.5
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key Return
}

start_window en
shot window-en-start
click info
through_dialog dump 'Read ROM to' "$work/gui-dump.ws"
wait_for "$work/gui-dump.ws.report.txt" || true
check "window: Info set the ROM SIZE, the dump is byte-identical" cmp -s "$work/gui-dump.ws" "$work/cart.ws"
through_dialog read_ram 'Read SRAM to' "$work/gui-save.sav"
wait_for "$work/gui-save.sav.report.txt" || true
check "window: Read RAM read the 32 KB save Info found" test "$(stat -c %s "$work/gui-save.sav" 2>/dev/null)" = 32768
sleep 1
click verify # "Verify the data after writing", for Write RAM and FLASH
through_dialog write_ram 'Get Save File' "$work/gui.sav"
through_dialog read_ram 'Read SRAM to' "$work/gui-back.sav"
wait_for "$work/gui-back.sav.report.txt" || true
check "window: Write RAM then Read RAM round trip" cmp -s "$work/gui-back.sav" "$work/gui.sav"
through_dialog flash 'Get ROM File' "$work/image.ws"
# "Dump it first", the default: the chip is kept in the data folder, then flashed.
answer_question FLASH
through_dialog dump 'Read ROM to' "$work/gui-flashed.ws"
wait_for "$work/gui-flashed.ws.report.txt" || true
check "window: FLASH programmed the image (dumped back byte-identical)" cmp -s "$work/gui-flashed.ws" "$work/image.ws"
# The dump's report is written a moment before its run ends and the buttons
# come back: Update is clicked until its question comes (a click while the
# run ends does nothing); the answer starts it.
for _ in $(seq 20); do
  click update
  for _ in $(seq 30); do
    [ -n "$(xdotool search --onlyvisible --name '^Update$' 2>/dev/null || true)" ] && break 2
    sleep 0.1
  done
done
answer_question Update
for _ in $(seq 600); do [ "$(identification)" = WSC_PCB02_FW301 ] && break; sleep 0.1; done
check "window: Update from WSC_PCB02_FW300 left WSC_PCB02_FW301" test "$(identification)" = WSC_PCB02_FW301
# The console's own text, saved through its context menu (Save as... is the
# last entry). Update's ending line comes after the firmware is written.
sleep 3
saved=""
for _ in $(seq 5); do
  click console
  sleep 0.5
  click console 3
  sleep 0.5
  xdotool key Up Return
  for _ in $(seq 50); do
    saved=$(xdotool search --onlyvisible --name '^Save console as' 2>/dev/null | tail -n1 || true)
    [ -n "$saved" ] && break 2
    sleep 0.1
  done
done
if [ -n "$saved" ]; then
  type_into "$saved" "$out/console-en.txt"
  wait_for "$out/console-en.txt" || true
fi
check "window: the console was saved" test -s "$out/console-en.txt"
check "window: seven runs ended with >Success!" test "$(grep -c "^>Success!" "$out/console-en.txt" 2>/dev/null)" -eq 7
check "window: no run failed" bash -c "! grep -q 'Operation failure' '$out/console-en.txt'"
check "window: Write RAM and FLASH verified what they wrote" \
  test "$(grep -c '^Start checking' "$out/console-en.txt" 2>/dev/null)" -ge 2
check "window: the console names files with Windows separators" grep -qF "$(win "$work/gui-dump.ws")" "$out/console-en.txt"
shot window-en-after-runs
stop_window

# Chinese and Japanese: the window after Info on a fresh reader, for a look
# at the CJK text.
reader_unmount
reader_mount "$tools/wsc-virtual-reader" "$work/reader" "${reader_options[@]}"
stop_window
for lang in chs jpn; do
  start_window "$lang"
  click info
  sleep 3
  shot "window-$lang-info"
  stop_window
done

if [ "$failures" -gt 0 ]; then
  echo "programs_test: $failures checks failed (screenshots and logs in $out)" >&2
  exit 1
fi
echo "programs_test: all checks passed (screenshots in $out)"
