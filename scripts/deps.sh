#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing. On a
# machine already set up it costs one question to dpkg.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libglib2.0-dev libgtk-3-dev libx11-dev libpng-dev libcairo2-dev libasound2-dev portaudio19-dev
  libavformat-dev libavcodec-dev libswresample-dev
  libgtest-dev libbenchmark-dev xvfb xauth clang libclang-rt-14-dev
  # the build draws the interface's pictures and glyphs
  libfreetype-dev fonts-dejavu-core
  # the formatting check
  clang-format
  # tests and benchmarks only
  sox libsndfile1-dev libsoxr-dev libsamplerate0-dev
  # Python's own AIFF-C writer makes a test's files
  python3
  # the program-cost benchmark clicks through the X test extension and watches the screen's damage
  libxtst-dev libxdamage-dev
  # the ffmpeg command makes the MP3 and M4A test files; xdotool and xwd drive and see the real dialogs
  ffmpeg xdotool x11-apps
  # xclip plays another program taking the clipboard in the window tests; xrdb sets the desktop's
  # text size in its X resources
  xclip x11-xserver-utils
  # a window manager on the virtual display, for the dialogs' placement and keyboard in its tests
  metacity
  # the desktop files' checks: the entry, the file types, the metadata, the manual pages, the
  # completion, and the Debian package built from the binaries (its tools and its installed test)
  desktop-file-utils shared-mime-info appstream mandoc groff-base man-db bash-completion
  xdg-utils libfile-mimeinfo-perl libglib2.0-bin libgtk-3-bin gtk-update-icon-cache dpkg-dev
  # the package's checks (lintian, and hardening-check from devscripts) and the spelling test
  lintian devscripts codespell
  # the accessibility's test: a session bus, the accessibility bus and an AT-SPI client
  dbus dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0
  # the screen reader the editor is tried with (make orca-try)
  orca
)

# One query for the whole list; packages dpkg has never heard of are simply not in its answer.
declare -A installed=()
while read -r name state; do
  [ "$state" = "install ok installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)

missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  {
    echo "These packages are missing: ${missing[*]}"
    echo "Installing them needs root, and sudo is not available here. As root, run:"
    echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}"
    echo "then run this again."
  } >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
# sudo clears the environment, so the setting is handed to apt-get through env.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
