#!/usr/bin/env bash
# Start-up of Hbmain (1 and 30 years of month files) against a bare Qt window,
# on an Xvfb of its own, without a window manager; prints the ratios.
# Usage: bench/startup_bench.sh BIN-FOLDER [rounds [OTHER-HBMAIN...]]
#   rounds: default 15; other Hbmain builds (e.g. before a change) run in the
#   same rounds, for a comparison.
# HB_BENCH_DISPLAY=N uses display :N; otherwise Xvfb picks a free one.
set -euo pipefail
bin=$(cd "${1:?usage: startup_bench.sh BIN-FOLDER [rounds]}" && pwd)
rounds=${2:-15}
shift $(( $# < 2 ? $# : 2 ))
for program in startup_timer bare_window Hbmain; do
  [ -x "$bin/$program" ] || { echo "startup_bench: $bin/$program is missing" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/hb-startup-XXXXXX")
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

if [ -n "${HB_BENCH_DISPLAY:-}" ]; then
  if [ -e "/tmp/.X11-unix/X$HB_BENCH_DISPLAY" ]; then
    echo "startup_bench: display :$HB_BENCH_DISPLAY is in use" >&2
    exit 1
  fi
  Xvfb ":$HB_BENCH_DISPLAY" -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  display=$HB_BENCH_DISPLAY
else
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  display=$(tr -d '\n' <"$work/display")
fi
export DISPLAY=":$display"
ready=0
for _ in $(seq 100); do
  if [ -e "/tmp/.X11-unix/X$display" ]; then ready=1; break; fi
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
if [ "$ready" != 1 ]; then
  echo "startup_bench: Xvfb did not start on :$display" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi

"$bin/startup_timer" --rounds "$rounds" --work "$work" "$bin/bare_window" "$bin/Hbmain" "$@"
