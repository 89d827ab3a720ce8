#!/usr/bin/env python3
"""The link check must fail on each kind of broken link and pass on sound pages."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'check_links.py')

SOUND_DOC = '''# A page

## Checking the files: `tool-check`

## Twice

## Twice

![A picture](picture.png) and [back](../README.md#top-title).

```
[in a fence](nowhere.md)
```

Inline `[a code span](nowhere.md)` and [the web](https://example.org/x.md).
'''


def run_checker(readme, doc):
    with tempfile.TemporaryDirectory() as top:
        os.mkdir(os.path.join(top, 'docs'))
        for path, text in (('README.md', readme), ('docs/page.md', doc), ('docs/picture.png', '')):
            with open(os.path.join(top, path), 'w', encoding='utf-8') as out:
                out.write(text)
        done = subprocess.run([sys.executable, CHECKER, top], capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckLinksTest(unittest.TestCase):
    def test_sound_pages_pass(self):
        readme = ('# Top title\n\n[page](docs/page.md), [heading](docs/page.md#checking-the-files-tool-check),'
                  ' [second](docs/page.md#twice-1), [here](#top-title)\n')
        status, output = run_checker(readme, SOUND_DOC)
        self.assertEqual(status, 0, output)

    def test_each_broken_link_is_reported(self):
        cases = [
            ('[gone](docs/gone.md)', 'README.md:3: docs/gone.md: no such file'),
            ('![gone](docs/desktop-box.png)', 'README.md:3: docs/desktop-box.png: no such file'),
            ('[heading](docs/page.md#no-such-heading)', 'no heading #no-such-heading'),
            ('[third](docs/page.md#twice-2)', 'no heading #twice-2'),
            ('[here](#missing)', 'README.md:3: #missing: no heading #missing'),
        ]
        for link, expected in cases:
            with self.subTest(link=link):
                status, output = run_checker(f'# Top title\n\n{link}\n', SOUND_DOC)
                self.assertEqual(status, 1)
                self.assertIn(expected, output)

    def test_broken_link_in_a_docs_page_is_reported(self):
        status, output = run_checker('# Top title\n', SOUND_DOC + '\n[up](../missing.md)\n')
        self.assertEqual(status, 1)
        self.assertIn('docs/page.md:', output)
        self.assertIn('../missing.md: no such file', output)


if __name__ == '__main__':
    unittest.main()
