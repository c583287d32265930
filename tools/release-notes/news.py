#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Turns NEWS.md into the package's Debian changelog and into the release
list of the AppStream metainfo, so the release notes are written once.

  news.py changelog NEWS.md OUT.gz --version V --package P --maintainer M
  news.py metainfo  NEWS.md TEMPLATE OUT --version V --homepage URL

Both fail when the newest entry of NEWS.md is not version V: a new version
set in CMake needs its notes."""

import argparse
import datetime
import gzip
import re
import sys
import textwrap
from xml.sax.saxutils import escape

HEADING = re.compile(r"^## (\d+\.\d+\.\d+) \S+ (\d{4}-\d{2}-\d{2})\s*$")


def read_news(path):
    """[(version, date, [item, ...]), ...], newest first."""
    releases = []
    item = None
    with open(path, encoding="utf-8") as news:
        for line in news:
            line = line.rstrip("\n")
            m = HEADING.match(line)
            if m:
                releases.append((m.group(1), m.group(2), []))
                item = None
            elif not releases:
                continue
            elif line.startswith("- "):
                item = [line[2:].strip()]
                releases[-1][2].append(item)
            elif line.startswith("  ") and item is not None:
                item.append(line.strip())
            elif not line.strip():
                item = None
    if not releases:
        sys.exit("news.py: %s has no '## VERSION — DATE' heading" % path)
    return [(v, d, [" ".join(i) for i in items]) for v, d, items in releases]


def check_version(releases, version, path):
    if releases[0][0] != version:
        sys.exit("news.py: the newest entry of %s is %s, the build's version is %s: "
                 "add the notes of %s" % (path, releases[0][0], version, version))


def changelog(args):
    releases = read_news(args.news)
    check_version(releases, args.version, args.news)
    out = []
    for version, date, items in releases:
        out.append("%s (%s) unstable; urgency=medium" % (args.package, version))
        out.append("")
        for item in items:
            text = item.replace("`", "")
            out.extend(textwrap.wrap(text, width=78, initial_indent="  * ",
                                     subsequent_indent="    ", break_on_hyphens=False))
        out.append("")
        when = datetime.datetime.strptime(date, "%Y-%m-%d").replace(
            hour=12, tzinfo=datetime.timezone.utc)
        out.append(" -- %s  %s" % (args.maintainer, when.strftime("%a, %d %b %Y %H:%M:%S +0000")))
        out.append("")
    data = "\n".join(out).encode("utf-8")
    # No name and no time in the gzip header: the same notes give the same file.
    with open(args.out, "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as z:
            z.write(data)


def markup(text):
    parts = text.split("`")
    return "".join(escape(p) if i % 2 == 0 else "<code>%s</code>" % escape(p)
                   for i, p in enumerate(parts))


def metainfo(args):
    releases = read_news(args.news)
    check_version(releases, args.version, args.news)
    lines = []
    for version, date, items in releases:
        if int(version.split(".")[0]) < 1:
            continue  # stages of the source tree, never released
        lines.append('    <release version="%s" date="%s">' % (version, date))
        lines.append("      <description>")
        lines.append("        <ul>")
        for item in items:
            lines.append("          <li>%s</li>" % markup(item))
        lines.append("        </ul>")
        lines.append("      </description>")
        lines.append("      <url>%s/news</url>" % escape(args.homepage))
        lines.append("    </release>")
    with open(args.template, encoding="utf-8") as t:
        text = t.read()
    text = (text.replace("@RELEASES@", "\n".join(lines))
                .replace("@PROJECT_VERSION@", args.version)
                .replace("@HOMEPAGE@", escape(args.homepage)))
    with open(args.out, "w", encoding="utf-8") as o:
        o.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = parser.add_subparsers(dest="command", required=True)
    c = sub.add_parser("changelog")
    c.add_argument("news")
    c.add_argument("out")
    c.add_argument("--version", required=True)
    c.add_argument("--package", required=True)
    c.add_argument("--maintainer", required=True)
    c.set_defaults(run=changelog)
    m = sub.add_parser("metainfo")
    m.add_argument("news")
    m.add_argument("template")
    m.add_argument("out")
    m.add_argument("--version", required=True)
    m.add_argument("--homepage", required=True)
    m.set_defaults(run=metainfo)
    args = parser.parse_args()
    args.run(args)


if __name__ == "__main__":
    main()
