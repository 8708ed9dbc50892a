#!/bin/bash
# Shared set-up of scripts/run and scripts/test: installs the Debian
# packages Quorvane needs when any is missing (as root, through apt-get),
# then configures and builds in build/ (or $QUORVANE_BUILD_DIR).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${QUORVANE_BUILD_DIR:-$ROOT/build}

PACKAGES=(
  build-essential cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  freeglut3-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri xvfb xauth libopenal-dev
  zlib1g-dev libpng-dev libtiff-dev libjpeg-dev libgif-dev libopenjp2-7-dev
  espeak-ng imagemagick ghostscript libglew-dev sox xdotool
  pngcheck libtiff-tools netpbm ffmpeg
  python3-numpy
  valgrind strace
  admesh assimp-utils python3-ezdxf povray libxml2-utils python3-mrcfile
  libhomfly-dev
  libfluidsynth-dev fluid-soundfont-gm
)

install_missing_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" != 0 ]; then
    echo "Quorvane needs these Debian packages: ${missing[*]}" >&2
    echo "Run this as root, or install them with apt-get." >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_quorvane() {
  local jobs
  jobs=$(nproc 2>/dev/null || echo 4)
  cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$BUILD_DIR" -j "$jobs"
}
