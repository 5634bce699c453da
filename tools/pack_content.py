#!/usr/bin/env python3
"""Writes the content folder as it ships: the same files, smaller, without the makers' test scripts.

    tools/pack_content.py SOURCE_DIR OUT_DIR

JSON documents lose their comments and layout (one line; a space after each colon, so texts such as
`"name": "x"` read as in the source), SVG pictures their comments and the white space between and
inside tags (not one with text elements, where spaces show), TrueType faces their hinting
instructions and the licence text of their name table (the licence ships beside them as a text
file), and `*.script` files are left out. Every other file is copied as it is. What the game reads
is unchanged: the same values and the same drawing (browsers draw these faces at the game's sizes
alike with and without hinting). OUT_DIR is replaced whole; the output is deterministic. Needs
fontTools (Debian: python3-fonttools).
"""
import json
import os
import re
import shutil
import sys

SKIPPED = (".script",)


def strip_json_comments(text):
    """The text with its // and /* */ comments (outside strings) replaced by spaces."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            if j < 0:
                raise ValueError("a comment is not closed")
            out.append(" ")
            i = j + 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def pack_json(text):
    value = json.loads(strip_json_comments(text))
    return json.dumps(value, ensure_ascii=False, separators=(",", ": ")) + "\n"


def pack_svg(text):
    if re.search(r"<(text|tspan|textPath)\b|xml:space|<!\[CDATA\[", text):
        return re.sub(r"<!--.*?-->", "", text, flags=re.S)
    text = re.sub(r"<!--.*?-->", "", text, flags=re.S)
    text = re.sub(r"\s+", " ", text)
    text = re.sub(r">\s+<", "><", text)
    text = re.sub(r"\s*(/?>)", r"\1", text)
    return text.strip() + "\n"


LICENCE_TEXT = 13  # the name table's licence description


def pack_font(src, dst):
    from fontTools import subset
    from fontTools.ttLib import TTFont
    font = TTFont(src, recalcTimestamp=False)
    options = subset.Options()
    options.hinting = False
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.glyph_names = True
    options.notdef_outline = True
    options.notdef_glyph = True
    options.layout_features = ["*"]
    options.drop_tables = []
    subsetter = subset.Subsetter(options)
    subsetter.populate(glyphs=font.getGlyphOrder())
    subsetter.subset(font)
    font["name"].names = [n for n in font["name"].names if n.nameID != LICENCE_TEXT]
    font.save(dst)


PACKERS = {".json": pack_json, ".svg": pack_svg}
BINARY_PACKERS = {".ttf": pack_font}


def pack(source, out):
    if os.path.exists(out):
        shutil.rmtree(out)
    for folder, dirs, files in os.walk(source):
        dirs.sort()
        rel = os.path.relpath(folder, source)
        os.makedirs(os.path.join(out, rel), exist_ok=True)
        for name in sorted(files):
            if name.endswith(SKIPPED):
                continue
            src, dst = os.path.join(folder, name), os.path.join(out, rel, name)
            ext = os.path.splitext(name)[1].lower()
            if ext in BINARY_PACKERS:
                BINARY_PACKERS[ext](src, dst)
                continue
            packer = PACKERS.get(ext)
            if packer is None:
                shutil.copyfile(src, dst)
                continue
            with open(src, encoding="utf-8") as f:
                text = f.read()
            try:
                packed = packer(text)
            except ValueError as e:
                sys.exit(f"tools/pack_content.py: {src}: {e}")
            with open(dst, "w", encoding="utf-8", newline="\n") as f:
                f.write(packed)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    pack(sys.argv[1], sys.argv[2])


if __name__ == "__main__":
    main()
