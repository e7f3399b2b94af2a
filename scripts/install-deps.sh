#!/usr/bin/env bash
# Installs the Debian 12 packages the suite builds and tests with.
set -euo pipefail
packages=(
  cmake g++ make pkg-config
  qt6-base-dev libxcb1-dev libx11-dev libglib2.0-dev
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libyuv-dev ffmpeg
  libjpeg-dev libjsoncpp-dev libcurl4-openssl-dev libpugixml-dev libssl-dev openssl
  libcpp-httplib-dev libgtest-dev libgmock-dev
  fonts-dejavu-core fonts-liberation fonts-noto-cjk xvfb xauth
  clang
  alsa-utils xdg-utils imagemagick x11-apps
  libgstrtspserver-1.0-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
# Given to apt-get itself: sudo clears the caller's environment.
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
