#!/usr/bin/env python3
"""Makes the font of the number wheels and the chalk slates: EB Garamond 08 Regular with lining
figures as its digits, cut down to the letters of the game's languages (ASCII, Latin-1, the basic
Cyrillic block) and a few marks.

    tools/make_lining_font.py [SOURCE.ttf OUT.ttf]
    (default: the full EB Garamond 08 Regular, see tools/make_fonts.py -> scene/fonts/EBGaramond08-Lining.ttf)

The shipped face sets old-style figures, whose 0 and 1 read as the letters o and I on a lock's wheel
or in a row of numbers; the text renderer applies no OpenType features, so the lining figures are
mapped to the digits' code points here. The same source gives the same file (its timestamps are
kept). Needs fontTools (Debian: python3-fonttools). EB Garamond is under the SIL Open Font License
1.1, which allows this modified version under the same licence (fonts/EBGaramond-OFL.txt).
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

from make_fonts import full_source

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DIGITS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]
# Printable ASCII, Latin-1 (German and the other western languages), the Cyrillic of Russian and its
# neighbours, the en and em dashes, the curly and low quotes and the ellipsis.
UNICODES = (list(range(0x20, 0x7F)) + list(range(0xA0, 0x100)) + list(range(0x400, 0x460))
            + [0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2026])
FAMILY = "EB Garamond 08 Lining"
POSTSCRIPT = "EBGaramond08-Lining"


def main():
    src = sys.argv[1] if len(sys.argv) > 2 else full_source("EBGaramond08-Regular.ttf")
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "scene", "fonts", POSTSCRIPT + ".ttf")
    font = TTFont(src, recalcTimestamp=False)
    for table in font["cmap"].tables:
        if table.isUnicode():
            for i, name in enumerate(DIGITS):
                table.cmap[0x30 + i] = name + ".lnum"
    options = subset.Options()
    options.layout_features = ["kern"]
    options.name_IDs = ["*"]
    options.name_languages = [0x409]
    options.hinting = False
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=UNICODES)
    subsetter.subset(font)
    for record in font["name"].names:
        if record.nameID in (1, 4, 16, 18):
            record.string = FAMILY
        elif record.nameID == 3:
            record.string = POSTSCRIPT + ": EB Garamond 08 Regular with lining figures"
        elif record.nameID == 6:
            record.string = POSTSCRIPT
        elif record.nameID == 17:
            record.string = "Regular"
    font.save(out)
    print(out, os.path.getsize(out), "bytes")


if __name__ == "__main__":
    main()
