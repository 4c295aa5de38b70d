#!/usr/bin/env bash
# The desktop's files of the program as the build leaves them: the entry passes
# desktop-file-validate, the metadata appstreamcli's pedantic validation, the file types
# update-mime-database without a word, the icon tree gtk-update-icon-cache; they name one another
# alike (the entry's icon and types, the metadata's release and types, every type's icon), and the
# metadata's release and license are those of CHANGELOG and of the copyright file.
#   desktop_files_test.sh SOURCE_DIR BUILD_DIR APP_ID VERSION
set -uo pipefail
source=$1
build=$2
id=$3
version=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

entry=$source/desktop/$id.desktop
types=$source/desktop/$id.xml
metainfo=$build/desktop/$id.metainfo.xml
icons=$build/icons

said=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $said"
[ -z "$said" ] || fail "desktop-file-validate said: $said"
said=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $said"
# Of the pedantic notes only the one of the id's capitals, which stays: the entry, the icon, the
# windows' class and the desktop's recent files all go by it.
noted=$(grep -E '^[EWIP]: ' <<<"$said" | grep -v ': cid-contains-uppercase-letter ')
[ -z "$noted" ] || fail "appstreamcli validate --pedantic noted: $noted"

mkdir -p "$work/mime/packages"
cp "$types" "$work/mime/packages/"
said=$(XDG_DATA_HOME="$work" update-mime-database "$work/mime" 2>&1)
[ -z "$said" ] || fail "update-mime-database said: $said"
[ -s "$work/mime/magic" ] || fail "the file types give no magic"

cp -r "$icons" "$work/icons"
said=$(gtk-update-icon-cache --force --ignore-theme-index "$work/icons/hicolor" 2>&1) ||
  fail "gtk-update-icon-cache: $said"

# What the entry says against the others.
value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Icon)" = "$id" ] || fail "the entry's icon is $(value Icon), not $id"
[ "$(value StartupWMClass)" = "$id" ] || fail "the entry's window class is $(value StartupWMClass)"
[ "$(value Exec)" = "zq7-editor %F" ] || fail "the entry starts $(value Exec)"
entry_types=$(value MimeType | tr ';' '\n' | sed '/^$/d' | sort)
declared=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$types" | sort)
provided=$(sed -n 's/.*<mediatype>\([^<]*\)<.*/\1/p' "$metainfo" | sort)
[ "$entry_types" = "$declared" ] || fail "the entry opens ($entry_types), the file types are ($declared)"
[ "$provided" = "$declared" ] || fail "the metadata provides ($provided), the file types are ($declared)"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metadata launches no $id.desktop"
grep -q "<id>$id</id>" "$metainfo" || fail "the metadata's id is not $id"
grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo" ||
  fail "the metadata has no release $version with its date"
# The newest release of CHANGELOG is the metadata's, on the same day.
newest=$(sed -n 's/^## \([^ ]*\) (\([0-9-]*\))$/\1 \2/p' "$source/CHANGELOG" | head -1)
released=$(sed -n 's/.*<release version="\([^"]*\)" date="\([0-9-]*\)".*/\1 \2/p' "$metainfo" | head -1)
[ "$newest" = "$released" ] || fail "CHANGELOG's newest release is ($newest), the metadata's ($released)"
# One license, said alike by the metadata, the copyright file and COPYING.
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
  fail "the metadata's license is $(sed -n 's/.*<project_license>\(.*\)<.*/\1/p' "$metainfo")"
grep -q '^License: GPL-3+$' "$build/desktop/copyright" || fail "the copyright file does not give the GPL-3+ for its files"
cmp -s "$source/COPYING" /usr/share/common-licenses/GPL-3 || fail "COPYING is not the GPL's text"
for size in 16 22 24 32 48 64 128 256 512 scalable; do
  folder=$icons/hicolor/${size}x$size ext=png
  [ "$size" = scalable ] && folder=$icons/hicolor/scalable ext=svg
  [ -s "$folder/apps/$id.$ext" ] || fail "no icon $folder/apps/$id.$ext"
  for type in $declared; do
    [ -s "$folder/mimetypes/${type/\//-}.$ext" ] || fail "no icon $folder/mimetypes/${type/\//-}.$ext"
  done
done
for type in $declared; do
  grep -q "<icon name=\"${type/\//-}\"/>" "$types" || fail "the type $type names no icon of its own"
done

[ "$failures" = 0 ] && echo "the desktop's files agree and validate"
exit $((failures > 0))
