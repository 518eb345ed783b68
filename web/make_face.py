#!/usr/bin/env python3
"""Cuts a font down to the characters the game draws, for the browser build.

    make_face.py FONT TEXTS_HEADER OUTPUT

The characters are printable ASCII and every character of the game's
Shift-JIS texts in TEXTS_HEADER. The outlines and their hinting are kept as
they are, so text is drawn as from the whole font. The cut face is renamed
"ZEKU Gothic": a changed copy of the face may not carry the original's name.
"""
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

NEW_NAME = "ZEKU Gothic"
# Family, unique identifier, full name, PostScript name, typographic family.
RENAMED_IDS = {1: NEW_NAME, 3: NEW_NAME, 4: NEW_NAME, 6: "ZEKUGothic", 16: NEW_NAME}
DROPPED_IDS = {17, 18, 20, 21}


def game_characters(header_path):
    with open(header_path, encoding="utf-8") as header:
        source = header.read()
    characters = {chr(code) for code in range(0x20, 0x7F)}
    # The strings the code defines; the comments quote them decoded.
    for literal in re.findall(r'=\s*"((?:[^"\\]|\\.)*)"', source):
        raw = re.sub(r"\\x([0-9a-fA-F]{2})", lambda m: chr(int(m.group(1), 16)), literal)
        characters.update(raw.encode("latin-1").decode("cp932"))
    return "".join(sorted(characters))


def main():
    font_path, header_path, output_path = sys.argv[1:4]
    options = subset.Options()
    options.hinting = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    font = TTFont(font_path)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=game_characters(header_path))
    subsetter.subset(font)
    names = font["name"]
    names.names = [record for record in names.names if record.nameID not in DROPPED_IDS]
    for record in names.names:
        if record.nameID in RENAMED_IDS:
            record.string = RENAMED_IDS[record.nameID]
    font.save(output_path)


if __name__ == "__main__":
    main()
