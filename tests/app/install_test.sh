#!/usr/bin/env bash
# install_test.sh BUILD_DIR WORK: installs the build into a fresh prefix and runs the installed
# glyphrun from another folder: the content in use is the prefix's, and a song plays from it.
set -euo pipefail
build="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work/elsewhere"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "install test: $*" >&2; exit 1; }
for f in games/glyphrun share/glyphrun/Resources share/glyphrun/StreamingAssets/Divevidav.mid \
         share/applications/glyphrun.desktop share/icons/hicolor/256x256/apps/glyphrun.png; do
  [ -e "$prefix/$f" ] || fail "$f was not installed"
done
grep -q '^Exec=glyphrun' "$prefix/share/applications/glyphrun.desktop" || fail "the desktop entry starts no glyphrun"
cd "$work/elsewhere"
unset GLYPHRUN_CONTENT_DIR GLYPHRUN_DATA_DIR
content="$(cd "$prefix/share/glyphrun" && pwd -P)"
paths="$("$prefix/games/glyphrun" paths --data-dir "$work/data")"
[ "$paths" = "{\"content\":\"$content\",\"data\":\"$work/data\"}" ] || fail "paths said $paths"
# Started by a bare name through PATH, too.
paths="$(PATH="$prefix/games:$PATH" glyphrun paths --data-dir "$work/data")"
[ "$paths" = "{\"content\":\"$content\",\"data\":\"$work/data\"}" ] || fail "through PATH, paths said $paths"
run="$("$prefix/games/glyphrun" simulate --song Level01 --data-dir "$work/data")"
echo "$run" | grep -q '"outcome":"cleared"' || fail "the installed game did not clear the song: $run"
echo "installed into $prefix: content $content; $run"
