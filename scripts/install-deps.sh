#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the programs need.
# Quick when everything is already there: dpkg is asked first, apt only for what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache lld pkg-config clang llvm libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  zlib1g-dev libdeflate-dev libjpeg62-turbo-dev libfreetype-dev
  qt6-base-dev libsdl2-dev
  libavformat-dev libavcodec-dev libavutil-dev libswresample-dev libswscale-dev ffmpeg
  libsqlite3-dev libsodium-dev libasio-dev libpq-dev postgresql
  fonts-nanum fonts-dejavu-core
  xvfb x11-utils xdotool libxcb1-dev
  python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
