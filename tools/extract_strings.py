#!/usr/bin/env python3
"""Moves the texts the player reads out of a content folder's scene file into its English string table.

    tools/extract_strings.py [CONTENT_DIR] [--dry-run]     (default: scene)

Every text of a "Text" component (and of the component fields listed in TEXT_FIELDS) that is still
written out in scene.json becomes an entry of strings/en.json, and the scene names it as "@id"
instead. The id is the path of the node the text stands on ("Zoom/zoom12/caption"; a field other than
a Text's own adds ":field"), so it stays the same when the tool runs again. Texts without a lower-case
letter (digits, a dial's letters, numerals, a name in capitals, "OK") belong to a puzzle's look or
are the same in every language, and stay in the scene.

The rest of the scene file (comments, layout) is kept byte for byte. Running the tool again is safe:
"@id" texts are left alone, new texts are added, and a text whose id the table already has with other
English replaces it there and is listed, so that the other languages' tables can be brought up to date.
Exit code 0; 1 when the scene file cannot be read; 2 for a bad option.
"""
import json
import os
import re
import sys

# Fields other than Text.text that hold what the player reads: (component type, field).
TEXT_FIELDS = {("Text", "text"), ("Global", "instruction")}
TABLE = "strings/en.json"


class Str:
    """A JSON string of the file with where its literal stands."""

    def __init__(self, value, start, end):
        self.value, self.start, self.end = value, start, end


class Parser:
    """JSON with // and /* */ comments; strings come back as Str with their spans."""

    def __init__(self, text):
        self.t, self.i = text, 0

    def fail(self, what):
        line = self.t.count("\n", 0, self.i) + 1
        raise ValueError("line %d: %s" % (line, what))

    def skip(self):
        t = self.t
        while self.i < len(t):
            c = t[self.i]
            if c in " \t\r\n":
                self.i += 1
            elif t.startswith("//", self.i):
                self.i = t.find("\n", self.i) if "\n" in t[self.i:] else len(t)
            elif t.startswith("/*", self.i):
                end = t.find("*/", self.i + 2)
                if end < 0:
                    self.fail("unclosed comment")
                self.i = end + 2
            else:
                break

    def value(self):
        self.skip()
        if self.i >= len(self.t):
            self.fail("unexpected end")
        c = self.t[self.i]
        if c == "{":
            return self.obj()
        if c == "[":
            return self.arr()
        if c == '"':
            return self.string()
        m = re.compile(r"-?\d+(\.\d+)?([eE][-+]?\d+)?|true|false|null").match(self.t, self.i)
        if not m:
            self.fail("unexpected character %r" % c)
        self.i = m.end()
        return json.loads(m.group(0))

    def string(self):
        start = self.i
        m = re.compile(r'"(?:[^"\\]|\\.)*"', re.S).match(self.t, self.i)
        if not m:
            self.fail("unclosed text")
        self.i = m.end()
        return Str(json.loads(m.group(0)), start, m.end())

    def obj(self):
        self.i += 1
        out = {}
        while True:
            self.skip()
            if self.t[self.i] == "}":
                self.i += 1
                return out
            key = self.string().value
            self.skip()
            if self.t[self.i] != ":":
                self.fail("expected ':'")
            self.i += 1
            out[key] = self.value()
            self.skip()
            if self.t[self.i] == ",":
                self.i += 1

    def arr(self):
        self.i += 1
        out = []
        while True:
            self.skip()
            if self.t[self.i] == "]":
                self.i += 1
                return out
            out.append(self.value())
            self.skip()
            if self.t[self.i] == ",":
                self.i += 1


def text_of(v):
    return v.value if isinstance(v, Str) else v


def is_words(text):
    """Whether a text is words to translate: it has a lower-case letter."""
    return any(c.islower() for c in text)


