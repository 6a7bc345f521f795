#!/usr/bin/env bash
# Installs what building, running and testing Lumora needs (Debian 12, as root).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libbenchmark-dev libsdl2-dev libpng-dev console-data zlib1g-dev
  libcairo2-dev libgif-dev giflib-tools libtiff-dev libtiff-tools imagemagick netpbm ghostscript gifsicle
  xvfb xauth x11-utils tmux nasm fonts-urw-base35 time man-db desktop-file-utils libsixel-bin xterm
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
