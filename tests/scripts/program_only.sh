#!/usr/bin/env bash
# The program alone, as a packager builds it: configured afresh without the tests and the
# benchmarks, it looks up none of the packages only they use, through find_package or pkg-config,
# and builds.
#   program_only.sh SOURCE_DIR BUILD_DIR JOBS
set -euo pipefail
source=$1
build=$2
jobs=$3
# Looked up by find_package: disabled, so that a lookup that requires one fails.
packages=(GTest benchmark ZLIB)
# Looked up by pkg-config: a stand-in for it writes down every module it is asked about.
modules=(sndfile xtst xdamage xfixes soxr samplerate)

rm -rf "$build"
mkdir -p "$build"
pkg_config=$(command -v pkg-config)
cat > "$build/pkg-config" <<STANDIN
#!/bin/sh
printf '%s\n' "\$*" >> "$build/pkg-config-asked"
exec "$pkg_config" "\$@"
STANDIN
chmod +x "$build/pkg-config"
: > "$build/pkg-config-asked"

disabled=()
for p in "${packages[@]}"; do disabled+=("-DCMAKE_DISABLE_FIND_PACKAGE_$p=ON"); done
# The lookups disabled above are never made by this configuration, which is the point: CMake is told
# not to warn that the variables went unused. Any other warning fails the build.
cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ7_WERROR=ON -DZQ7_TESTS=OFF -DZQ7_BENCH=OFF \
  --no-warn-unused-cli -DPKG_CONFIG_EXECUTABLE="$build/pkg-config" "${disabled[@]}" 2>&1 | tee "$build/configure.log"
if grep -q '^CMake .*Warning' "$build/configure.log"; then
  echo "program-only build: the configuration warned"
  exit 1
fi
asked=0
for m in "${modules[@]}"; do
  if grep -qw -- "$m" "$build/pkg-config-asked"; then
    echo "program-only build: pkg-config was asked about $m, which only the tests or benchmarks use"
    asked=1
  fi
done
[ "$asked" = 0 ] || exit 1
cmake --build "$build" -j "$jobs" --target zq7-editor
