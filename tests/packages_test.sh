#!/usr/bin/env bash
# Installs every package that scripts/package.sh made and checks it as a new
# user meets it, then removes it again:
#   the .deb        lintian finds no error and no warning; apt-get installs
#                   it (as root, into /usr); the installed deroruv-cli speaks
#                   English under LANG=en_US.UTF-8 and Chinese under
#                   LANG=zh_CN.UTF-8; deroruv starts offscreen and keeps
#                   running; the manual pages are there; dpkg removes it and
#                   none of its files is left;
#   the Windows programs  their version information and manifests, read
#                   back from the files (wrestool), no link time stamp;
#   the zip         the English programs, README.txt and LICENSE.txt at its
#                   top, the catalogues in languages\; under an English Wine
#                   the window starts in English, and in Chinese once
#                   deroruv_chs.qm is copied beside it;
#   the installer   a silent install under an English Wine is English, for
#                   anyone, with a Start-menu shortcut that starts in the
#                   user's Documents and the Add/Remove Programs entry; one
#                   under a Chinese Wine is Chinese; a silent install for the
#                   user with /LANG=chs /ADDTOPATH puts deroruv-cli on the
#                   user's PATH; the language page offers the three
#                   languages; each uninstall leaves nothing of the program
#                   (files, shortcut, registry, PATH);
#   the manifests   the winget YAML and the Scoop JSON parse, name this
#                   version and the packages' SHA-256.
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
for tool in lintian wrestool icotool python3 Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "packages_test: $tool is missing (run scripts/setup.sh --for windows)" >&2; exit 1; }
done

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

# An image to check: deroruv-cli's check prints the operations' (translated)
# lines without a reader.
head -c 131072 /dev/zero >"$work/image.ws"

# ---- the .deb -------------------------------------------------------------------

if [ "$deb" -eq 1 ]; then
  file=$packages/deroruv_${version}_amd64.deb
  found "$file"
  echo "packages_test: $(basename "$file")"
  if dpkg-query -W -f='${Status}' deroruv 2>/dev/null | grep -q "install ok installed"; then
    echo "packages_test: a deroruv package is installed already; remove it first (dpkg -r deroruv)" >&2
    exit 1
  fi
  lintian --fail-on error,warning "$file" >"$work/lintian.log" 2>&1 &&
    pass "lintian: no error, no warning" ||
    { sed 's/^/        /' "$work/lintian.log" >&2; fail "lintian: no error, no warning"; }
  check "its dependencies name the Qt libraries" bash -c "dpkg-deb -f '$file' Depends | grep -q libqt5widgets5"
  check "its dependencies name a CJK font" bash -c "dpkg-deb -f '$file' Depends | grep -q fonts-wqy-microhei"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$file" >"$work/deb-install.log" 2>&1 ||
    { cat "$work/deb-install.log" >&2; fail "apt-get installs it"; }
  dpkg -L deroruv >"$work/deb-files" 2>/dev/null || true
  check "deroruv-cli --version names the version" bash -c "/usr/bin/deroruv-cli --version | grep -q 'deroruv-cli $version'"
  # The whole output first: deroruv-cli ends with exit code 1 when a reader
  # of its output goes away early (head -n1 would).
  # The image is blank: the check calls it suspect (exit code 4), and only
  # its language matters here.
  speaks() {
    local lines
    lines=$(env -u LC_ALL -u LC_MESSAGES LANG="$1" /usr/bin/deroruv-cli check "$work/image.ws" \
            --no-dat-folder 2>/dev/null) || [ $? -eq 4 ] || return 1
    [[ "${lines%%$'\n'*}" == "$2"* ]]
  }
  check "deroruv-cli speaks English under LANG=en_US.UTF-8" speaks en_US.UTF-8 "Checking file"
  check "deroruv-cli speaks Chinese under LANG=zh_CN.UTF-8" speaks zh_CN.UTF-8 "正在检查文件"
  check "deroruv-cli speaks Japanese under LANG=ja_JP.UTF-8" speaks ja_JP.UTF-8 "ファイルを検査中"
  check "no catalogue in /usr/bin" bash -c "! ls /usr/bin/*.qm >/dev/null 2>&1"
  code=0
  LANG=zh_CN.UTF-8 QT_QPA_PLATFORM=offscreen timeout 5 /usr/bin/deroruv >"$work/deb-window.log" 2>&1 || code=$?
  check "deroruv starts offscreen and runs until stopped" test "$code" -eq 124
  check "its manual pages are installed" bash -c "man -w deroruv >/dev/null && man -w deroruv-cli >/dev/null"
  check "its desktop entry and icons are installed" \
    test -f /usr/share/applications/deroruv.desktop -a -f /usr/share/icons/hicolor/256x256/apps/deroruv.png
  check "its documentation is installed where the About page looks" test -f /usr/share/doc/deroruv/README.md
  dpkg -r deroruv >"$work/deb-remove.log" 2>&1 || { cat "$work/deb-remove.log" >&2; fail "dpkg removes it"; }
  left=$(while read -r f; do [ -f "$f" ] && echo "$f"; done <"$work/deb-files" || true)
  check "removing it leaves none of its files" test -z "$left"
