#!/usr/bin/env bash
# The wine prefix that the Windows tests run in, with its wineserver kept
# running:
#
#   scripts/wine-prefix.sh start PREFIX   make PREFIX if needed, start its server
#   scripts/wine-prefix.sh stop PREFIX    end its server
#
# A persistent wineserver started here, with its output away from the
# caller's, is what every test's wine then talks to: a server that the first
# test's wine started would keep ctest's output pipe open, and each test would
# wait for it. Without a window manager, wine stalls the GUI thread for about
# 2 s when a window closes unless its X11 driver leaves the windows unmanaged
# (Managed=N), which the prefix is given. Wine has no Arial or Times New
# Roman: the prefix takes Debian's metric-compatible Liberation faces for
# them, as fontconfig does on Linux. Qt's offscreen platform, which the
# widget tests use, reads fonts from files only: PREFIX/qt-fonts holds wine's
# faces (MS Sans Serif, Tahoma) and the Liberation ones, for QT_QPA_FONTDIR.
set -euo pipefail

action=${1:?usage: wine-prefix.sh start|stop PREFIX}
prefix=$(realpath -m "${2:?usage: wine-prefix.sh start|stop PREFIX}")
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

case $action in
  start)
    mkdir -p "$prefix"
    wineserver -p </dev/null >/dev/null 2>&1 || true  # already running: kept
    if [ ! -f "$prefix/system.reg" ]; then
      started=$(date +%s)
      wine wineboot -i </dev/null >/dev/null 2>&1
      wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
      for pair in "Arial=Liberation Sans" "Times New Roman=Liberation Serif" "Courier New=Liberation Mono"; do
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${pair%%=*}" /d "${pair#*=}" /f \
          </dev/null >/dev/null 2>&1
      done
      echo "wine prefix $prefix made in $(($(date +%s) - started)) s"
    fi
    mkdir -p "$prefix/qt-fonts"
    ln -sf /usr/share/wine/fonts/*.ttf /usr/share/fonts/truetype/liberation/*.ttf "$prefix/qt-fonts/"
    # One wine command, so the server is up and the prefix loaded.
    wine cmd /c exit </dev/null >/dev/null 2>&1
    ;;
  stop)
    wineserver -k </dev/null >/dev/null 2>&1 || true
    ;;
  *)
    echo "usage: wine-prefix.sh start|stop PREFIX" >&2
    exit 2
    ;;
esac
