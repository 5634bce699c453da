#!/usr/bin/env python3
"""Cuts the built-in game's EB Garamond faces down to the characters its texts and its makers'
translations need: Latin-1, Latin Extended-A, Cyrillic, general punctuation and a few signs.

    tools/make_fonts.py [SOURCE_DIR]

SOURCE_DIR holds the full faces (EBGaramond08-Regular.ttf, EBGaramond12-AllSC.ttf); by default they
are read from the revision of this repository that still shipped them whole (FULL_FONTS_REVISION).
The faces keep their hinting and the default OpenType layout features (kerning, ligatures, marks),
so text is drawn as it was with the full faces. The output is deterministic. Needs fontTools
(Debian: fonttools). EB Garamond is under the SIL Open Font License 1.1, which allows this modified
version under the same licence (fonts/EBGaramond-OFL.txt).
"""
import os
import subprocess
import sys
import tempfile

from fontTools import subset
from fontTools.ttLib import TTFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FULL_FONTS_REVISION = "b3739e6"
FACES = ["EBGaramond08-Regular.ttf", "EBGaramond12-AllSC.ttf"]
UNICODES = (
    list(range(0x20, 0x7F))          # ASCII
    + list(range(0xA0, 0x100))       # Latin-1
    + list(range(0x100, 0x180))      # Latin Extended-A
    + list(range(0x400, 0x500))      # Cyrillic
    + list(range(0x2000, 0x2070))    # general punctuation: dashes, quotes, ellipsis, primes
    + [0x20AC, 0x2116, 0x2122, 0x2190, 0x2191, 0x2192, 0x2193, 0x2212, 0x25CF]  # € № ™ arrows − ●
)


def full_source(name, source_dir=None):
    """The path of the full face `name`: in source_dir, or written from FULL_FONTS_REVISION."""
    if source_dir:
        return os.path.join(source_dir, name)
    data = subprocess.run(["git", "-C", ROOT, "show", f"{FULL_FONTS_REVISION}:scene/fonts/{name}"],
                          check=True, capture_output=True).stdout
    path = os.path.join(tempfile.mkdtemp(prefix="corvanth-fonts-"), name)
    with open(path, "wb") as f:
        f.write(data)
    return path


def cut(src, out):
    font = TTFont(src, recalcTimestamp=False)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = [0x409]
    options.glyph_names = False
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=UNICODES)
    subsetter.subset(font)
    font.save(out)
    print(out, os.path.getsize(out), "bytes")


def main():
    source_dir = sys.argv[1] if len(sys.argv) > 1 else None
    for name in FACES:
        cut(full_source(name, source_dir), os.path.join(ROOT, "scene", "fonts", name))


if __name__ == "__main__":
    main()
