#!/usr/bin/env bash
# Installs every package that scripts/package.sh made and checks it, then
# removes it again:
#   the .deb        apt-get installs it (as root, into /usr), deroruv-cli
#                   --version runs, deroruv starts offscreen and keeps
#                   running, dpkg removes it and none of its files is left;
#   the zip         holds the programs, the catalogues and the documents
#                   (Qt's licence included), and its programs run under Wine;
#   the installer   installs silently under Wine, with a Start-menu entry;
#                   the installed programs run (the window shows on Xvfb);
#                   its uninstaller removes it silently, leaving nothing.
#
#   tests/packages_test.sh --packages DIR [--no-deb] [--no-windows]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages="" deb=1 windows=1
while [ $# -gt 0 ]; do
  case "$1" in
    --packages) packages=$(realpath "$2"); shift 2 ;;
    --no-deb) deb=0; shift ;;
    --no-windows) windows=0; shift ;;
    *) echo "usage: $0 --packages DIR [--no-deb] [--no-windows]" >&2; exit 2 ;;
  esac
done
[ -n "$packages" ] || { echo "usage: $0 --packages DIR [--no-deb] [--no-windows]" >&2; exit 2; }
version=$(sed -n 's/^project(deroruv VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")

failures=0
pass() { echo "  ok    $1"; }
fail() { echo "  FAIL  $1" >&2; failures=$((failures + 1)); }
check() { local what=$1; shift; if "$@"; then pass "$what"; else fail "$what"; fi; }
found() { [ -e "$1" ] || { echo "packages_test: $1 is missing (run scripts/package.sh)" >&2; exit 1; }; }

work=$(mktemp -d /tmp/deroruv-packages.XXXXXX)
xvfb_pid=""
cleanup() {
  [ -z "${WINEPREFIX:-}" ] || wineserver -k >/dev/null 2>&1 || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# ---- the .deb -------------------------------------------------------------------

if [ "$deb" -eq 1 ]; then
  file=$packages/deroruv_${version}_amd64.deb
  found "$file"
  echo "packages_test: $(basename "$file")"
  if dpkg-query -W -f='${Status}' deroruv 2>/dev/null | grep -q "install ok installed"; then
    echo "packages_test: a deroruv package is installed already; remove it first (dpkg -r deroruv)" >&2
    exit 1
  fi
  check "its dependencies name the Qt libraries" bash -c "dpkg-deb -f '$file' Depends | grep -q libqt5widgets5"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$file" >"$work/deb-install.log" 2>&1 ||
    { cat "$work/deb-install.log" >&2; fail "apt-get installs it"; }
  dpkg -L deroruv >"$work/deb-files" 2>/dev/null || true
  check "deroruv-cli --version names the version" bash -c "/usr/bin/deroruv-cli --version | grep -q 'deroruv-cli $version'"
  code=0
  QT_QPA_PLATFORM=offscreen timeout 5 /usr/bin/deroruv >"$work/deb-window.log" 2>&1 || code=$?
  check "deroruv starts offscreen and runs until stopped" test "$code" -eq 124
  check "its desktop entry and icon are installed" \
    test -f /usr/share/applications/deroruv.desktop -a -f /usr/share/icons/hicolor/32x32/apps/deroruv.png
  check "its documentation is installed where the About page looks" test -f /usr/share/doc/deroruv/README.md
  dpkg -r deroruv >"$work/deb-remove.log" 2>&1 || { cat "$work/deb-remove.log" >&2; fail "dpkg removes it"; }
  left=$(while read -r f; do [ -f "$f" ] && echo "$f"; done <"$work/deb-files" || true)
  check "removing it leaves none of its files" test -z "$left"
fi

# ---- Windows: the zip and the installer ---------------------------------------------

if [ "$windows" -eq 1 ]; then
  zip_file=$packages/deroruv-$version-win64.zip
  installer=$packages/deroruv-$version-win64.exe
  found "$zip_file"
  found "$installer"
  . "$root/scripts/wine-reader.sh"
  wine=$(command -v /usr/lib/wine/wine64 wine64 wine 2>/dev/null | head -n1)
  export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # Xvfb picks a free display itself (others may run beside this test).
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "packages_test: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$(cat "$work/display")
  timeout "$wine_timeout" "$wine" wineboot -i >/dev/null 2>&1 || wine_fail "creating the Wine prefix failed"
  cp /usr/share/wine/fonts/tahoma.ttf "$WINEPREFIX/drive_c/windows/Fonts/"

  # The window: it shows, then it is closed.
  window_shows() {
    "$wine" "$1" </dev/null >/dev/null 2>&1 &
    local pid=$! shown=1
    for _ in $(seq 200); do
      xdotool search --onlyvisible --name '^Halvo Driver' >/dev/null 2>&1 && { shown=0; break; }
      sleep 0.1
    done
    "$wine" taskkill /f /im deroruv.exe >/dev/null 2>&1 || true
    wait "$pid" 2>/dev/null || true
    return $shown
  }

  echo "packages_test: $(basename "$zip_file")"
  top=deroruv-$version-win64
  unzip -q "$zip_file" -d "$work/zip"
  for f in deroruv.exe deroruv-cli.exe deroruv_chs.qm deroruv_jpn.qm qtbase_zh_CN.qm qtbase_ja.qm \
           doc/README.md doc/LICENSE doc/THIRD-PARTY-NOTICES.md doc/qt/LICENSE.LGPL3.txt doc/qt/COPYRIGHT.txt; do
    check "the zip holds $f" test -f "$work/zip/$top/$f"
  done
  imports=$(x86_64-w64-mingw32-objdump -p "$work/zip/$top/deroruv.exe" | sed -n 's/.*DLL Name: //p' | tr 'A-Z' 'a-z')
  check "deroruv.exe needs only system DLLs" bash -c "! grep -qiE '^(qt5|lib|mingw)' <<<'$imports'"
  check "deroruv.exe is stripped" bash -c "[ $(stat -c %s "$work/zip/$top/deroruv.exe") -lt 25000000 ]"
  check "the zip's deroruv-cli.exe runs" bash -c "'$wine' '$work/zip/$top/deroruv-cli.exe' --version | grep -q 'deroruv-cli $version'"
  check "the zip's deroruv.exe shows its window" window_shows "$work/zip/$top/deroruv.exe"

  echo "packages_test: $(basename "$installer")"
  target='C:\Program Files\deroruv'
  installed=$WINEPREFIX/drive_c/Program\ Files/deroruv
  menu=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Halvo\ Driver
  timeout "$wine_timeout" "$wine" "$installer" /S "/D=$target" >/dev/null 2>&1 || fail "the installer ran"
  timeout "$wine_timeout" wineserver -w || true
  check "the installer put the programs in place" test -f "$installed/deroruv.exe" -a -f "$installed/deroruv-cli.exe"
  check "the installer put the catalogues beside them" test -f "$installed/deroruv_chs.qm" -a -f "$installed/qtbase_ja.qm"
  check "the Start menu has Halvo Driver" test -f "$menu/Halvo Driver.lnk"
  check "the installed deroruv-cli.exe runs" bash -c "'$wine' '$installed/deroruv-cli.exe' --version | grep -q 'deroruv-cli $version'"
  check "the installed deroruv.exe shows its window" window_shows "$installed/deroruv.exe"
  # The uninstaller copies itself away and runs from there: wait for it.
  timeout "$wine_timeout" "$wine" "$installed/Uninstall.exe" /S >/dev/null 2>&1 || fail "the uninstaller ran"
  timeout "$wine_timeout" wineserver -w || true
  check "uninstalling removed the program's folder" test ! -e "$installed"
  check "uninstalling removed the Start-menu entries" test ! -e "$menu"
  check "uninstalling removed its Add/Remove Programs entry" bash -c \
    "! '$wine' reg query 'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\deroruv $version' >/dev/null 2>&1"
fi

if [ "$failures" -gt 0 ]; then
  echo "packages_test: $failures checks failed" >&2
  exit 1
fi
echo "packages_test: every package installs, runs and uninstalls"
