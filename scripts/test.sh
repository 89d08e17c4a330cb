#!/usr/bin/env bash
# Builds and runs every test: the RelWithDebInfo build, its tests once more
# under a Russian locale, a 60 s soak of the real monitor, the same tests
# under AddressSanitizer + UBSan and under ThreadSanitizer, a short run of
# each fuzzer, and the Windows build and its tests under wine. Prints each
# step's duration and the total at the end. Exits non-zero when anything
# fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/steps.sh

jobs=$(nproc)
fuzz_seconds=${LOTRIX_FUZZ_SECONDS:-60}
soak_seconds=${LOTRIX_SOAK_SECONDS:-60}

deps_pid=
finish() {
  local status=$?
  # A failed run ends the Windows libraries' build too (the next run starts
  # it afresh).
  if [ -n "$deps_pid" ] && kill -0 "$deps_pid" 2>/dev/null; then kill -TERM -- "-$deps_pid" 2>/dev/null || true; fi
  [ "$status" -eq 0 ] || step_table failed
}
trap finish EXIT

step "Debian packages and the test locales"
scripts/install-deps.sh
scripts/windows-deps.sh --packages  # here, where sudo can ask
scripts/make-test-locales.sh

# The Windows libraries are the longest build of a new machine (minutes,
# with an empty cache) and most of the steps before the Windows step leave
# cores idle while their tests wait on timers, displays and child programs.
# So they are built from the start, beside those steps, at idle priority:
# they take only what the steps leave over and slow no test down. In a
# session of their own, so that a failed run can end the whole build; the
# kernel shares the processor between sessions first (autogroups), so that
# session's share is lowered as well.
mkdir -p build
deps_log=build/windows-deps.log
setsid bash -c 'started=$(date +%s)
  echo 19 2>/dev/null >/proc/self/autogroup || true
  nice -n 19 ionice -c 3 chrt --idle 0 scripts/windows-deps.sh >"$1" 2>&1 || exit
  source scripts/steps.sh
  step_beside $(($(date +%s) - started)) "Windows libraries (Qt, googletest) at idle priority, from the start"' \
  windows-deps "$deps_log" </dev/null &
deps_pid=$!

# A test that fails is run once more before the step fails: the tests of the
# real program on Xvfb and the sanitizer runs depend on timing, and a busy
# machine can make one of them miss a deadline once. A fault that shows
# twice still fails the run, and the log keeps the first failure.
retry=(--repeat until-pass:2)

step "RelWithDebInfo build (warnings as errors) and tests"
cmake --preset werror >/dev/null
cmake --build --preset werror -j "$jobs"
# The Windows monitor's end-to-end tests run in the Windows step.
ctest --preset werror -j "$jobs" "${retry[@]}" -LE windows_e2e

step "The same tests on a Russian desktop (ru_RU.UTF-8: a decimal comma, Russian system messages)"
LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 ctest --preset werror -j "$jobs" "${retry[@]}" -LE windows_e2e

step "Soak, ${soak_seconds} s: the monitor under Xvfb against the faulty simulator"
BUILD=build/werror bench/soak "$soak_seconds"

step "Desktop files and the Debian package"
scripts/check-desktop.sh build/werror

step "AddressSanitizer + UBSan"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j "$jobs" "${retry[@]}"

step "ThreadSanitizer (every test, the real program's included)"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ignore_noninstrumented_modules=1 suppressions=$PWD/tests/tsan.supp" \
  ctest --preset tsan -j "$jobs" "${retry[@]}"

if [ -d fuzz ]; then
  step "Fuzzers, ${fuzz_seconds} s each"
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DLOTRIX_BUILD_FUZZ=ON -DLOTRIX_BUILD_TESTS=OFF \
    -DLOTRIX_BUILD_BENCH=OFF >/dev/null
  cmake --build build/fuzz -j "$jobs" --target lotrix_fuzzers
  for fuzzer in build/fuzz/fuzz/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    corpus=build/fuzz/corpus/$(basename "$fuzzer")
    mkdir -p "$corpus"
    # A fuzzer's own flags (fuzz/<name>.flags), for instance its -max_len.
    flags=()
    if [ -f "fuzz/$(basename "$fuzzer").flags" ]; then
      read -r -a flags <"fuzz/$(basename "$fuzzer").flags"
    fi
    # A small quarantine and short allocation stacks keep memory and time per
    # input down; a crash still reports its own stack in full.
    ASAN_OPTIONS=quarantine_size_mb=16:malloc_context_size=4 \
      "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=1 "${flags[@]}" "$corpus" fuzz/seeds
  done
fi

# The Windows program, cross-built with mingw-w64 and tested under wine (its
# end-to-end run drives it against this build's simulator), once the
# libraries built beside the steps above are there.
step "Windows: the rest of the libraries' build, started at the beginning"
if ! wait "$deps_pid"; then
  deps_pid=
  tail -n 30 "$deps_log"
  echo "the Windows libraries' build failed: $deps_log" >&2
  exit 1
fi
deps_pid=
tail -n 3 "$deps_log"
LOTRIX_JOBS=$jobs scripts/windows-test.sh

step_table
printf '\n==== All tests passed\n'
