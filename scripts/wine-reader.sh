# Sourced by the Wine test scripts (windows-tests.sh, tests/windows/*.sh):
# a fresh Wine prefix whose drive E: is a FUSE-mounted virtual reader, typed
# removable, so Windows programs reach it through the real kernel32 calls.
#
#   wine_find FOLDER                sets $wine: wine64, started through a
#                                   script made in FOLDER without address
#                                   randomization (see below)
#   wine_prepare PREFIX MOUNTDIR    make the prefix (E: -> MOUNTDIR; mount the
#                                   reader first: Wine reads a label once per server start) and start
#                                   its server; sets $wine, exports WINEPREFIX
#   reader_mount READER MOUNTDIR [options...]
#                                   mount the virtual reader program READER
#                                   there (options as wsc-virtual-reader takes)
#   reader_unmount                  unmount it again (also done by wine_cleanup)
#   wine_restart                    end every program of the prefix and start
#                                   its server again (it then reads E: anew)
#   wine_cleanup                    stop the prefix's server and the reader
#
# Each waits a bounded time and fails with a message.

wine_timeout=${wine_timeout:-300}
reader_pid=""
reader_dir=""

wine_fail() { echo "wine: $1" >&2; exit 1; }

reader_mount() {
  local program=$1 dir=$2
  shift 2
  mkdir -p "$dir"
  "$program" "$dir" "$@" &
  reader_pid=$!
  reader_dir=$dir
  # The reader's volume label file appears once the mount is up.
  for _ in $(seq 100); do
    [ -f "$dir/.windows-label" ] && return 0
    kill -0 "$reader_pid" 2>/dev/null || wine_fail "the virtual reader did not start"
    sleep 0.1
  done
  wine_fail "the virtual reader was not mounted at $dir"
}

reader_unmount() {
  [ -n "$reader_pid" ] || return 0
  # Unmounted, the reader ends by itself; a kill is the last resort.
  fusermount3 -u "$reader_dir" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$reader_pid" 2>/dev/null || break; sleep 0.1; done
  kill "$reader_pid" 2>/dev/null || true
  wait "$reader_pid" 2>/dev/null || true
  reader_pid=""
}

# Wine is started with the address space laid out the same each time. Its
# loader here has no preloader: it sits at 0x7d000000 and the kernel puts its
# heap anywhere in the 1 GB above, which holds the page Wine maps at
# 0x7ffe0000 (the shared user data). When the heap is there first, that Wine
# process ends at once ("failed to map the shared user data", hidden by
# WINEDEBUG=-all), and so does the command that needed it: about one command
# in two thousand. Without address randomization, which the processes Wine
# starts inherit, the heap follows the loader. (A program that runs Wine
# itself, as ctest does, is started under "setarch $(uname -m)
# --addr-no-randomize" for the same reason.)
wine_find() {
  local folder=$1 program
  program=$(command -v /usr/lib/wine/wine64 wine64 wine 2>/dev/null | head -n1 || true)
  [ -n "$program" ] || wine_fail "wine64 is missing (run scripts/setup.sh)"
  setarch "$(uname -m)" --addr-no-randomize true || wine_fail "setarch cannot turn address randomization off here"
  mkdir -p "$folder"
  wine=$folder/wine64
  printf '#!/bin/sh\nexec setarch %s --addr-no-randomize '\''%s'\'' "$@"\n' "$(uname -m)" "$program" >"$wine"
  chmod +x "$wine"
}

wine_prepare() {
  local prefix=$1 mount=$2
  wine_find "$(dirname "$prefix")"
  export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # The boots' output goes to /dev/null: processes they leave behind would
  # otherwise hold the callers' pipes open.
  timeout "$wine_timeout" "$wine" wineboot -i >/dev/null 2>&1 || wine_fail "creating the Wine prefix failed"
  mkdir -p "$mount"
  ln -sfn "$mount" "$WINEPREFIX/dosdevices/e:"
  "$wine" reg add 'HKLM\Software\Wine\Drives' /v e: /d floppy /f >/dev/null 2>&1 ||
    wine_fail "typing E: removable failed"
  # Windows' dialog font (MS Shell Dlg 2 is Tahoma) and Courier: Debian's
  # Wine keeps its own copies out of the prefix, and without them Qt lays the
  # window out in whatever font comes first (a maths font twice as tall).
  cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf \
     /usr/share/wine/fonts/courier.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null ||
    wine_fail "Wine's fonts are missing (package fonts-wine)"
  # Wine reads the drive types only when its server starts, so the server is
  # stopped after the first boot and started again, persistent.
  wine_restart
  timeout "$wine_timeout" "$wine" wineboot >/dev/null 2>&1 || wine_fail "starting Wine failed"
}

wine_restart() {
  wineserver -k >/dev/null 2>&1 || true
  timeout "$wine_timeout" wineserver -w || wine_fail "stopping the Wine server failed"
  wineserver -p
}

wine_cleanup() {
  [ -z "${WINEPREFIX:-}" ] || wineserver -k >/dev/null 2>&1 || true
  reader_unmount
}
