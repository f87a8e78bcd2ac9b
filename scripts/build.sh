#!/usr/bin/env bash
# Configures (once) and builds into build/: everything, or the targets given
# (build.sh --target zelk-tuvo zelk-tuvo-sim).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TUVO_BUILD_DIR:-$root/build}"
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" "$@"
