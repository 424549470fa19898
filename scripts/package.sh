#!/usr/bin/env bash
# Makes every package, named with the program's version, into packages/,
# with SHA256SUMS beside them:
#   deroruv_<version>_amd64.deb      Linux (Debian 12), from a release build
#                                    in build-package/
#   deroruv-<version>-win64.zip      Windows, portable: the programs in
#                                    English, the catalogues in languages\,
#                                    README.txt, LICENSE.txt, the documents
#   deroruv-<version>-win64.exe      the installer (NSIS), from the same
#                                    files; both from the Windows build that
#                                    scripts/windows.sh makes
#   manifests/winget/*.yaml,         the winget and Scoop manifests, with
#   manifests/scoop/deroruv.json     the packages' SHA-256
#
#   scripts/package.sh [--linux-only | --windows-only] [--test] [--again]
#
# The same commit gives the same bytes: every time stamp is the last
# commit's (SOURCE_DATE_EPOCH), the archives list their files sorted.
# --again builds everything once more in build folders of their own
# (build-package-again/, build-windows-app-again/) into packages-again/:
# scripts/windows.sh compares the two SHA256SUMS.
# --test then installs each package and checks it (tests/packages_test.sh):
# the .deb with apt (as root: it installs into /usr and removes itself
# again, and lintian looks at it), the zip and the installer under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

linux=1 windows=1 test=0 again=""
while [ $# -gt 0 ]; do
  case "$1" in
    --linux-only) windows=0; shift ;;
    --windows-only) linux=0; shift ;;
    --test) test=1; shift ;;
    --again) again=-again; shift ;;
    *) echo "usage: scripts/package.sh [--linux-only | --windows-only] [--test] [--again]" >&2; exit 2 ;;
  esac
done

version=$(sed -n 's/^project(deroruv VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
out=$root/packages$again
rm -rf "$out" && mkdir -p "$out"
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
export SOURCE_DATE_EPOCH

# Quiet unless a step fails: then its log is shown.
quietly() {
  local log=$1
  shift
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    echo "package: $* failed" >&2
    exit 1
  fi
}

scripts/setup.sh --for windows # installs only: the builds are below

if [ "$linux" -eq 1 ]; then
  build=build-package$again
  echo "package: the .deb ($build/)"
  mkdir -p "$build"
  quietly "$build/configure.log" cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DDERORUV_BUILD_TESTS=OFF -DDERORUV_WITH_FUSE=OFF -DDERORUV_WERROR="${DERORUV_WERROR:-OFF}"
  quietly "$build/build.log" cmake --build "$build" --parallel "$(nproc)"
  (cd "$build" && quietly cpack.log cpack -G DEB -B "$out")
  rm -rf "$out/_CPack_Packages"
fi

if [ "$windows" -eq 1 ]; then
  app=$root/build-windows-app$again
  # The Windows build (kept up to date; fast when it is).
  DERORUV_WINDOWS_BUILD_DIR=$app scripts/windows.sh --build-only
  echo "package: the Windows zip and installer (from $app/)"
  name=deroruv-$version-win64
  stage=$app/stage/$name
  rm -rf "$app/stage"
  # The programs are stripped when linked (a strip now would stamp the
  # time into them).
  quietly "$app/stage.log" cmake --install "$app" --prefix "$stage"
  find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  # Sorted, without extra fields (owners, times beyond the DOS one), in UTC.
  (export TZ=UTC && cd "$app/stage" && find "$name" -type f | LC_ALL=C sort |
     quietly "$app/zip.log" zip -X -9 -q "$out/$name.zip" -@)
  quietly "$app/makensis.log" makensis -V2 -INPUTCHARSET UTF8 "-DSTAGE=$stage" \
    "-DOUTFILE=$out/$name.exe" "$app/packaging/installer.nsi"
  zip_sha=$(sha256sum "$out/$name.zip" | cut -d' ' -f1)
  installer_sha=$(sha256sum "$out/$name.exe" | cut -d' ' -f1)
  for manifest in winget/deroruv.HalvoDriver.yaml winget/deroruv.HalvoDriver.installer.yaml \
                  winget/deroruv.HalvoDriver.locale.en-US.yaml scoop/deroruv.json; do
    mkdir -p "$(dirname "$out/manifests/$manifest")"
    sed -e "s/{{ZIP_SHA256}}/$zip_sha/g" -e "s/{{INSTALLER_SHA256}}/$installer_sha/g" \
      "$app/packaging/$manifest" >"$out/manifests/$manifest"
  done
fi

(cd "$out" && find . -type f ! -name SHA256SUMS | sed 's|^\./||' | LC_ALL=C sort |
   xargs -d '\n' sha256sum >SHA256SUMS)
ls -l "$out"
cat "$out/SHA256SUMS"

if [ "$test" -eq 1 ]; then
  bash tests/packages_test.sh --packages "$out" \
    $([ "$linux" -eq 1 ] || echo --no-deb) $([ "$windows" -eq 1 ] || echo --no-windows)
fi
