#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Lumora needs.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update -q
$SUDO apt-get install -y -q \
  build-essential cmake pkg-config ccache clang libclang-rt-14-dev \
  libpng-dev libjpeg-dev libisal-dev zlib1g-dev libfreetype-dev libcairo2-dev libstb-dev \
  libfltk1.3-dev libgl-dev libglu1-mesa-dev libx11-dev libxext-dev libxft-dev libxinerama-dev \
  libxcursor-dev libxfixes-dev libfontconfig1-dev \
  libgl1-mesa-dri libglx-mesa0 fonts-dejavu-core fonts-dejavu-extra \
  libgtest-dev libgmock-dev libbenchmark-dev \
  xvfb xauth xfonts-base xkb-data x11-xkb-utils xdotool x11-utils imagemagick \
  desktop-file-utils man-db groff-base \
  parallel openssh-server openssh-client rsync python3 \
  libexif-dev libheif-dev libwebp-dev libtiff-dev libzstd-dev
