#!/usr/bin/env bash
# Installs every Debian 12 package Kivo needs to build, run and test.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  libturbojpeg0-dev libjpeg62-turbo-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-nanum fontconfig
  xdg-utils msmtp python3-aiosmtpd
  xvfb xauth
  openbox xdotool x11-utils libx11-dev
  clang libclang-rt-14-dev valgrind
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev
  libv4l-dev libasound2-dev
  libvips-tools libjpeg-turbo-progs
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
