#!/usr/bin/env bash
# package_test.sh BUILD_DIR WORK: makes the Debian package from the built tree (nothing is rebuilt),
# has lintian check it, installs it into an empty system root, plays from there, and removes it:
#   - lintian reports no error and no warning (what it must let pass is in packaging/lintian-overrides);
#   - the desktop entry and the desktop metadata pass their validators; every icon size is there;
#   - every binary has a manual page that names each option its --help prints;
#   - the installed game finds its content under the root's /usr/share/glyphrun and plays from the
#     splash through the tutorial and the first song;
#   - after removal nothing of the package is left.
set -euo pipefail
build="$(cd "$1" && pwd)"
work="$2"
fail() { echo "package test: $*" >&2; exit 1; }
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done
rm -rf "$work"
mkdir -p "$work"

# The package, from what the build made.
(cd "$build" && cpack -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
version="$("$build/bin/glyphrun" --version | cut -d' ' -f2)"
deb="$work/cpack/glyphrun_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb") was made: $(ls "$work/cpack")"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in "timgm6mb-soundfont | fluid-soundfont-gm" libsdl2-2.0-0 libfluidsynth; do
  [[ "$depends" == *"$needed"* ]] || fail "the package does not depend on $needed: $depends"
done

if ! lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1; then
  cat "$work/lintian.log" >&2
  fail "lintian found errors or warnings (an intended one goes into packaging/lintian-overrides, with its reason)"
fi

# An empty system root with an empty package database.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg_root() {
  local as=()
  [ "$(id -u)" -eq 0 ] || as=(--force-not-root)
  dpkg --root="$root" --log="$work/dpkg.log" "${as[@]}" "$@"
}
dpkg_root --force-depends -i "$deb" >"$work/dpkg-install.log" 2>&1 || { cat "$work/dpkg-install.log" >&2; fail "dpkg -i failed"; }
dpkg_root -L glyphrun >"$work/files"
[ -s "$work/files" ] || fail "dpkg lists no file of glyphrun"

usr="$root/usr"
desktop-file-validate "$usr/share/applications/glyphrun.desktop" || fail "the desktop entry is not valid"
metainfo=("$usr"/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "${metainfo[@]}" >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "the metainfo is not valid"; }
grep -q "<release version=\"$version\"" "${metainfo[@]}" || fail "the metainfo has no release $version"
for size in 48 64 128 256; do
  png="$usr/share/icons/hicolor/${size}x${size}/apps/glyphrun.png"
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$png")
  [ "$w $h" = "$size $size" ] || fail "the ${size}x${size} icon is ${w}x${h}"
done
[ -f "$usr/share/icons/hicolor/scalable/apps/glyphrun.svg" ] || fail "no scalable icon"
zcat "$usr/share/doc/glyphrun/changelog.gz" | head -1 | grep -q "^glyphrun ($version)" || fail "the changelog does not start with $version"
[ -f "$usr/share/doc/glyphrun/copyright" ] || fail "no copyright file"
[ ! -e "$usr/share/glyphrun/fonts" ] || fail "the package carries fonts of its own"

# Each binary's page names every option its --help (and each command's --help) prints.
unset GLYPHRUN_CONTENT_DIR GLYPHRUN_DATA_DIR
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
binaries=("$usr"/games/*)
[ ${#binaries[@]} -ge 4 ] || fail "the package has only ${binaries[*]}"
for binary in "${binaries[@]}"; do
  name="$(basename "$binary")"
  page="$usr/share/man/man6/$name.6.gz"
  [ -e "$page" ] || fail "$name has no manual page"
  text="$(zcat "$page" | sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\[,/]//g' -e 's/\\e/\\/g')"
  helps="$("$binary" --help)"
  for command in $(printf '%s\n' "$helps" | awk 'tolower($0) ~ /^commands:$/ {on = 1; next}
      on && /^  [a-z][a-z-]*( |$)/ {print $1; next} on && !/^   / {on = 0}'); do
    helps+=$'\n'"$("$binary" "$command" --help)"
  done
  for option in $(printf '%s\n' "$helps" | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -q -- "$option" <<<"$text" || fail "the page of $name does not mention $option (the build makes it from --help)"
  done
done

# The installed game: its content is the root's, and a first start plays through.
content="$(cd "$usr/share/glyphrun" && pwd -P)"
paths="$("$usr/games/glyphrun" paths --data-dir "$work/data")"
[ "$paths" = "{\"content\":\"$content\",\"data\":\"$work/data\"}" ] || fail "the installed game's paths: $paths"
run="$("$usr/games/glyphrun" simulate --from-start --data-dir "$work/data")" || fail "the installed game's run failed: $run"
[[ "$run" == *'"outcome":"cleared"'*'"scenes":["Splash","LoadingScene","Tutorial","LoadingScene","Level1"]'* ]] ||
  fail "the installed game's first start: $run"

# Removed, it leaves nothing: every file and folder it brought is gone (the root holds no other
# package, so no folder is shared), only dpkg's own records remain.
dpkg_root -r glyphrun >"$work/dpkg-remove.log" 2>&1 || { cat "$work/dpkg-remove.log" >&2; fail "dpkg -r failed"; }
while IFS= read -r path; do
  [ "$path" = "/." ] && continue
  if [ -e "$root$path" ] || [ -L "$root$path" ]; then fail "$path is left after removal"; fi
done <"$work/files"
left="$(cd "$root" && find . -mindepth 1 -path ./var -prune -o -print)"
[ -z "$left" ] || fail "left after removal: $left"
echo "$(basename "$deb"): lintian clean, installed into $root, played ($run), removed without a trace"
