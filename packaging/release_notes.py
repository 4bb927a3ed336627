#!/usr/bin/env python3
"""release_notes.py: the package's changelog and the desktop metadata's releases, made from CHANGELOG.md.

  release_notes.py CHANGELOG.md VERSION "NAME <MAIL>" --debian OUT --metainfo IN OUT

CHANGELOG.md holds one entry per release, newest first: a heading `## VERSION (YYYY-MM-DD)`, an
optional paragraph, and one `- ` line per change. The newest entry must name VERSION (the
project's), so a new version cannot ship with last release's notes. --debian writes the Debian
changelog (each change a `  * ` item wrapped at 79 columns, signed by NAME <MAIL> at noon UTC of
the release's day); --metainfo copies IN with its line `@RELEASES@` replaced by a <release> per
entry.
"""
import argparse
import datetime
import re
import sys
import textwrap
from xml.sax.saxutils import escape

HEADING = re.compile(r"^## (\d+\.\d+\.\d+) \((\d{4}-\d{2}-\d{2})\)\s*$")


class Entry:
    def __init__(self, version, date):
        self.version = version
        self.date = date
        self.intro = []
        self.changes = []


def read_entries(path):
    entries = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            m = HEADING.match(line)
            if m:
                try:
                    date = datetime.date.fromisoformat(m.group(2))
                except ValueError:
                    raise SystemExit(f"{path}:{number}: '{m.group(2)}' is not a date")
                entries.append(Entry(m.group(1), date))
            elif line.startswith("## "):
                raise SystemExit(f"{path}:{number}: a release heading reads '## VERSION (YYYY-MM-DD)'")
            elif not entries or not line.strip():
                continue
            elif line.startswith("- "):
                entries[-1].changes.append(line[2:].strip())
            elif entries[-1].changes:
                entries[-1].changes[-1] += " " + line.strip()  # a change continued on the next line
            else:
                entries[-1].intro.append(line.strip())
    if not entries:
        raise SystemExit(f"{path}: no release entry ('## VERSION (YYYY-MM-DD)')")
    for e in entries:
        if not e.changes:
            raise SystemExit(f"{path}: the entry for {e.version} lists no change ('- ' lines)")
    return entries


def plain(text):
    """The text without Markdown's code marks: neither file renders them."""
    return text.replace("`", "")


def debian_changelog(entries, maintainer):
    out = []
    for e in entries:
        out.append(f"glyphrun ({e.version}) unstable; urgency=medium\n\n")
        items = ([" ".join(e.intro)] if e.intro else []) + e.changes
        for item in items:
            out.append(textwrap.fill(plain(item), width=79, initial_indent="  * ", subsequent_indent="    ",
                                     break_on_hyphens=False, break_long_words=False) + "\n")
        signed = datetime.datetime.combine(e.date, datetime.time(12, 0), tzinfo=datetime.timezone.utc)
        out.append(f"\n -- {maintainer}  {signed.strftime('%a, %d %b %Y %H:%M:%S +0000')}\n\n")
    return "".join(out).rstrip("\n") + "\n"


def metainfo_releases(entries):
    lines = []
    for e in entries:
        lines.append(f'    <release version="{e.version}" date="{e.date.isoformat()}">')
        lines.append("      <description>")
        if e.intro:
            lines.append(f"        <p>{escape(plain(' '.join(e.intro)))}</p>")
        lines.append("        <ul>")
        lines.extend(f"          <li>{escape(plain(c))}</li>" for c in e.changes)
        lines.append("        </ul>")
        lines.append("      </description>")
        lines.append("    </release>")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("changelog")
    parser.add_argument("version")
    parser.add_argument("maintainer")
    parser.add_argument("--debian")
    parser.add_argument("--metainfo", nargs=2, metavar=("IN", "OUT"))
    args = parser.parse_args()
    entries = read_entries(args.changelog)
    if entries[0].version != args.version:
        raise SystemExit(f"{args.changelog}: the newest entry is {entries[0].version}, but the project's version is "
                         f"{args.version}; add an entry '## {args.version} (YYYY-MM-DD)' with its changes")
    if args.debian:
        with open(args.debian, "w", encoding="utf-8") as f:
            f.write(debian_changelog(entries, args.maintainer))
    if args.metainfo:
        template, out = args.metainfo
        with open(template, encoding="utf-8") as f:
            text = f.read()
        if "@RELEASES@" not in text:
            raise SystemExit(f"{template}: no @RELEASES@ line to fill")
        with open(out, "w", encoding="utf-8") as f:
            f.write(text.replace("@RELEASES@", metainfo_releases(entries)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
