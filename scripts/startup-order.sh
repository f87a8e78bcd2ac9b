#!/usr/bin/env bash
# Writes src/startup-order.txt: the sections of the program's own functions that
# run from its start until its main window is up, for the linker to lay side by
# side. Runs the built program under valgrind's callgrind on a virtual X server
# (packages valgrind, xvfb, x11-utils), as a new user would start it, stops it
# once the main window has been up a moment, and lists every function of the
# program that ran. Run it after changing what the start does, then rebuild.
#
#   scripts/startup-order.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TUVO_BUILD_DIR:-$root/build}"
program="$build/src/zelk-tuvo"
for tool in valgrind xvfb-run xwininfo; do
  command -v "$tool" >/dev/null || { echo "startup-order: $tool is missing" >&2; exit 1; }
done
[[ -x "$program" ]] || { echo "startup-order: build the program first ($program)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Its own settings, work folder and lock, as a new user's; the names undemangled,
# as the sections are named.
TEMP="$work" TUVO_SETTINGS_DIR="$work" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=xcb \
  xvfb-run -a bash -c '
    valgrind --tool=callgrind --demangle=no --callgrind-out-file="$1/profile" "$2" 2>"$1/valgrind.log" &
    pid=$!
    for ((i = 0; i < 600; ++i)); do
      xwininfo -root -tree 2>/dev/null | grep -q "\"Zelk Tuvo Vex" && break
      sleep 0.2
    done
    sleep 1
    kill -TERM "$pid"
    wait "$pid" || true' _ "$work" "$program"
[[ -s "$work/profile" ]] || { echo "startup-order: no profile (see valgrind's log)" >&2; cat "$work/valgrind.log" >&2; exit 1; }

# callgrind names an object and a function by number once and by the number
# alone after that; a function counts when it ran inside the program's file
# (not the names callgrind makes up for code without a symbol).
# Static initializers and main are in .text.startup sections.
{
  echo '.text.startup*'
  awk -v exe="$(basename "$program")" '
    function named(line, table,    id, rest) {
      id = line; sub(/\).*/, "", id); sub(/^\(/, "", id)
      rest = line; sub(/^\([0-9]+\) ?/, "", rest)
      if (rest != "") table[id] = rest
      return table[id]
    }
    /^ob=/  { o = named(substr($0, 4), objects); inside = (o ~ ("/" exe "$")); next }
    /^cob=/ { named(substr($0, 5), objects); next }
    /^cfn=/ { named(substr($0, 5), functions); next }
    /^fn=/  {
      f = named(substr($0, 4), functions)
      if (!inside || f in seen || f !~ /^[A-Za-z_][A-Za-z0-9_.$]*$/) next
      seen[f] = 1
      print ".text." f
      # A constructor or destructor is named by its complete-object alias; its
      # section, by the base-object one.
      if (match(f, /C1[EI]|D1E/)) print ".text." substr(f, 1, RSTART) "2" substr(f, RSTART + 2)
    }
  ' "$work/profile"
} >"$root/src/startup-order.txt"
echo "startup-order: $(($(wc -l <"$root/src/startup-order.txt") - 1)) sections in src/startup-order.txt"
