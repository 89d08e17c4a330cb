#!/usr/bin/env bash
# Checks what a desktop user installs, from the build folder given (default
# build/default, already built): the installed desktop entry and metainfo
# pass their validators, every manual page renders, the installed monitor
# answers --version and --help offscreen, and the Debian package builds with
# library dependencies, stripped programs and every dependency installable.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/usr" >/dev/null
share=$stage/usr/share

echo "desktop entry:"
desktop-file-validate "$share/applications/org.lotrix.Monitor.desktop"
echo "  valid"

echo "metainfo:"
appstreamcli validate --no-net "$share/metainfo/org.lotrix.Monitor.metainfo.xml"

echo "manual pages:"
for page in "$share"/man/man1/*.1.gz; do
  # Warnings of the formatter count as failures.
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then echo "$page: $warnings" >&2; exit 1; fi
  LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" | grep -q "^NAME" || {
    echo "$page renders no NAME section" >&2; exit 1; }
  echo "  $(basename "$page") renders"
done

echo "installed programs:"
for program in lotrix lotrix-sim lotrix-decode; do
  QT_QPA_PLATFORM=offscreen "$stage/usr/bin/$program" --version
  QT_QPA_PLATFORM=offscreen "$stage/usr/bin/$program" --help >/dev/null
done

echo "Debian package:"
rm -f "$build"/package/lotrix_*.deb
(cd "$build" && cpack -G DEB -B "$PWD/package" >/dev/null)
deb=$(ls "$build"/package/lotrix_*.deb)
echo "  $deb"
depends=$(dpkg-deb -f "$deb" Depends)
echo "  Depends: $depends"
case "$depends" in
  *libqt6widgets6*) ;;
  *) echo "the package does not depend on the Qt libraries: $depends" >&2; exit 1 ;;
esac
mkdir "$stage/deb"
dpkg-deb -x "$deb" "$stage/deb"
for program in "$stage"/deb/usr/bin/*; do
  file "$program" | grep -q ", stripped" || { echo "$(basename "$program") is not stripped" >&2; exit 1; }
  QT_QPA_PLATFORM=offscreen "$program" --version >/dev/null
done
echo "  programs stripped, and they run"
# Every dependency resolves from the archive (a dry run: nothing is installed).
apt-get install --simulate -q "$PWD/$deb" >/dev/null
echo "  installable with apt"
