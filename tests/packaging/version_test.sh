#!/usr/bin/env bash
# version_test.sh BIN_DIR VERSION WORK: every binary prints the project's one version, and asking
# for it touches no data folder: a save there keeps its bytes, and the save the tools write does
# not carry the release (a new release reads and writes the same file).
set -euo pipefail
bin="$1"
version="$2"
work="$3"
fail() { echo "version test: $*" >&2; exit 1; }
for tool in glyphrun glyphrun-author glyphrun-author-all glyphrun-save glyphrun-analytics glyphrun-patterns \
            glyphrun-songwriter; do
  # glyphrun-author-all is the author tool's second half and names itself as the tool.
  name="${tool%-all}"
  said="$("$bin/$tool" --version)" || fail "$tool --version failed"
  [ "$said" = "$name $version" ] || fail "$tool --version said '$said', not '$name $version'"
done

rm -rf "$work"
mkdir -p "$work/data"
echo '{"currency": 42}' | "$bin/glyphrun-save" write - "$work/data/glyphrun.save" >/dev/null
cp "$work/data/glyphrun.save" "$work/before.dat"
if grep -aqF "$version" "$work/before.dat"; then fail "the save carries the release $version"; fi
listing="$(ls -A "$work/data")"
"$bin/glyphrun" --data-dir "$work/data" --version >/dev/null
"$bin/glyphrun-analytics" --data-dir "$work/data" --version >/dev/null
cmp -s "$work/data/glyphrun.save" "$work/before.dat" || fail "--version changed the save"
[ "$(ls -A "$work/data")" = "$listing" ] || fail "--version wrote into the data folder: $(ls -A "$work/data")"
echo "every binary says $version; the data folder is untouched"
