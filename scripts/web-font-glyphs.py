#!/usr/bin/env python3
"""Prints every character the game can show, for the browser build's font subset: printable
ASCII (numbers, coins, times and any text put together at run time) plus every other character
found in the given source and content files (the game's texts are string literals there).

    web-font-glyphs.py OUT FILE_OR_FOLDER...
"""
import pathlib
import sys

SUFFIXES = {".cpp", ".h", ".json"}


def main():
    out, roots = sys.argv[1], sys.argv[2:]
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for root in map(pathlib.Path, roots):
        files = [root] if root.is_file() else sorted(root.rglob("*"))
        for f in files:
            if f.suffix in SUFFIXES and f.is_file():
                chars.update(c for c in f.read_text(encoding="utf-8", errors="ignore")
                              if ord(c) >= 0xA0)
    text = "".join(sorted(chars))
    path = pathlib.Path(out)
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
