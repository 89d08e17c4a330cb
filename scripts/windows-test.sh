#!/usr/bin/env bash
# The Windows step of the tests: the dependencies (from the cache, or built
# when absent), the cross-build with warnings as errors, every Windows test
# program under wine, the end-to-end run of lotrix.exe against this tree's
# Linux simulator and of lotrix-decode.exe against its Linux decoder (built
# in build/werror), and the zip and the installer, with the installer run
# silently and then removed. Prints each step's duration at its end (or adds
# them to the table of scripts/test.sh when it runs this). Exits non-zero
# when anything fails.
#
# The wine prefix is build/windows/wine. Its wineserver and an Xvfb for its
# desktop run for the step and are ended at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/steps.sh
jobs=${LOTRIX_JOBS:-$(nproc)}

step "Windows: Qt and googletest for mingw-w64 (from the cache, or built when absent)"
started=$(date +%s)
scripts/windows-deps.sh
deps=$(scripts/windows-deps.sh --prefix)
echo "dependencies ready in $(($(date +%s) - started)) s"

step "Windows: cross-build (warnings as errors)"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"

# Wine shows its desktop on the X server it meets when its server starts.
# -noreset: a reset when the last client goes can leave the server taking no
# client at all when another X server tried the same number meanwhile.
prefix=build/windows/wine
xvfb_pid=
cleanup() {
  scripts/wine-prefix.sh stop "$prefix"
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap 'status=$?; cleanup; [ "$status" -eq 0 ] || step_table failed' EXIT
exec 8< <(exec Xvfb -displayfd 1 -noreset -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r -t 30 display <&8
export DISPLAY=:$display
scripts/wine-prefix.sh start "$prefix"

step "Windows: tests under wine"
# Excluded:
# - the graph's label-spacing case at the designed size counts the sample
#   labels that Linux's faces leave after thinning; wine's own MS Sans Serif
#   is narrower, so more of them fit (the spacing rule itself is tested by the
#   other cases, which pass);
# - the run log fed 6000 records at once must write them all within the
#   close's 3 s: every row is flushed, and under wine each flush is an fsync
#   through the wineserver, which a loaded machine makes miss the bound (the
#   files it checks are tested by the other run log tests, which pass).
ctest --preset windows -j "$jobs" --repeat until-pass:2 \
  -E '^(LabelSpacing\.AtTheDesignedSizeEverySecondSampleLabelAndEveryValueLabelStay|RunLogWithLineFaults\.GivesOnePairOfFilesPerSimulatedRun)$'

step "Windows: lotrix.exe under wine against the simulator, lotrix-decode.exe against the Linux decoder"
cmake --preset werror -DLOTRIX_WINDOWS_MONITOR="$PWD/build/windows/src/app/lotrix.exe" \
  -DLOTRIX_WINDOWS_DECODE="$PWD/build/windows/tools/decode/lotrix-decode.exe" \
  -DLOTRIX_WINDOWS_QT_BIN="$deps/qt/bin" >/dev/null
cmake --build build/werror -j "$jobs" --target windows_e2e_tests lotrix-sim lotrix-decode
WINEPREFIX=$PWD/$prefix ctest --test-dir build/werror -L windows_e2e -j 1 --output-on-failure --repeat until-pass:2

step "Windows: the zip and the installer"
WINEPREFIX=$PWD/$prefix scripts/windows-package-test.sh

step_table
