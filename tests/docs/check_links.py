#!/usr/bin/env python3
"""Fails when a relative link or image in README.md or docs/*.md leads nowhere.

A link names a file (resolved from the folder of the page that holds it) and
may name a heading of a Markdown page after '#'; headings are turned into
anchors as GitHub turns them. Links with a scheme (https:, mailto:) are not
followed. Usage: check_links.py [top folder of the tree] (default: the tree
that holds this script).
"""
import os
import re
import sys

LINK = re.compile(r'!?\[(?:[^\]\\]|\\.)*\]\(\s*<?([^)\s>]+)>?(?:\s+"[^"]*")?\s*\)')
HEADING = re.compile(r'^(#{1,6})\s+(.*?)\s*#*\s*$')
FENCE = re.compile(r'^\s*(```|~~~)')
CODE_SPAN = re.compile(r'(`+)(.+?)\1')


def prose_lines(path):
    """Yields (line number, text) outside fenced code blocks."""
    fenced = False
    with open(path, encoding='utf-8') as text:
        for number, line in enumerate(text, 1):
            if FENCE.match(line):
                fenced = not fenced
                continue
            if not fenced:
                yield number, line.rstrip('\n')


def anchor(heading):
    slug = heading.strip().lower()
    slug = re.sub(r'[^\w\- ]', '', slug)
    return slug.replace(' ', '-')


def anchors_of(path):
    seen = {}
    found = set()
    for _, line in prose_lines(path):
        match = HEADING.match(line)
        if not match:
            continue
        base = anchor(match.group(2))
        count = seen.get(base, 0)
        seen[base] = count + 1
        found.add(base if count == 0 else f'{base}-{count}')
    return found


def broken_links(page):
    folder = os.path.dirname(page)
    for number, line in prose_lines(page):
        # A link written inside a code span is an example, not a link.
        for target in LINK.findall(CODE_SPAN.sub('', line)):
            if re.match(r'^[a-zA-Z][a-zA-Z0-9+.-]*:', target):
                continue
            file_part, _, fragment = target.partition('#')
            goal = os.path.normpath(os.path.join(folder, file_part)) if file_part else page
            if not os.path.exists(goal):
                yield number, target, 'no such file'
            elif fragment and goal.endswith('.md') and fragment not in anchors_of(goal):
                yield number, target, f'no heading #{fragment}'


def main():
    top = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..')
    top = os.path.abspath(top)
    docs = os.path.join(top, 'docs')
    pages = [os.path.join(top, 'README.md')] + sorted(
        os.path.join(docs, name) for name in os.listdir(docs) if name.endswith('.md'))
    failures = 0
    for page in pages:
        for number, target, reason in broken_links(page):
            print(f'{os.path.relpath(page, top)}:{number}: {target}: {reason}')
            failures += 1
    if failures:
        print(f'{failures} broken link(s)', file=sys.stderr)
        return 1
    print(f'every relative link of {len(pages)} pages resolves')
    return 0


if __name__ == '__main__':
    sys.exit(main())
