#!/usr/bin/env bash
# Runs a Windows program of this build under wine: the cross-compiling
# emulator of the Windows build (ctest runs each test program through it).
#
#   scripts/wine-run.sh [--dlls DIR]... PROGRAM.exe [ARGUMENT]...
#
# The program finds the mingw runtime DLLs and each DIR's (Qt's bin folder)
# on its DLL path, and Qt's plugins beside the first DIR. Wine's own
# diagnostics are off unless WINEDEBUG says otherwise. The wine prefix is
# $WINEPREFIX; scripts/wine-prefix.sh makes one and starts its wineserver.
set -euo pipefail

compiler=x86_64-w64-mingw32-g++-posix
paths=("$(dirname "$($compiler -print-file-name=libstdc++-6.dll)")"
       "$(dirname "$($compiler -print-file-name=libwinpthread-1.dll)")")
plugins=
while [ "${1:-}" = --dlls ]; do
  paths+=("$2")
  [ -n "$plugins" ] || plugins=$(dirname "$2")/plugins
  shift 2
done

winepath=
for path in "${paths[@]}"; do winepath+="${winepath:+;}Z:$path"; done
export WINEPATH="$winepath${WINEPATH:+;$WINEPATH}"
[ -z "$plugins" ] || export QT_PLUGIN_PATH="Z:$plugins"
# Wine keeps QT_* variables from Windows programs unless they come as
# WINEQT_* (then without the prefix): QT_QPA_PLATFORM=offscreen of a test.
while IFS='=' read -r name _; do
  [[ $name == QT_* ]] && export "WINE$name=${!name}"
done < <(env)
export WINEDEBUG=${WINEDEBUG:--all}
exec wine "$@"
