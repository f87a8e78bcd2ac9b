#!/usr/bin/env bash
# Builds and runs every benchmark and prints one table: min, median and max of
# each figure. The start-up benchmark runs five times under xvfb-run when it is
# installed (offscreen otherwise).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh" >/dev/null
bench="${TUVO_BUILD_DIR:-$root/build}/bench"
rows="$(mktemp)"
trap 'rm -f "$rows"' EXIT

QT_QPA_PLATFORM=offscreen "$bench/bench_image" >>"$rows" 2>/dev/null
QT_QPA_PLATFORM=offscreen "$bench/bench_goods" >>"$rows" 2>/dev/null
# A benchmark whose own check fails (a read over its limit against the
# register alone) still prints its rows; the script's status says it failed.
status=0
"$bench/bench_link" >>"$rows" 2>/dev/null || status=$?
# The cache dump at 115200 alone takes over three minutes: TUVO_BENCH_FULL=1 adds it.
if [[ "${TUVO_BENCH_FULL:-0}" == 1 ]]; then
  "$bench/bench_copy" >>"$rows" 2>/dev/null || status=$?
else
  "$bench/bench_copy" --quick >>"$rows" 2>/dev/null || status=$?
fi
"$bench/bench_cli" >>"$rows" 2>/dev/null || status=$?
# A chain's history, 10 registers x 3 years of daily downloads, on each driver
# (about a quarter of an hour together).
QT_QPA_PLATFORM=offscreen "$bench/bench_history" >>"$rows" 2>/dev/null
QT_QPA_PLATFORM=offscreen "$bench/bench_history" --postgres --analyze >>"$rows" 2>/dev/null
# Start-up from outside the process, on an X server: 10 pairs of the program
# and a minimal Qt window.
if [[ -x "$bench/bench_startup" ]] && command -v xvfb-run >/dev/null; then
  xvfb-run -a "$bench/bench_startup" >>"$rows" 2>/dev/null || status=$?
else
  echo "start-up not measured: it needs xvfb-run and libxcb" >&2
fi

printf '%-62s %10s %10s %10s  %s\n' "figure" "min" "median" "max" "unit / note"
awk -F'\t' '{ printf "%-62s %10s %10s %10s  %s\n", $1, $2, $3, $4, $5 }' "$rows"
if ((status != 0)); then
  echo "a figure is over its limit (see OVER THE LIMIT above)" >&2
fi
exit "$status"