fi

# ---- Windows: the programs, the zip, the installer, the manifests --------------------

if [ "$windows" -eq 1 ]; then
  top=deroruv-$version-win64
  zip_file=$packages/$top.zip
  installer=$packages/$top.exe
  found "$zip_file"
  found "$installer"
  . "$root/scripts/wine-reader.sh"
  wine_find "$work"
  export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # An English Windows (Wine takes its display language from the locale; C
  # is English), whose file names reach it as UTF-8.
  export LC_ALL=C.UTF-8
  # Xvfb picks a free display itself (others may run beside this test).
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "packages_test: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$(cat "$work/display")
  timeout "$wine_timeout" "$wine" wineboot -i >/dev/null 2>&1 || wine_fail "creating the Wine prefix failed"
  cp /usr/share/wine/fonts/tahoma.ttf "$WINEPREFIX/drive_c/windows/Fonts/"

  echo "packages_test: $(basename "$zip_file")"
  unzip -q "$zip_file" -d "$work/zip"
  z=$work/zip/$top
  for f in deroruv.exe deroruv-cli.exe README.txt LICENSE.txt \
           languages/deroruv_chs.qm languages/qtbase_zh_CN.qm languages/deroruv_jpn.qm languages/qtbase_ja.qm \
           doc/README.md doc/LICENSE doc/THIRD-PARTY-NOTICES.md doc/qt/LICENSE.LGPL3.txt doc/qt/COPYRIGHT.txt; do
    check "the zip holds $f" test -f "$z/$f"
  done
  check "the zip has no catalogue beside the programs" bash -c "! ls '$z'/*.qm >/dev/null 2>&1"
  check "README.txt says how to choose a language" grep -q 'languages\\deroruv_chs.qm' "$z/README.txt"

  # Version information and manifests, read back from the built files.
  version_info() { wrestool -x --raw -t16 "$1" | iconv -f UTF-16LE -t UTF-8 2>/dev/null | tr '\0' '\n'; }
  for exe in deroruv.exe deroruv-cli.exe; do
    version_info "$z/$exe" >"$work/$exe.version"
    for key in "ProductName:Halvo Driver" "ProductVersion:$version" "FileVersion:$version" \
               "CompanyName:deroruv developers" "OriginalFilename:$exe" "LegalCopyright:Copyright ©"; do
      check "$exe: version information $key" \
        python3 -c 'import sys; lines = [l.strip() for l in open(sys.argv[1]) if l.strip()]; k, v = sys.argv[2].split(":", 1); i = [j for j, l in enumerate(lines) if l.endswith(k)]; sys.exit(not (i and lines[i[0] + 1].startswith(v)))' \
        "$work/$exe.version" "$key"
    done
    check "$exe: a description of its own" grep -q "${exe%.exe}" "$work/$exe.version"
    wrestool -x --raw -t24 "$z/$exe" >"$work/$exe.manifest"
    for want in 'level="asInvoker"' '>PerMonitorV2<' '<longPathAware[^>]*>true<' \
                '<activeCodePage[^>]*>UTF-8<' 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' \
                'name="Microsoft.Windows.Common-Controls"'; do
      check "$exe: manifest has $want" grep -q "$want" "$work/$exe.manifest"
    done
    check "$exe: manifest is well-formed XML" \
      python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$work/$exe.manifest"
    wrestool -x -t14 "$z/$exe" >"$work/$exe.ico"
    check "$exe: icon of 16, 32, 48 and 256 px" bash -c \
      "[ \"\$(icotool -l '$work/$exe.ico' | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')\" = '16 32 48 256 ' ]"
    check "$exe: no link time stamp" bash -c \
      "x86_64-w64-mingw32-objdump -p '$z/$exe' | grep -q 'Time/Date.*1970'"
  done
  version_info "$installer" >"$work/installer.version"
  check "the installer: version information names the product and version" \
    bash -c "grep -qx 'Halvo Driver' '$work/installer.version' && grep -qx '$version' '$work/installer.version'"
  imports=$(x86_64-w64-mingw32-objdump -p "$z/deroruv.exe" | sed -n 's/.*DLL Name: //p' | tr 'A-Z' 'a-z')
  check "deroruv.exe needs only system DLLs" bash -c "! grep -qiE '^(qt5|lib|mingw)' <<<'$imports'"
  check "deroruv.exe is stripped" bash -c "[ $(stat -c %s "$z/deroruv.exe") -lt 25000000 ]"

  # The window's title says its language ("build" or "构建").
  window_title() {
    "$wine" "$1" </dev/null >/dev/null 2>&1 &
    local pid=$! title=""
    for _ in $(seq 200); do
      title=$(xdotool search --onlyvisible --name '^Halvo Driver' getwindowname 2>/dev/null | head -n1 || true)
      [ -n "$title" ] && break
      sleep 0.1
    done
    "$wine" taskkill /f /im deroruv.exe >/dev/null 2>&1 || true
    wait "$pid" 2>/dev/null || true
    echo "$title"
  }
  starts_in() {
    local title
    title=$(window_title "$1")
    case "$2" in
      English) [[ "$title" == "Halvo Driver $version build - "* ]] ;;
      Chinese) [[ "$title" == "Halvo Driver $version 构建 - "* ]] ;;
    esac
  }
  check "the zip's deroruv-cli.exe runs" bash -c "'$wine' '$z/deroruv-cli.exe' --version | grep -q 'deroruv-cli $version'"
  check "the zip's deroruv.exe starts in English" starts_in "$z/deroruv.exe" English
  cp "$z/languages/deroruv_chs.qm" "$z/"
  check "with deroruv_chs.qm copied beside it, in Chinese" starts_in "$z/deroruv.exe" Chinese

  echo "packages_test: $(basename "$installer")"
  uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\deroruv'
  # Nothing of the program in the registry (HKLM and HKCU) or in the prefix's
  # files, but the user's data folder.
  nothing_left() {
    local hive
    for hive in HKEY_LOCAL_MACHINE HKEY_CURRENT_USER; do
      "$wine" regedit /E "$work/$hive.reg" "$hive" >/dev/null 2>&1
      iconv -f UTF-16LE -t UTF-8 "$work/$hive.reg" | grep -qiE 'deroruv|Halvo' && return 1
    done
    ! find "$WINEPREFIX/drive_c" \( -iname '*deroruv*' -o -iname '*Halvo*' \) \
      ! -path '*/AppData/Roaming/deroruv*' | grep -q .
  }
  # The working folder stored in a shortcut (.lnk: the Shell Link format).
  shortcut_folder() {
    python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
flags = struct.unpack_from("<I", data, 20)[0]
pos = 76
if flags & 0x01:  # an ID list
    pos += 2 + struct.unpack_from("<H", data, pos)[0]
if flags & 0x02:  # link info
    pos += struct.unpack_from("<I", data, pos)[0]
unicode = flags & 0x80
for bit in (0x04, 0x08, 0x10):  # name, relative path, working folder
    if not flags & bit:
        continue
    count = struct.unpack_from("<H", data, pos)[0]
    size = count * (2 if unicode else 1)
    text = data[pos + 2:pos + 2 + size].decode("utf-16-le" if unicode else "mbcs")
    pos += 2 + size
    if bit == 0x10:
        print(text.rstrip("\0"))
PY
  }
  # A silent install under the display language of LOCALE.
  install_silently() {
    local locale=$1
    shift
    env LC_ALL="$locale" timeout "$wine_timeout" "$wine" "$installer" /S "$@" >/dev/null 2>&1 ||
      fail "the installer ran ($*)"
    timeout "$wine_timeout" wineserver -w || true
  }
  # The uninstaller copies itself away and runs from there: wait for it.
  uninstall_silently() {
    local quiet
    quiet=$("$wine" reg query "$1\\$uninstall_key" /v QuietUninstallString 2>/dev/null |
            sed -n 's/.*REG_SZ *//p' | tr -d '\r')
    check "Add/Remove Programs has a quiet uninstall command" test -n "$quiet"
    # "C:\...\Uninstall.exe" /AllUsers /S
    local program=${quiet#\"} && program=${program%%\"*}
    read -r -a arguments <<<"${quiet##*\"}"
    timeout "$wine_timeout" "$wine" "$program" "${arguments[@]}" >/dev/null 2>&1 || fail "the uninstaller ran"
    timeout "$wine_timeout" wineserver -w || true
  }

  # For anyone, by the display language (English).
  installed=$WINEPREFIX/drive_c/Program\ Files/deroruv
  shortcut=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Halvo\ Driver.lnk
  install_silently C.UTF-8
  check "the installer put the programs in Program Files" test -f "$installed/deroruv.exe" -a -f "$installed/deroruv-cli.exe"
  check "an English install has no catalogue beside them" bash -c "! ls '$installed'/*.qm >/dev/null 2>&1"
  check "the Start menu has Halvo Driver" test -f "$shortcut"
  check "the shortcut starts in the user's Documents" \
    test "$(shortcut_folder "$shortcut")" = '%USERPROFILE%\Documents'
  # The entry, read once. When it cannot be read, what Wine and reg said is
  # shown, so that a program that never ran is told from a missing value.
  entry=$(WINEDEBUG=err+all,fixme-all "$wine" reg query "HKLM\\$uninstall_key" 2>"$work/entry.err" |
          tr -d '\r') || { echo "        reg query ended with exit code $?:" && sed 's/^/        /' "$work/entry.err"; } >&2
  for value in DisplayName DisplayVersion Publisher InstallLocation UninstallString QuietUninstallString \
               EstimatedSize HelpLink DisplayIcon; do
    check "Add/Remove Programs entry has $value" grep -qE "^ +$value +REG_" <<<"$entry"
  done
  check "the installed deroruv-cli.exe runs" bash -c "'$wine' '$installed/deroruv-cli.exe' --version | grep -q 'deroruv-cli $version'"
  check "a silent install under an English Windows starts in English" starts_in "$installed/deroruv.exe" English
  uninstall_silently HKLM
  check "uninstalling removed the program's folder" test ! -e "$installed"
  check "uninstalling removed the Start-menu shortcut" test ! -e "$shortcut"
  check "uninstalling left nothing of the program" nothing_left

  # By the display language (Chinese).
  install_silently zh_CN.UTF-8
  check "a silent install under a Chinese Windows starts in Chinese" starts_in "$installed/deroruv.exe" Chinese
  check "  with only the Chinese catalogues beside it" bash -c \
    "cd '$installed' && [ \"\$(ls *.qm | tr '\n' ' ')\" = 'deroruv_chs.qm qtbase_zh_CN.qm ' ]"
  uninstall_silently HKLM
  check "uninstalling left nothing of the program" nothing_left

  # For the user alone, Chinese chosen, on the PATH.
  "$wine" reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d 'C:\tools' /f >/dev/null 2>&1
  install_silently C.UTF-8 /CurrentUser /LANG=chs /ADDTOPATH
  mine=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/Programs/deroruv/deroruv.exe' | head -n1)
  mine=$(dirname "${mine:-/nonexistent/deroruv.exe}")
  check "an install for the user goes into the user's programs folder" test -f "$mine/deroruv.exe"
  check "/LANG=chs starts it in Chinese" starts_in "$mine/deroruv.exe" Chinese
  path=$("$wine" reg query 'HKCU\Environment' /v Path 2>/dev/null | sed -n 's/.*REG_EXPAND_SZ *//p' | tr -d '\r')
  check "/ADDTOPATH added its folder to the user's PATH" bash -c "[[ '$path' == 'C:\\tools;'*'\\Programs\\deroruv' ]]"
  check "the Add/Remove Programs entry is the user's" \
    bash -c "'$wine' reg query 'HKCU\\$uninstall_key' /v InstallLocation >/dev/null 2>&1"
  uninstall_silently HKCU
  path=$("$wine" reg query 'HKCU\Environment' /v Path 2>/dev/null | sed -n 's/.*REG_EXPAND_SZ *//p' | tr -d '\r')
  check "uninstalling gave the PATH back as it was" test "$path" = 'C:\tools'
  "$wine" reg delete 'HKCU\Environment' /v Path /f >/dev/null 2>&1
  check "uninstalling left nothing of the program" nothing_left
  check "a /LANG= it does not know is refused" bash -c "! timeout $wine_timeout '$wine' '$installer' /S /LANG=fr"

  # The language page, as a user sees it: the three languages, the display
  # language's chosen (the installer is left there and ended).
  "$wine" "$installer" </dev/null >/dev/null 2>&1 &
  pid=$!
  page=""
  for _ in $(seq 200); do
    page=$(xdotool search --onlyvisible --name 'Halvo Driver' 2>/dev/null | head -n1 || true)
    [ -n "$page" ] && break
    sleep 0.1
  done
  if [ -n "$page" ]; then
    sleep 1
    xdotool windowfocus --sync "$page" key Return # the licence: I Agree
    sleep 1
    xdotool key Return # for anyone
    sleep 1
    import -window root "$work/language-page.png"
    [ -z "${DERORUV_SCREENSHOTS:-}" ] || cp "$work/language-page.png" "$DERORUV_SCREENSHOTS/"
  fi
  "$wine" taskkill /f /im "$(basename "$installer")" >/dev/null 2>&1 || true
  wait "$pid" 2>/dev/null || true
  check "the installer's window opened" test -n "$page"

  echo "packages_test: the winget and Scoop manifests"
  check "the manifests name this version and the packages' SHA-256" python3 - "$packages" "$version" <<'PY'
import hashlib, json, pathlib, sys, yaml
packages, version = pathlib.Path(sys.argv[1]), sys.argv[2]
sha = lambda name: hashlib.sha256((packages / name).read_bytes()).hexdigest()
installer, archive = f"deroruv-{version}-win64.exe", f"deroruv-{version}-win64.zip"
winget = {p.name: yaml.safe_load(p.read_text()) for p in (packages / "manifests/winget").glob("*.yaml")}
types = {m["ManifestType"]: m for m in winget.values()}
assert set(types) == {"version", "installer", "defaultLocale"}, types.keys()
for m in winget.values():
    assert m["PackageIdentifier"] == "deroruv.HalvoDriver" and m["PackageVersion"] == version, m
    assert m["ManifestVersion"] == "1.6.0", m
assert types["version"]["DefaultLocale"] == types["defaultLocale"]["PackageLocale"] == "en-US"
for key in ("Publisher", "PackageName", "License", "ShortDescription"):
    assert types["defaultLocale"][key], key
scopes = set()
for i in types["installer"]["Installers"]:
    assert i["Architecture"] == "x64" and i["InstallerUrl"].endswith("/" + installer), i
    assert i["InstallerSha256"] == sha(installer), i
    scopes.add(i["Scope"])
assert scopes == {"machine", "user"}, scopes
scoop = json.loads((packages / "manifests/scoop/deroruv.json").read_text())
assert scoop["version"] == version and scoop["license"] and scoop["homepage"], scoop
build = scoop["architecture"]["64bit"]
assert build["url"].endswith("/" + archive) and build["hash"] == sha(archive), build
assert scoop["bin"] == "deroruv-cli.exe", scoop
PY
  check "SHA256SUMS lists every package" bash -c "cd '$packages' && sha256sum --check --quiet SHA256SUMS"
fi

if [ "$failures" -gt 0 ]; then
  echo "packages_test: $failures checks failed" >&2
  exit 1
fi
echo "packages_test: every package installs, runs and uninstalls"