class Walk:
    """Finds the texts of the scene's nodes, with the ids of their places, in file order."""

    def __init__(self, templates):
        self.templates = templates
        self.found = []  # (id, Str)

    def name_of(self, node, index):
        name = text_of(node.get("name"))
        if isinstance(name, str):
            return name
        use = text_of(node.get("use"))
        if isinstance(use, str) and isinstance(self.templates.get(use), dict):
            tname = text_of(self.templates[use].get("name"))
            if isinstance(tname, str):
                return tname
        return "[%d]" % index

    def node(self, node, path):
        if not isinstance(node, dict):
            return
        for comp in node.get("components", []) if isinstance(node.get("components"), list) else []:
            if not isinstance(comp, dict):
                continue
            ctype = text_of(comp.get("type"))
            for key, value in comp.items():
                if (ctype, key) in TEXT_FIELDS and isinstance(value, Str):
                    self.found.append((path if key == "text" else path + ":" + key, value))
        overrides = node.get("override")
        if isinstance(overrides, dict):
            for sub, over in overrides.items():
                self.node(over, path + "/" + sub if path else sub)
        items = node.get("items")
        if isinstance(items, dict):
            for sub, item in items.items():
                self.node(item, self.child(path, sub))
        children = node.get("children")
        if isinstance(children, list):
            for k, child in enumerate(children):
                if isinstance(child, dict) and "repeat" in child:
                    self.node({key: v for key, v in child.items() if key in ("items",)}, path)
                    continue
                if isinstance(child, dict):
                    self.node(child, self.child(path, self.name_of(child, k)))

    @staticmethod
    def child(path, name):
        return path + "/" + name if path else name


def extract(content, dry_run=False, out=sys.stdout):
    scene_file = os.path.join(content, "scene.json")
    try:
        with open(scene_file, encoding="utf-8") as f:
            text = f.read()
        doc = Parser(text).value()
    except (OSError, ValueError) as e:
        print("%s: %s" % (scene_file, e), file=sys.stderr)
        return 1
    templates = doc.get("templates", {}) if isinstance(doc.get("templates"), dict) else {}
    walk = Walk(templates)
    for tname, tnode in templates.items():
        walk.node(tnode, "templates/" + tname)
    root = doc.get("root", {})
    walk.node(root, "")
    root_name = text_of(root.get("name")) if isinstance(root, dict) else None
    found = [((root_name or "root") + i if i.startswith(":") else i, s) for i, s in walk.found]

    table_file = os.path.join(content, TABLE)
    table = {}
    if os.path.exists(table_file):
        with open(table_file, encoding="utf-8") as f:
            table = json.load(f)

    used, taken, changed, added, edits = [], set(), [], [], []
    for id_, s in found:
        if s.value.startswith("@") and not s.value.startswith("@@"):
            used.append(s.value[1:])
            taken.add(s.value[1:])
    for id_, s in found:
        if s.value.startswith("@") or not is_words(s.value):
            continue
        unique, n = id_, 2
        while unique in taken:
            unique, n = "%s#%d" % (id_, n), n + 1
        taken.add(unique)
        if unique in table and table[unique] != s.value:
            changed.append((unique, table[unique], s.value))
        elif unique not in table:
            added.append(unique)
        table[unique] = s.value
        used.append(unique)
        edits.append((s, json.dumps("@" + unique, ensure_ascii=False)))

    # The scene's texts in file order, then the table's other entries (the code's texts) as they were.
    order = [i for i in dict.fromkeys(used) if i in table]
    order += [i for i in table if i not in order]
    new_table = {i: table[i] for i in order}

    for s, literal in sorted(edits, key=lambda e: e[0].start, reverse=True):
        text = text[: s.start] + literal + text[s.end :]
    print("%s: %d texts moved to %s (%d new ids, %d changed)" % (scene_file, len(edits), TABLE, len(added), len(changed)), file=out)
    for id_, old, new in changed:
        print("changed English of %s:\n  was: %s\n  now: %s\n  update its translations in the other strings/*.json"
              % (id_, old, new), file=out)
    others = sorted(f[:-5] for f in os.listdir(os.path.join(content, "strings")) if f.endswith(".json") and f != "en.json") \
        if os.path.isdir(os.path.join(content, "strings")) else []
    for id_ in added:
        if others:
            print("new text %s: translate it in %s" % (id_, ", ".join("strings/%s.json" % o for o in others)), file=out)
    if dry_run or not edits and not changed:
        return 0
    os.makedirs(os.path.dirname(table_file), exist_ok=True)
    with open(table_file, "w", encoding="utf-8") as f:
        f.write(json.dumps(new_table, ensure_ascii=False, indent=2) + "\n")
    with open(scene_file, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


def main(argv):
    args = [a for a in argv if not a.startswith("--")]
    unknown = [a for a in argv if a.startswith("--") and a != "--dry-run"]
    if unknown or len(args) > 1:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    return extract(args[0] if args else "scene", dry_run="--dry-run" in argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
