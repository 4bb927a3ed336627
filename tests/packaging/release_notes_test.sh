#!/usr/bin/env bash
# release_notes_test.sh SOURCE_DIR WORK: the package's changelog and the desktop metadata's releases
# come from CHANGELOG.md; a changelog the release cannot use stops the build with the reason.
set -euo pipefail
source_dir="$1"
work="$2"
notes="$source_dir/packaging/release_notes.py"
template="$source_dir/packaging/glyphrun.metainfo.xml.in"
fail() { echo "release notes test: $*" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"
maintainer="Someone <someone@example.org>"

# Two releases, a change that runs over two lines and one with characters XML must escape.
cat >"$work/CHANGELOG.md" <<'EOF'
# Changelog

## 0.2.0 (2027-02-01)

- Songs & shapes: a change long enough that the Debian changelog has to wrap it onto a second line, and `code`
  continued on the next line of the file.
- <Keys> rebound.

## 0.1.0 (2027-01-04)

The first release.

- The game.
EOF
python3 "$notes" "$work/CHANGELOG.md" 0.2.0 "$maintainer" --debian "$work/changelog" \
  --metainfo "$template" "$work/metainfo.xml" || fail "a good changelog was refused"
[ "$(grep -c '^glyphrun (' "$work/changelog")" = 2 ] || fail "not one Debian entry per release: $(cat "$work/changelog")"
head -1 "$work/changelog" | grep -qx 'glyphrun (0.2.0) unstable; urgency=medium' || fail "the newest entry is not first"
grep -qx ' -- Someone <someone@example.org>  Mon, 01 Feb 2027 12:00:00 +0000' "$work/changelog" || fail "the entry is not signed"
grep -q 'continued on the next line of the file' "$work/changelog" || fail "a change's second line was lost"
grep -q '`' "$work/changelog" && fail "Markdown's code marks were kept"
long="$(grep -v '^ -- ' "$work/changelog" | awk 'length > 79')"
[ -z "$long" ] || fail "lines over 79 columns: $long"
grep -q '<li>Songs &amp; shapes' "$work/metainfo.xml" || fail "the metainfo does not escape &"
grep -q '<li>&lt;Keys&gt; rebound.</li>' "$work/metainfo.xml" || fail "the metainfo does not escape < and >"
grep -q '<release version="0.1.0" date="2027-01-04">' "$work/metainfo.xml" || fail "the older release is missing"
python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$work/metainfo.xml" ||
  fail "the metainfo is not well-formed XML"

# Changelogs the release cannot use: VERSION, the file, and what the refusal says.
while IFS='|' read -r version text expected; do
  printf '%b' "$text" >"$work/bad.md"
  if out="$(python3 "$notes" "$work/bad.md" "$version" "$maintainer" --debian "$work/bad" 2>&1)"; then
    fail "accepted for $version: $text"
  fi
  [[ "$out" == *"$expected"* ]] || fail "for $version: $text said '$out', not '$expected'"
done <<'EOF'
0.2.0|## 0.1.0 (2027-01-04)\n- The game.\n|the newest entry is 0.1.0, but the project's version is 0.2.0
0.1.0|## 0.1.0\n- The game.\n|a release heading reads '## VERSION (YYYY-MM-DD)'
0.1.0|## 0.1.0 (2027-13-04)\n- The game.\n|'2027-13-04' is not a date
0.1.0|## 0.1.0 (2027-01-04)\nThe first release.\n|the entry for 0.1.0 lists no change
0.1.0|# Changelog\n|no release entry
EOF
echo "release notes: both files made; five unusable changelogs refused"
