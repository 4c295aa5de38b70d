#!/usr/bin/env bash
# The installed program, moved: `cmake --install` into a temporary prefix, the tree moved to another
# folder, and the moved program started on a virtual display by the checker, which sees it find its
# resources and its movie module from its own folder, draw its tool bar and quit. Every prefix gets
# the same files, the desktop's among them in their places.
#   install_check.sh BUILD_DIR CHECKER APP_ID
set -euo pipefail
build=$1
checker=$2
id=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/zq7-install-XXXXXX")
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/installed" >/dev/null
cmake --install "$build" --prefix "$work/other/prefix" >/dev/null
files() { (cd "$1" && find . -printf '%y %P\n' | sort); }
if [ "$(files "$work/installed")" != "$(files "$work/other/prefix")" ]; then
  echo "install check: two prefixes got different files:"
  diff <(files "$work/installed") <(files "$work/other/prefix")
  exit 1
fi
for f in share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/mime/packages/$id.xml \
  share/icons/hicolor/16x16/apps/$id.png share/icons/hicolor/512x512/apps/$id.png \
  share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/48x48/mimetypes/application-x-zq7-all-data.png \
  share/man/man1/zq7-editor.1 share/man/man1/zq7-cli.1 share/bash-completion/completions/zq7-cli \
  share/doc/zq7-editor/copyright; do
  [ -s "$work/installed/$f" ] || { echo "install check: no $f in the installed tree"; exit 1; }
done
mv "$work/installed" "$work/moved"
# As the program sees its own folder: with any symbolic link on the way followed.
tree=$(cd "$work/moved" && pwd -P)
[ -x "$tree/bin/zq7-editor" ] || { echo "install check: no bin/zq7-editor in the installed tree"; exit 1; }
[ -d "$tree/share/zq7-editor/resources" ] || { echo "install check: no share/zq7-editor/resources"; exit 1; }
module=-
if [ -e "$tree/lib/zq7-editor/zq7-movie-import.so" ]; then
  module=$tree/lib/zq7-editor/zq7-movie-import.so
fi
# The command-line program beside the editor, run from the moved tree without a display: it finds the
# editor's messages there (a message it could not find would show as its key).
[ -x "$tree/bin/zq7-cli" ] || { echo "install check: no bin/zq7-cli in the installed tree"; exit 1; }
env -u ZQ7_RESOURCES -u DISPLAY "$tree/bin/zq7-cli" --version | grep -q '^zq7-cli ' ||
  { echo "install check: the moved zq7-cli does not answer --version"; exit 1; }
status=0
said=$(env -u ZQ7_RESOURCES -u DISPLAY "$tree/bin/zq7-cli" info "$work/none.q7a" 2>&1 >/dev/null) || status=$?
if [ "$status" != 1 ] || [ -z "$said" ] || [[ "$said" == *Msg* ]]; then
  echo "install check: the moved zq7-cli did not report a missing file in the editor's words ($status): $said"
  exit 1
fi
# Nothing of the build tree may stand in for the installed files.
env -u ZQ7_RESOURCES xvfb-run -a "$checker" "$tree/bin/zq7-editor" "$work/home" "$module"
