#!/usr/bin/env bash
# Makes the Windows packages of build/windows and tests them under wine, in
# the wine prefix $WINEPREFIX on the X server $DISPLAY (scripts/windows-test.sh
# sets both up):
#
# - the zip: unpacked elsewhere, its programs run with plain wine (no DLL
#   path of the build's), print their version, and the window opens and
#   closes with exit status 0 (so the DLLs and plugins in it are enough);
# - the installer: run silently, it leaves the programs, the licence and the
#   Start-menu entry "Lotrix Monitor"; the installed lotrix.exe prints the
#   version and the registry holds the installer's keys; the uninstaller,
#   run silently, removes every file it installed, the entry and every
#   registry key of the program's (of its publisher too), and leaves the run
#   logs that were written into the installation folder.
set -euo pipefail
cd "$(dirname "$0")/.."

: "${WINEPREFIX:?the wine prefix of the tests}" "${DISPLAY:?the X server of that prefix}"
export WINEDEBUG=-all
version=$(sed -n 's/^project(LotrixMonitor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=lotrix-$version-windows-x64
packages=build/windows/package

fail() {
  echo "windows-package-test: $*" >&2
  exit 1
}
# Plain wine, none of the build's DLL folders, no Qt variables.
plain_wine() { env -u WINEPATH -u QT_PLUGIN_PATH -u QT_QPA_PLATFORM wine "$@" </dev/null; }
# The first line a program prints, CR removed.
first_line() { plain_wine "$@" 2>/dev/null | head -n 1 | tr -d '\r'; }
# The registry keys that the installer makes, as `reg export` names them
# ("[HKEY_LOCAL_MACHINE\Software\<publisher>\Lotrix Monitor]"), in the
# machine's and the user's software registry.
vendor=$(sed -n 's/^set(CPACK_PACKAGE_VENDOR "\(.*\)")$/\1/p' cmake/WindowsPackaging.cmake)
[ -n "$vendor" ] || fail "no CPACK_PACKAGE_VENDOR in cmake/WindowsPackaging.cmake"
registry_of_ours() {
  local root
  for root in 'HKLM\Software' 'HKCU\Software'; do
    plain_wine reg export "$root" "$work/registry.reg" /y >/dev/null 2>&1 || fail "cannot export $root"
    iconv -f UTF-16LE -t UTF-8 "$work/registry.reg" | tr -d '\r' |
      grep -F -e "\\$vendor]" -e "\\$vendor\\" -e '\Uninstall\Lotrix Monitor]' || true
  done
}

rm -rf "$packages"
cpack --config build/windows/CPackConfig.cmake -B "$packages" >/dev/null
zip=$packages/$name.zip
installer=$packages/$name.exe
[ -f "$zip" ] && [ -f "$installer" ] || fail "cpack made no $name.zip or $name.exe"
printf 'zip %s: %d bytes; installer %s: %d bytes\n' "$zip" "$(stat -c %s "$zip")" \
  "$installer" "$(stat -c %s "$installer")"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "-- the zip"
(cd "$work" && unzip -q "$OLDPWD/$zip")
unpacked=$work/$name
[ "$(first_line "$unpacked/lotrix.exe" --version)" = "lotrix $version" ] || fail "lotrix.exe --version from the zip"
[ "$(first_line "$unpacked/lotrix-decode.exe" --version)" = "lotrix-decode $version" ] ||
  fail "lotrix-decode.exe --version from the zip"
[ "$(first_line "$unpacked/lotrix-runs.exe" --version)" = "lotrix-runs $version" ] ||
  fail "lotrix-runs.exe --version from the zip"
plain_wine "$unpacked/lotrix.exe" >/dev/null 2>"$work/window.err" &
monitor=$!
window=
for _ in $(seq 60); do
  window=$(xdotool search --name '^Lotrix V1.0$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.5
done
[ -n "$window" ] || { kill "$monitor"; fail "the window of the zip's lotrix.exe did not open: $(cat "$work/window.err")"; }
sleep 1
# Wine draws the caption: its close button lies 13 pixels left of the window's right edge.
width=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
xdotool mousemove --window "$window" $((width - 13)) 12 click 1
status=0
for _ in $(seq 40); do
  kill -0 "$monitor" 2>/dev/null || break
  sleep 0.5
done
if kill -0 "$monitor" 2>/dev/null; then
  kill "$monitor"
  fail "the zip's lotrix.exe did not end when its window was closed"
fi
wait "$monitor" || status=$?
[ "$status" -eq 0 ] || fail "the zip's lotrix.exe ended with status $status"
echo "ok: versions printed, the window opened and closed with status 0"

echo "-- the installer"
target="C:\\lotrix-package-test-$$"
unix_target=$WINEPREFIX/drive_c/lotrix-package-test-$$
plain_wine "$installer" /S "/D=$target" >/dev/null 2>&1 || fail "the installer failed"
for file in lotrix.exe lotrix-decode.exe lotrix-runs.exe Qt6Core.dll platforms/qwindows.dll LICENSE.txt README.txt Uninstall.exe; do
  [ -f "$unix_target/$file" ] || fail "the installer left no $file"
done
shortcut=$(find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/Lotrix Monitor/Lotrix Monitor.lnk' | head -n 1)
[ -n "$shortcut" ] || fail "the installer made no Start-menu entry \"Lotrix Monitor\""
[ "$(first_line "$unix_target/lotrix.exe" --version)" = "lotrix $version" ] || fail "the installed lotrix.exe --version"
installed=$(registry_of_ours)
for key in "\\$vendor]" "\\$vendor\\Lotrix Monitor]" '\Uninstall\Lotrix Monitor]'; do
  grep -qF "$key" <<<"$installed" || fail "the installer made no registry key ending in $key: $installed"
done
echo "ok: installed with the Start-menu entry and its registry keys; lotrix.exe --version prints lotrix $version"

# A run log that the user had written into the installation folder.
mkdir -p "$unix_target/runs"
echo "time,thermocouple" >"$unix_target/runs/lotrix-20260301-120000.csv"

# The uninstaller runs a copy of itself and returns at once: wait for it
# (its registry keys go last).
plain_wine "$unix_target/Uninstall.exe" /S >/dev/null 2>&1 || fail "the uninstaller failed"
left=
for _ in $(seq 60); do
  left=$( (cd "$unix_target" && find . -mindepth 1 | sort | tr '\n' ' ') )
  [ "$left" = "./runs ./runs/lotrix-20260301-120000.csv " ] && [ -z "$(registry_of_ours)" ] && break
  sleep 0.5
done
[ "$left" = "./runs ./runs/lotrix-20260301-120000.csv " ] || fail "the uninstaller left: $left"
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start-menu entry"
remaining=$(registry_of_ours)
[ -z "$remaining" ] || fail "the uninstaller left in the registry: $remaining"
rm -rf "$unix_target"
echo "ok: the uninstaller removed every file, the entry and the registry keys, and left the run log"
