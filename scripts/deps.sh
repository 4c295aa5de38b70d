#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libglib2.0-dev libgtk-3-dev libpng-dev libcairo2-dev libasound2-dev portaudio19-dev
  libavformat-dev libavcodec-dev libswresample-dev
  libgtest-dev libbenchmark-dev xvfb xauth clang libclang-rt-14-dev
  # the build draws the interface's pictures and glyphs
  libfreetype-dev fonts-dejavu-core
  # tests and benchmarks only
  sox libsndfile1-dev libsoxr-dev libsamplerate0-dev
  # the ffmpeg command makes the MP3 and M4A test files; xdotool and xwd drive and see the real dialogs
  ffmpeg xdotool x11-apps
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
