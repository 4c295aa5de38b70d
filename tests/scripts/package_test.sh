#!/usr/bin/env bash
# The Debian package installed as a user installs it, with dpkg -i (its dependencies are on the
# machine already: the build needed them), checked where it landed, and removed with dpkg -r:
# lintian's verdict on it (no error, no warning, and no note of a binary left unhardened or
# misspelt), its changelog made from CHANGELOG; the versions of both programs; the package's files
# the same as `cmake --install` installs but for the manual pages, compressed, and the changelog;
# the installed binaries hardened (hardening-check) and the installed metadata valid to
# appstreamcli's pedantic check; the desktop entry found by gtk-launch and gio as the default of
# the all-data type, which xdg-mime names by extension and by header; `man zq7-cli`; the
# completion loaded by bash-completion; and a document opened through the entry on a virtual
# display, its window titled by it, of the entry's class. Needs root (or sudo); it changes the
# machine's /usr while it runs.
#   package_test.sh PACKAGE_BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
id=org.zq7editor.Editor
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
debs=("$build"/zq7-editor_"$version"_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "package test: no zq7-editor_${version}_*.deb in $build (make package)"; exit 1; }

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "package test: installing a package needs root or sudo"; exit 1; }
  sudo=(sudo)
fi
if dpkg-query -W -f='${Status}' zq7-editor 2>/dev/null | grep -q 'ok installed'; then
  echo "package test: zq7-editor is installed on this machine already; remove it first (dpkg -r zq7-editor)"
  exit 1
fi

work=$(mktemp -d)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# dpkg waits for no one: another installation holding its lock is waited for, ten minutes at most.
dpkg_locked() {
  local i out
  for i in $(seq 600); do
    out=$("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive dpkg "$@" 2>&1) && return 0
    grep -qi 'lock' <<<"$out" || { echo "$out"; return 1; }
    sleep 1
  done
  echo "$out"
  return 1
}
cleanup() {
  if dpkg-query -W -f='${Status}' zq7-editor 2>/dev/null | grep -q 'ok installed'; then
    dpkg_locked -r zq7-editor >/dev/null || echo "package test: dpkg -r zq7-editor failed"
  fi
  [ -n "${display_pid:-}" ] && kill "$display_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

for tool in lintian hardening-check appstreamcli dpkg-parsechangelog; do
  command -v $tool >/dev/null || { echo "package test: $tool is missing: run scripts/deps.sh"; exit 1; }
done

# What Debian's checker says of the package: no error, no warning (--fail-on), and none of the
# notes of a binary built without the hardening flags or with a misspelt word in it.
said=$(lintian -I --fail-on error,warning "$deb" 2>&1) ||
  fail "lintian: $(grep -E '^[EW]: |^[^EWIPNX]' <<<"$said" | grep -v 'root privileges')"
for tag in hardening-no-bindnow hardening-no-fortify-functions spelling-error-in-binary; do
  grep -q "^I: [^ ]*: $tag " <<<"$said" && fail "lintian: $(grep "^I: [^ ]*: $tag " <<<"$said")"
done
# The changelog: Debian's format, made from CHANGELOG, its newest entry the package's version.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/zq7-editor/changelog.gz 2>/dev/null | gzip -dc > "$work/changelog"
logged=$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1)
[ "$logged" = "$version" ] || fail "the package's changelog gives the version: $logged"

# What the package holds: its version, its dependencies found from the binaries, and the files
# `cmake --install` puts under a prefix, no more and no fewer, but for the manual pages, which the
# package holds compressed, and its changelog.
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libgtk-3-0 libasound2 libportaudio2 libpng16-16 libc6; do
  grep -q "$library" <<<"$depends" || fail "the package does not depend on $library: $depends"
done
cmake --install "$build" --prefix "$work/prefix" >/dev/null
installed=$( (cd "$work/prefix" && find . -type f -printf '/usr/%P\n' | sed 's|^/usr/share/man/man1/.*\.1$|&.gz|'
  echo /usr/share/doc/zq7-editor/changelog.gz) | sort)
packaged=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./|/|' | sort)
[ "$installed" = "$packaged" ] || fail "the package's files differ from the install's: $(diff <(echo "$installed") <(echo "$packaged") | head -20)"

said=$(dpkg_locked -i "$deb") || { fail "dpkg -i: $said"; exit 1; }

# The programs on the PATH, of the package's version.
[ "$(zq7-editor --version)" = "zq7-editor $version" ] || fail "zq7-editor --version: $(zq7-editor --version 2>&1)"
[ "$(zq7-cli --version)" = "zq7-cli $version" ] || fail "zq7-cli --version: $(zq7-cli --version 2>&1)"
# The manual page, found by name.
[ "$(man -w zq7-cli 2>&1)" = /usr/share/man/man1/zq7-cli.1.gz ] || fail "man -w zq7-cli: $(man -w zq7-cli 2>&1)"
MANPAGER=cat MANWIDTH=80 man zq7-cli 2>&1 | grep -q 'zq7-cli receive backup' || fail "man zq7-cli does not show its page"
# The completion, loaded for zq7-cli by bash-completion's loader.
registered=$(bash -c '. /usr/share/bash-completion/bash_completion; _completion_loader zq7-cli; complete -p zq7-cli' 2>&1)
grep -q -- '-F _zq7_cli zq7-cli' <<<"$registered" || fail "bash-completion does not load zq7-cli's completion: $registered"

# The installed binaries hardened: PIE, the stack protector, FORTIFY's checked calls, relro and
# immediate binding (control-flow protection is no feature of Debian 12's dpkg-buildflags). The
# module's C++ copies through memcpy with sizes unknown to the compiler only, so hardening-check finds
# no checked call in it to see: there, every compile line of the package's build shows the flag.
said=$(hardening-check --nocfprotection /usr/bin/zq7-editor /usr/bin/zq7-cli 2>&1) || fail "hardening-check: $said"
said=$(hardening-check --nocfprotection --nofortify /usr/lib/zq7-editor/zq7-movie-import.so 2>&1) ||
  fail "hardening-check: $said"
unfortified=$(grep '"command"' "$build/compile_commands.json" | grep -v -- '-D_FORTIFY_SOURCE=2 ' | grep -o '[^ ]*\.cpp"' | head -5)
[ -s "$build/compile_commands.json" ] && [ -z "$unfortified" ] ||
  fail "compiled without -D_FORTIFY_SOURCE=2: ${unfortified:-no compile_commands.json in $build}"
# The installed metadata, as the desktop's software centres read it.
said=$(appstreamcli validate --pedantic --no-net /usr/share/metainfo/$id.metainfo.xml 2>&1) ||
  fail "appstreamcli validate --pedantic: $said"

# A user of the machine, its own folders.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_CACHE_HOME=$work/home/.cache XDG_STATE_HOME=$work/home/.local/state XDG_DATA_DIRS=/usr/local/share:/usr/share
unset XDG_CURRENT_DESKTOP
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
# A document the program makes: a loop imported into a new one, and the same renamed without its
# extension.
sox -q -n -r 48000 -c 2 -b 16 "$work/loop.wav" synth 0.25 sine 440 vol 0.5 || fail "sox could not make a loop"
zq7-cli import --quiet "$work/loop.wav" --bank A "$work/song.q7a" || fail "zq7-cli import"
cp "$work/song.q7a" "$work/other.q7a"
cp "$work/song.q7a" "$work/song-without-extension"
type=application/x-zq7-all-data
[ "$(xdg-mime query filetype "$work/song.q7a")" = "$type" ] ||
  fail "xdg-mime query filetype song.q7a: $(xdg-mime query filetype "$work/song.q7a" 2>&1)"
[ "$(xdg-mime query filetype "$work/song-without-extension")" = "$type" ] ||
  fail "xdg-mime query filetype of it without its extension: $(xdg-mime query filetype "$work/song-without-extension" 2>&1)"
[ "$(xdg-mime query default "$type")" = "$id.desktop" ] ||
  fail "xdg-mime query default $type: $(xdg-mime query default "$type" 2>&1)"
gio mime "$type" 2>&1 | grep -q "$id.desktop" || fail "gio mime $type: $(gio mime "$type" 2>&1)"

# Opened through the entry on a virtual display: a double-click's gio open, and gtk-launch.
cat > "$work/open.sh" <<'OPEN'
#!/usr/bin/env bash
# Starts the document's opening, waits for the window titled by it, checks its class and its icon,
# and closes it.
set -uo pipefail
title=$1 class=$2
shift 2
"$@" >/dev/null 2>&1 &
pattern="^$(sed 's/[][\.*^$+?(){}|]/\\&/g' <<<"$title")\$"
window=""
for _ in $(seq 150); do
  window=$(xdotool search --name "$pattern" 2>/dev/null | head -1)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "no window titled '$title' after: $*"; exit 1; }
