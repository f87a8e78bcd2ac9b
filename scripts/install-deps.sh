#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests, the package and the demo
# need (clang for the fuzzers), also on a minimal system; only what is missing,
# so a second run costs nothing. The fonts are named one by one: Liberation for
# the printouts' Arial and Courier New, and the three common interface fonts the
# layout test tries every window with (left to a dependency, only one of them
# would come, and not the same one on every machine). llvm brings the
# symbolizer that names the functions in a sanitizer's report. ser2net is the
# serial-device server the network-port tests put in front of the simulator.
#
#   scripts/install-deps.sh               everything
#   scripts/install-deps.sh --build-only  what building the packages needs
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config dpkg-dev file
  qt6-base-dev libgl-dev qt6-charts-dev libqt6opengl6-dev
)
if [[ "${1:-}" != "--build-only" ]]; then
  packages+=(
    qt6-translations-l10n libqt6sql6-sqlite libqt6sql6-psql postgresql-15
    fonts-liberation2 fonts-dejavu-core fonts-noto-core
    clang libclang-rt-14-dev llvm
    poppler-utils zbar-tools ser2net
  )
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]} == 0)); then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
