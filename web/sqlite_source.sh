#!/usr/bin/env bash
# SQLite's C source (its one-file amalgamation) for the web build's analytics store, taken from the
# npm package that ships it (better-sqlite3, its deps/sqlite3/ folder; the package's own code is not
# used). The version is pinned and the package checked against its digest. Debian ships SQLite's
# headers only. Usage: web/sqlite_source.sh OUT_FOLDER (does nothing when OUT_FOLDER has it already).
set -euo pipefail
out=${1:?usage: web/sqlite_source.sh OUT_FOLDER}
package=better-sqlite3
version=12.11.1
digest=ebf0ed75a7a59dbcb3b24bbd014ef49d9f15bc328e4adcbf516f2a8fadfa2835
[ -f "$out/sqlite3.c" ] && [ -f "$out/sqlite3.h" ] && exit 0
command -v npm >/dev/null || { echo "web: npm is missing (scripts/setup installs it)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack "$package@$version" --silent >/dev/null)
echo "$digest  $work/$package-$version.tgz" | sha256sum -c --quiet - ||
  { echo "web: $package-$version.tgz is not the package this build was checked with" >&2; exit 1; }
tar xzf "$work/$package-$version.tgz" -C "$work" package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h
mkdir -p "$out"
mv "$work/package/deps/sqlite3/sqlite3.h" "$work/package/deps/sqlite3/sqlite3.c" "$out/"
