#!/usr/bin/env bash
# Builds the monitor and runs it against the built-in controller simulator.
#   scripts/run.sh             simulator on a pseudo-terminal, offered as COM1
#   scripts/run.sh --hardware  no simulator: the USB serial adapters found
#                              (ttyUSB*, ttyACM*) are COM1, COM2, ...
set -euo pipefail
cd "$(dirname "$0")/.."

use_sim=1
case "${1:-}" in
  "") ;;
  --hardware) use_sim=0 ;;
  *) echo "usage: $0 [--hardware]" >&2; exit 2 ;;
esac

scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target lotrix lotrix-sim

build=build/default
sim_pid=""
cleanup() {
  if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

if [ "$use_sim" -eq 1 ]; then
  sim_out=$(mktemp)
  "$build/tools/sim/lotrix-sim" >"$sim_out" &
  sim_pid=$!
  slave=""
  for _ in $(seq 100); do
    slave=$(head -n 1 "$sim_out")
    [ -n "$slave" ] && break
    sleep 0.05
  done
  rm -f "$sim_out"
  if [ -z "$slave" ]; then echo "the simulator did not start" >&2; exit 1; fi
  export LOTRIX_COM1="$slave"
  echo "Simulator on $slave, offered as COM1: press \"Подключить\" to connect."
fi

launcher=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running under Xvfb (nothing will be visible)." >&2
  launcher=(xvfb-run -a)
fi
"${launcher[@]}" "$build/src/app/lotrix"
