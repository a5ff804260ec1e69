#!/usr/bin/env python3
"""Cuts the UI fonts down to the glyphs the game's texts can use, for the browser's download.

    font-subset.py OUT_DIR FONT.ttf... --texts DIR_OR_FILE...

The characters kept: printable ASCII and Latin-1 (numbers, names, anything typed), and every
character that appears in the game's sources and assets (its texts are written there). Each font
is written under OUT_DIR with its own name by fonttools' pyftsubset (Debian: fonttools), keeping
the kerning the text layout reads and dropping the hinting it does not.
"""
import os
import subprocess
import sys
import tempfile

SUFFIXES = (".cpp", ".h", ".json", ".txt")


def characters(paths):
    chars = {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x100)}
    for root in paths:
        files = [root] if os.path.isfile(root) else [
            os.path.join(d, f) for d, _, names in os.walk(root) for f in names if f.endswith(SUFFIXES)]
        for name in files:
            with open(name, encoding="utf-8", errors="ignore") as f:
                chars.update(c for c in f.read() if ord(c) >= 0x20)
    return "".join(sorted(chars))


def main(argv):
    if "--texts" not in argv or argv.index("--texts") < 3:
        print(__doc__, file=sys.stderr)
        return 2
    at = argv.index("--texts")
    out_dir, fonts, texts = argv[1], argv[2:at], argv[at + 1:]
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as text:
        text.write(characters(texts))
    try:
        for font in fonts:
            out = os.path.join(out_dir, os.path.basename(font))
            subprocess.run(["pyftsubset", font, f"--text-file={text.name}", f"--output-file={out}",
                            "--layout-features=kern", "--no-hinting", "--desubroutinize",
                            "--name-IDs=1,2", "--notdef-outline"], check=True)
    finally:
        os.unlink(text.name)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
