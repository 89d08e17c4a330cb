#!/usr/bin/env bash
# Builds what the Windows build links against, from Debian's own sources and
# with Debian's mingw-w64 compiler (x86_64, posix threads): Qt's qtbase of the
# very version Debian's qt6-base has, with only the modules the program uses
# (Core, Gui, Widgets, and Test for the tests), and googletest from Debian's
# /usr/src/googletest. Also installs the Debian packages the Windows build,
# its tests under wine and the installer need.
#
#   scripts/windows-deps.sh            build into the cache unless it is there
#   scripts/windows-deps.sh --prefix   print the folder that holds qt/ and
#                                      googletest/ (nothing is built)
#   scripts/windows-deps.sh --packages only install the Debian packages
#
# The cache folder is $LOTRIX_WINDOWS_DEPS_CACHE, by default
# ~/.cache/lotrix/windows-deps. Each build goes into a folder of its own,
# named by the versions of the sources and the compiler and by a hash of the
# configuration below, and is reused while that folder is complete. Nothing is
# downloaded but Debian's packages.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cache=${LOTRIX_WINDOWS_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lotrix/windows-deps}
jobs=${LOTRIX_JOBS:-$(nproc)}
triple=x86_64-w64-mingw32

packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
          wine wine64 fonts-wine fonts-liberation nsis dpkg-dev xz-utils cmake ninja-build googletest qt6-base-dev)

# What the build is configured with; a change here makes a new cache entry.
qt_options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_QMAKE_TARGET_MKSPEC=win32-g++
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  # The program draws with QPainter: no OpenGL at all (dynamic GL would
  # still be on without the last two, and the windows plugin fails to build).
  -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF
  # Debian's source has no wintab headers.
  -DFEATURE_tabletevent=OFF
  # Modules the program does not use.
  -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
)
gtest_options=(-DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON)

log() { printf '[windows-deps] %s\n' "$*" >&2; }

version_of() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || true; }

install_packages() {
  local missing=() package
  for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing: ${missing[*]}"
  local as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# apt-get source needs deb-src lines: the same archives as the deb lines.
ensure_source_lines() {
  if apt-get source --print-uris -q "qt6-base=$qt_version" >/dev/null 2>&1; then return 0; fi
  local as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  local list=/etc/apt/sources.list.d/lotrix-deb-src
  log "adding the deb-src lines of Debian's archives to apt ($list.*)"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -n 's/^Types: deb$/Types: deb-src/; p' /etc/apt/sources.list.d/debian.sources |
      "${as_root[@]}" tee "$list.sources" >/dev/null
  fi
  if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | "${as_root[@]}" tee "$list.list" >/dev/null
  fi
  "${as_root[@]}" apt-get update -q
}

qt_version=$(version_of qt6-base-dev)
gtest_version=$(version_of googletest)
compiler_version=$(version_of g++-mingw-w64-x86-64-posix)

cache_key() {
  local configuration
  configuration=$(printf '%s\n' "${qt_options[@]}" -- "${gtest_options[@]}" | sha256sum | cut -c1-12)
  local raw="qt-${qt_version}_gtest-${gtest_version}_mingw-${compiler_version}_${configuration}"
  printf '%s' "${raw//[^A-Za-z0-9._-]/_}"
}

if [ "${1:-}" = --prefix ]; then
  if [ -z "$qt_version" ] || [ -z "$compiler_version" ]; then
    log "the Windows packages are not installed: run scripts/windows-deps.sh"
    exit 1
  fi
  printf '%s\n' "$cache/$(cache_key)"
  exit 0
fi

install_packages
[ "${1:-}" != --packages ] || exit 0
qt_version=$(version_of qt6-base-dev)
gtest_version=$(version_of googletest)
compiler_version=$(version_of g++-mingw-w64-x86-64-posix)
key=$(cache_key)
prefix=$cache/$key
mkdir -p "$cache"

# One build at a time per cache; a second caller waits and then reuses it.
exec 9>"$cache/.lock"
flock 9

if [ -f "$prefix/.complete" ]; then
  log "cached: $prefix"
  exit 0
fi

started=$(date +%s)
work=$cache/$key.work
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$work/stage"
toolchain=$here/cmake/toolchains/mingw-w64-x86_64.cmake

step_started=$started
step() {
  local now
  now=$(date +%s)
  log "$* (at $((now - started)) s)"
  step_started=$now
}

step "qtbase $qt_version: fetching Debian's source"
ensure_source_lines
# apt-get source unpacks it with Debian's own patches applied.
(cd "$work/src" && apt-get source -q "qt6-base=$qt_version" >"$work/source.log" 2>&1 &&
   mv qt6-base-*/ qtbase) || { tail -20 "$work/source.log" >&2; exit 1; }

step "qtbase: configuring for $triple"
cmake -S "$work/src/qtbase" -B "$work/qt-build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DLOTRIX_WINDOWS_DEPS= \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$work/stage/qt" \
  "${qt_options[@]}" >"$work/qt-configure.log" 2>&1 ||
  { tail -40 "$work/qt-configure.log" >&2; log "qtbase configure failed: $work/qt-configure.log"; exit 1; }

step "qtbase: building with $jobs jobs"
# Ninja's own progress line ([n/m]) on the terminal, one line a hundred steps.
cmake --build "$work/qt-build" -j "$jobs" 2>&1 | tee "$work/qt-build.log" |
  awk '/^\[[0-9]+\/[0-9]+\]/ { split(substr($1, 2), n, "/"); if (n[1] % 200 == 0 || n[1] == n[2]) { printf "[windows-deps]   qtbase %s\n", $1; fflush() } }
       /error:|FAILED/ { print; fflush() }'
[ "${PIPESTATUS[0]}" -eq 0 ] || { log "qtbase build failed: $work/qt-build.log"; exit 1; }
cmake --install "$work/qt-build" >"$work/qt-install.log" 2>&1

step "googletest $gtest_version: building"
cmake -S /usr/src/googletest -B "$work/gtest-build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DLOTRIX_WINDOWS_DEPS= -DCMAKE_INSTALL_PREFIX="$work/stage/googletest" \
  "${gtest_options[@]}" >"$work/gtest.log" 2>&1
cmake --build "$work/gtest-build" -j "$jobs" >>"$work/gtest.log" 2>&1
cmake --install "$work/gtest-build" >>"$work/gtest.log" 2>&1

elapsed=$(($(date +%s) - started))
printf 'qtbase %s, googletest %s, %s, built in %d s with %d jobs\n' \
  "$qt_version" "$gtest_version" "$compiler_version" "$elapsed" "$jobs" >"$work/stage/.complete"
mv "$work/stage" "$prefix"
rm -rf "$work"
log "done in $elapsed s: $prefix"
