#!/usr/bin/env bash
# Installs every Debian package Tarvo needs to build, run and test.
# Idempotent: packages already present are skipped, and apt-get update runs
# at most once per call and only when something is missing.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev
  # Qt 5.15
  qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools libqt5svg5-dev
  libqt5x11extras5-dev libqwt-qt5-dev
  # logging, compression
  liblog4cxx-dev zlib1g-dev libminizip-dev
  # camera SDK stand-in
  libaravis-dev libusb-1.0-0-dev
  libjpeg-dev
  # image library stand-in: OpenCV for the conversions, the format libraries
  # for image files, FFmpeg (headers; loaded at the first recording)
  libopencv-dev
  libjpeg62-turbo-dev libpng-dev libtiff-dev
  libavcodec-dev libavformat-dev libswscale-dev libavutil-dev
  # the program's fonts go through fontconfig
  libfontconfig-dev
  # render engine; the overlays' window shapes
  libx11-dev libxcb-shape0-dev libxcomposite-dev libgl-dev libglew-dev libgl1-mesa-dri mesa-utils
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth x11-utils
  libxcb1-dev libxcb-xtest0-dev
  # fonts shipped with the program
  fonts-dejavu-core fonts-noto-cjk
  adwaita-icon-theme
  qttranslations5-l10n
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
