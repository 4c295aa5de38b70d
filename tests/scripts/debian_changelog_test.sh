#!/usr/bin/env bash
# The package's changelog as cmake/DebianChangelog.cmake makes it from a CHANGELOG: every entry read
# back by dpkg-parsechangelog with its version, its items and its day (the weekday as date gives
# it, across a leap day, March and the turn of a year), and no changelog made when the newest entry is not
# the package's version or a heading's day is not one.
#   debian_changelog_test.sh SCRIPT
set -uo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

make_changelog() {
  local version=$1
  cmake -DCHANGELOG="$work/CHANGELOG" -DOUTPUT="$work/changelog" -DPACKAGE=zq7-editor -DVERSION="$version" \
    "-DMAINTAINER=The developers <developers@example.org>" -P "$script" > "$work/said" 2>&1
}

cat > "$work/CHANGELOG" <<'TEXT'
# Changes

Prose above the first release is no entry.

## 1.1.0 (2028-01-01)

- One change, whose line goes on
  on the next.
- Another.

## 1.0.1 (2024-02-29)

- A mend.

## 1.0.0 (2026-12-18)

- The first release.

## 0.9.0 (2026-03-31)

- A trial.
TEXT
make_changelog 1.1.0 || fail "no changelog made: $(cat "$work/said")"
read_back=$(dpkg-parsechangelog -l "$work/changelog" --all --format rfc822 2>&1 | sed -n 's/^Version: //p' | tr '\n' ' ')
[ "$read_back" = "1.1.0 1.0.1 1.0.0 0.9.0 " ] || fail "dpkg-parsechangelog reads the versions: $read_back"
for day in 2028-01-01 2024-02-29 2026-12-18 2026-03-31; do
  grep -qxF " -- The developers <developers@example.org>  $(LC_ALL=C date -u -R -d "$day")" "$work/changelog" ||
    fail "no entry signed on $day as $(LC_ALL=C date -u -R -d "$day"): $(grep '^ -- ' "$work/changelog")"
done
changes=$(dpkg-parsechangelog -l "$work/changelog" -S Changes 2>&1)
grep -qx '  \* One change, whose line goes on' <<<"$changes" && grep -qx '    on the next\.' <<<"$changes" ||
  fail "the newest entry's items: $changes"
grep -q 'Prose' "$work/changelog" && fail "the prose above the releases is in the changelog"
warned=$(dpkg-parsechangelog -l "$work/changelog" --all 2>&1 >/dev/null)
[ -z "$warned" ] || fail "dpkg-parsechangelog warns: $warned"

rm -f "$work/changelog"
make_changelog 1.2.0 && fail "a changelog made for 1.2.0 from a CHANGELOG whose newest is 1.1.0"
[ -e "$work/changelog" ] && fail "a changelog written though the versions differ"
grep -q '1.1.0, the package is 1.2.0' "$work/said" || fail "the mismatch is not said: $(cat "$work/said")"
printf '## 1.0.0 (18 December 2026)\n\n- x\n' > "$work/CHANGELOG"
make_changelog 1.0.0 && fail "a changelog made from a heading whose day is not YYYY-MM-DD"

[ "$failures" = 0 ] && echo "the changelog reads back as CHANGELOG says"
exit $((failures > 0))
