#!/usr/bin/env bash
# Builds the Debian packages with CPack into dist/, one path a line:
#   zelk-tuvo-cli_<version>_amd64.deb  the command line and its systemd units
#   zelk-tuvo_<version>_amd64.deb      the program (depends on zelk-tuvo-cli)
#   zelk-tuvo-sim_<version>_amd64.deb  the register simulator
# installed with, for example,
#   sudo apt-get install ./dist/zelk-tuvo-cli_<version>_amd64.deb
# A release build of the programs only, in its own folder (build-package/),
# with Debian's hardening flags (as dpkg-buildflags gives them), stripped as
# Debian strips (the compilers' .comment and .note sections too).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" --build-only >&2
build="${TUVO_PACKAGE_BUILD_DIR:-$root/build-package}"
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
mkdir -p "$build"
strip="$build/strip-as-debian"
printf '#!/bin/sh\nexec strip --remove-section=.comment --remove-section=.note "$@"\n' >"$strip"
chmod +x "$strip"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTUVO_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_STRIP="$strip" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" -DCMAKE_MODULE_LINKER_FLAGS="$LDFLAGS" >&2
cmake --build "$build" >&2
rm -f "$build"/zelk-tuvo*.deb
(cd "$build" && cpack -G DEB >&2)
mkdir -p "$root/dist"
for deb in "$build"/zelk-tuvo*.deb; do
  cp "$deb" "$root/dist/"
  echo "$root/dist/$(basename "$deb")"
done
