#!/usr/bin/env bash
# The editor as an assistive technology sees it: a session bus and the accessibility bus of its own
# (Debian's at-spi2-core), the editor on a virtual display, and the AT-SPI client of
# tests/a11y/atspi_client.py walking its tree, working its controls and following the focus.
#   atspi_test.sh BUILD_DIR [CLIENT_ARGUMENTS...]
set -euo pipefail
build=$(cd "$1" && pwd)
shift
here=$(cd "$(dirname "$0")/.." && pwd)
for tool in xvfb-run dbus-run-session xdotool metacity; do
  command -v "$tool" >/dev/null || { echo "atspi test: $tool is missing (scripts/deps.sh installs it)"; exit 1; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "atspi test: at-spi2-core is missing"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/zq7-atspi-XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache HOME=$work
export ZQ7_RESOURCES=$build/resources GSETTINGS_BACKEND=memory
# The toolkit's own accessibility is on for the editor, whatever the desktop's settings say.
export GTK_A11Y=atspi NO_AT_BRIDGE=0
exec xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- \
  /usr/bin/python3 "$here/a11y/atspi_client.py" "$build/zq7-editor" "$work" "$@"
