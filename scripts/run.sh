#!/usr/bin/env bash
# Builds the monitor and runs it against the built-in controller simulator.
#   scripts/run.sh             simulator on a pseudo-terminal, offered as COM1
#   scripts/run.sh --hardware  no simulator: the USB serial adapters found
#                              (ttyUSB*, ttyACM*) are COM1, COM2, ...
#   scripts/run.sh [--hardware] -- OPTION...
#                              the options after "--" go to the monitor
#                              (--log DIR, --reconnect, ...)
# Without a display it starts Xvfb and says which display it is and how to
# look at it. SIGINT and SIGTERM (Ctrl+C too) end the monitor first, then
# the simulator, so the monitor sees no hang-up; the script returns once
# everything it started has ended.
# LOTRIX_BUILD=DIR runs the programs of that build folder and builds nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: $0 [--hardware] [-- MONITOR-OPTION...]"
use_sim=1
monitor_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --hardware) use_sim=0; shift ;;
    --) shift; monitor_args=("$@"); break ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done

build=${LOTRIX_BUILD:-}
if [ -z "$build" ]; then
  scripts/install-deps.sh
  cmake --preset default >/dev/null
  cmake --build --preset default --target lotrix lotrix-sim lotrix-decode
  build=build/default
fi

monitor_pid="" sim_pid="" xvfb_pid="" scratch=""

# Ends one process: SIGTERM (unless "signalled" says it has had a signal),
# up to 5 s for it to go, then SIGKILL.
stop() {
  local pid=$1
  [ -n "$pid" ] || return 0
  [ "${2:-}" = signalled ] || kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

cleanup() {
  trap - INT TERM
  stop "$monitor_pid"
  monitor_pid=""
  stop "$sim_pid"
  sim_pid=""
  stop "$xvfb_pid"
  [ -z "$scratch" ] || rm -rf "$scratch"
}
trap cleanup EXIT

# A signal to the script ends the monitor (it closes its window), and only
# then the simulator, each with status 0 and once: the programs run in
# sessions of their own, so Ctrl+C in the terminal reaches only the script.
on_signal() {
  local sig=$1
  trap - INT TERM
  [ -z "$monitor_pid" ] || kill -"$sig" "$monitor_pid" 2>/dev/null || true
  stop "$monitor_pid" signalled
  monitor_pid=""
  [ -z "$sim_pid" ] || kill -"$sig" "$sim_pid" 2>/dev/null || true
  stop "$sim_pid" signalled
  sim_pid=""
  cleanup
  trap - EXIT
  [ "$sig" = INT ] && exit 130
  exit 143
}
trap 'on_signal INT' INT
trap 'on_signal TERM' TERM

scratch=$(mktemp -d)
# Qt wants a private runtime folder; without one it says so at every start.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  mkdir -m 700 "$scratch/runtime"
  export XDG_RUNTIME_DIR="$scratch/runtime"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # Xvfb picks a free display number and writes it to the pipe. In a
  # session of its own, Ctrl+C in the terminal does not reach it: it goes
  # only after the monitor has closed its window. -noreset: a reset when the
  # last client goes can leave it taking no client at all when another X
  # server tried the same number meanwhile.
  mkfifo "$scratch/displayfd"
  setsid Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$scratch/displayfd" >/dev/null 2>&1 &
  xvfb_pid=$!
  display=""
  read -r -t 10 display <"$scratch/displayfd" || true
  if [ -z "$display" ]; then echo "Xvfb did not start" >&2; exit 1; fi
  export DISPLAY=":$display"
  unset WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb
  echo "No display found: started Xvfb on $DISPLAY (no window will appear here). To see it:"
  echo "  screenshot:  import -display $DISPLAY -window root lotrix.png"
elif [ -z "${DISPLAY:-}" ]; then
  # Wayland only, no X server beside it.
  export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-wayland}
fi

if [ "$use_sim" -eq 1 ]; then
  setsid "$build/tools/sim/lotrix-sim" >"$scratch/sim.out" &
  sim_pid=$!
  slave=""
  for _ in $(seq 100); do
    slave=$(head -n 1 "$scratch/sim.out")
    [ -n "$slave" ] && break
    sleep 0.05
  done
  if [ -z "$slave" ]; then echo "the simulator did not start" >&2; exit 1; fi
  export LOTRIX_COM1="$slave"
  echo "Simulator on $slave, offered as COM1: press \"Подключить\" to connect."
fi

setsid "$build/src/app/lotrix" "${monitor_args[@]}" &
monitor_pid=$!
echo "Monitor running (process $monitor_pid); close its window or press Ctrl+C to end."
status=0
wait "$monitor_pid" || status=$?
monitor_pid=""
exit "$status"