shown=$(xprop -id "$window" WM_CLASS 2>&1)
icon=$(xprop -id "$window" _NET_WM_ICON 2>&1 | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
pid=$(xdotool getwindowpid "$window" 2>/dev/null)
[ -n "$pid" ] && kill "$pid" 2>/dev/null
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
grep -q "\"$class\", \"$class\"" <<<"$shown" || { echo "the window's class is not the entry's: $shown"; exit 1; }
grep -q 'Icon (128 x 128)' <<<"$icon" || { echo "the window shows no icon of the program's: $icon"; exit 1; }
OPEN
said=$(xvfb-run -a bash -c '
  bash "$1" "song.q7a - ZQ7+ Editor" "$2" gio open "$3" || exit 1
  bash "$1" "other.q7a - ZQ7+ Editor" "$2" gtk-launch "$2" "$4"' check "$work/open.sh" "$id" "$work/song.q7a" "$work/other.q7a" 2>&1) ||
  fail "opening a document through the desktop entry: $said"

# Removed: nothing of it is left, and the type is the desktop's no more.
dpkg_locked -r zq7-editor >/dev/null || fail "dpkg -r zq7-editor"
for f in /usr/bin/zq7-editor /usr/bin/zq7-cli /usr/share/applications/$id.desktop /usr/share/mime/packages/$id.xml \
  /usr/share/man/man1/zq7-cli.1.gz /usr/share/doc/zq7-editor /usr/share/zq7-editor; do
  [ -e "$f" ] && fail "$f is left after dpkg -r"
done
[ "$(xdg-mime query filetype "$work/song-without-extension")" = "$type" ] && fail "the type outlives the package"

[ "$failures" = 0 ] && echo "the package installs, works as installed and goes"
exit $((failures > 0))
