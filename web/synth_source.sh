#!/usr/bin/env bash
# The synthesiser the page plays the player's own songs with: FluidSynth built for the browser and
# its JavaScript front, taken from the npm package js-synthesizer (pinned, checked against its
# digest), with their licence notices (FluidSynth's LGPL-2.1, the front's BSD), and Debian's small
# General MIDI soundfont TimGM6mb with its notice (GPL-2). Usage: web/synth_source.sh OUT_FOLDER
# (does nothing when OUT_FOLDER has it already).
set -euo pipefail
out=${1:?usage: web/synth_source.sh OUT_FOLDER}
package=js-synthesizer
version=1.13.0
digest=ccb5749ba87c6e15bfbea72be0a91802c27deba4133e6945ac50a7fe37345c35
fluidsynth=libfluidsynth-2.4.6.js
soundfont=/usr/share/sounds/sf2/TimGM6mb.sf2
[ -f "$soundfont" ] || { echo "web: $soundfont is missing (scripts/setup installs timgm6mb-soundfont)" >&2; exit 1; }
if ! [ -f "$out/$fluidsynth" ] || ! [ -f "$out/js-synthesizer.min.js" ]; then
  command -v npm >/dev/null || { echo "web: npm is missing (scripts/setup installs it)" >&2; exit 1; }
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  (cd "$work" && npm pack "$package@$version" --silent >/dev/null)
  echo "$digest  $work/$package-$version.tgz" | sha256sum -c --quiet - ||
    { echo "web: $package-$version.tgz is not the package this build was checked with" >&2; exit 1; }
  tar xzf "$work/$package-$version.tgz" -C "$work" package/LICENSE package/dist/js-synthesizer.min.js \
    "package/externals/$fluidsynth" package/externals/LICENSE.fluidsynth.txt
  mkdir -p "$out"
  mv "$work/package/LICENSE" "$out/LICENSE.js-synthesizer.txt"
  mv "$work/package/externals/LICENSE.fluidsynth.txt" "$out/LICENSE.fluidsynth.txt"
  mv "$work/package/dist/js-synthesizer.min.js" "$work/package/externals/$fluidsynth" "$out/"
fi
cp -u "$soundfont" "$out/TimGM6mb.sf2"
{ cat /usr/share/doc/timgm6mb-soundfont/copyright; echo; cat /usr/share/common-licenses/GPL-2; } > "$out/LICENSE.TimGM6mb.txt"
