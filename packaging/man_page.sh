#!/usr/bin/env bash
# man_page.sh BINARY SECTION "WHAT IT IS" EXTRA.h2m OUT.gz: one binary's manual page, made by
# help2man from its --help and --version, so the page says what the binary says. Each command the
# help lists under "Commands:" gets its own part from `BINARY COMMAND --help`; EXTRA.h2m adds the
# sections no help prints (files, environment, see also). The page is compressed as Debian ships it.
set -euo pipefail
binary="$1"
section="$2"
what="$3"
extra="$4"
out="$5"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# help2man reads a synopsis from lines that begin "Usage:" (further forms "  or:  "); our helps
# write "usage:" and align further forms under the program's name.
cat >"$work/help" <<EOF
#!/usr/bin/env bash
if [ "\$1" = --help ]; then
  "$binary" --help | sed -e 's/^usage: /Usage: /' -e 's/^       \\(glyphrun[-a-z]*\\) /  or:  \\1 /'
else
  exec "$binary" "\$@"
fi
EOF
chmod +x "$work/help"

# Text as roff shows it verbatim: backslashes escaped, a line's leading dot or quote kept as text,
# minus signs as minus signs (options are typed with them).
as_roff() { sed -e 's/\\/\\e/g' -e "s/^\\([.']\\)/\\\\\\&\\1/" -e 's/-/\\-/g'; }

main_help="$("$binary" --help)"
commands="$(printf '%s\n' "$main_help" | awk 'tolower($0) ~ /^commands:$/ {on = 1; next}
  on && /^  [a-z][a-z-]*( |$)/ {print $1; next}
  on && !/^   / {on = 0}')"
{
  if [ -n "$commands" ]; then
    echo "[COMMANDS]"
    for command in $commands; do
      help="$("$binary" "$command" --help)" || { echo "man_page: $binary $command --help failed" >&2; exit 1; }
      [ "$help" = "$main_help" ] && continue  # a command with no help of its own
      echo ".SS $command"
      echo ".nf"
      printf '%s\n' "$help" | as_roff
      echo ".fi"
    done
  fi
  [ -f "$extra" ] && cat "$extra"
} >"$work/include.h2m"

help2man --no-info --no-discard-stderr --section="$section" --name="$what" --include="$work/include.h2m" \
  --output="$work/page" "$work/help"
gzip -9n <"$work/page" >"$out.tmp"
mv "$out.tmp" "$out"
