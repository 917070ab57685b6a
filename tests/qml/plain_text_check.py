#!/usr/bin/env python3
"""Fails on any QML text element that shows bound data in automatic rich text.

Qt Quick's Text, Label, TextEdit and TextArea read markup by default, so a
name or a body holding <img src=...> would make every viewer fetch it. An
element that binds anything but a string literal, or whose text a property
alias hands to the element's users, sets textFormat: plain text,
or rich or styled text with a "// sanitised" comment on that line when the
value is markup the app built or cleaned itself.

Qt's styles draw some controls' properties through such an element too: a
tooltip's text, a field's placeholder, a dialog's or group box's title, a
check box's, radio button's or switch's label. Bound data reaches those only
through the app's PlainToolTip or PlainPlaceholder, or an item of the
control's own that draws it as plain text.
"""

import argparse
import pathlib
import re
import sys

ELEMENT = re.compile(r"(?<![\w.])(?:\w+\.)?(Text|Label|TextEdit|TextArea)\s*\{")
TEXT_BINDING = re.compile(r"(?:^|[;{\s])text\s*:")
ID_BINDING = re.compile(r"(?:^|[;{\s])id\s*:\s*(\w+)")
TEXT_ALIAS = re.compile(r"property\s+alias\s+\w+\s*:\s*(\w+)\.text\b")
FORMAT_BINDING = re.compile(r"(?:^|[;{\s])textFormat\s*:\s*([\w.]+)")
LITERAL = re.compile(r"""^\s*(?:"(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)*'|-?\d+(?:\.\d+)?)\s*$""")
PLAIN = {"Text.PlainText", "TextEdit.PlainText"}
MARKER = "// sanitised"
FOLDERS = ("app", "features", "shared")
ANY_ELEMENT = re.compile(r"(?<![\w.])((?:\w+\.)?[A-Z]\w*)\s*\{")
ROOT = re.compile(r"^\s*((?:\w+\.)?[A-Z]\w*)\s*\{", re.M)
QSTR = re.compile(r"""^\s*qsTr\(\s*(?:"(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)*')\s*\)\s*$""")
# Controls whose style draws a property through an automatic rich text item:
# (property, the Qt types it is drawn on or None for any element, the app's
# plain component for it, the item property whose own value replaces the
# style's drawing).
STYLED = (
    ("ToolTip.text", None, "PlainToolTip", None),
    ("text", {"ToolTip"}, "PlainToolTip", "contentItem"),
    ("placeholderText", None, "PlainPlaceholder", None),
    ("title", {"Dialog"}, None, "header"),
    ("title", {"GroupBox"}, None, "label"),
    ("text", {"CheckBox", "RadioButton", "Switch"}, None, "contentItem"),
)


def mask(source):
    """The source with comments and string contents blanked, offsets kept."""
    out = list(source)
    i, n = 0, len(source)
    while i < n:
        c = source[i]
        if source.startswith("//", i):
            end = source.find("\n", i)
            end = n if end < 0 else end
            out[i:end] = " " * (end - i)
            i = end
        elif source.startswith("/*", i):
            end = source.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out[i:end] = [ch if ch == "\n" else " " for ch in source[i:end]]
            i = end
        elif c in "\"'`":
            j = i + 1
            while j < n and source[j] != c:
                j += 2 if source[j] == "\\" else 1
            out[i + 1:j] = [ch if ch == "\n" else " " for ch in source[i + 1:j]]
            i = j + 1
        else:
            i += 1
    return "".join(out)


def top_level(masked, start):
    """The element's own statements (nested blocks blanked) and its end."""
    depth, i = 0, start
    own = []
    while i < len(masked):
        c = masked[i]
        if c == "{":
            depth += 1
            own.append(" " if depth > 1 else c)
        elif c == "}":
            own.append(" " if depth > 1 else c)
            depth -= 1
            if depth == 0:
                return "".join(own), i
        else:
            own.append(c if depth == 1 or c == "\n" else " ")
        i += 1
    return "".join(own), i


def statement_value(source, own, base, offset):
    """The text of a binding's value up to the end of its statement."""
    end = offset
    while end < len(own) and own[end] not in ";\n}":
        end += 1
    return source[base + offset:base + end]


def bare(name):
    return name.rsplit(".", 1)[-1]


def binding(own, prop):
    """Where own sets prop, skipping a declaration of prop."""
    pattern = r"(?:^|[;{\s])" + re.escape(prop) + r"\s*:"
    for hit in re.finditer(pattern, own):
        line_start = own.rfind("\n", 0, hit.start()) + 1
        if "property " not in own[line_start:hit.start()]:
            return hit
    return None


def is_literal(value):
    return LITERAL.match(value) or QSTR.match(value)


def components(files):
    """Each QML component's root type, the root's own statements and whether
    the component routes a placeholder through PlainPlaceholder."""
    found = {}
    for path in files:
        masked = mask(path.read_text(encoding="utf-8"))
        root = ROOT.search(masked)
        if root:
            own, _ = top_level(masked, root.end() - 1)
            found[path.stem] = (bare(root.group(1)), own, "PlainPlaceholder {" in masked)
    return found


def lineage(name, known):
    """The type and the app components it is built on, nearest first."""
    chain = [bare(name)]
    while chain[-1] in known and known[chain[-1]][0] not in chain:
        chain.append(known[chain[-1]][0])
    return chain


def routed(chain, block, own, route, item, known):
    """Whether the element, or a component it is built on, draws the property
    through the plain component or through an item of its own."""
    if route and route in chain:
        return True
    bases = [known[t] for t in chain if t in known]
    if route == "PlainPlaceholder":
        return "PlainPlaceholder {" in block or any(base[2] for base in bases)
    return bool(item) and any(binding(o, item) for o in [own] + [base[1] for base in bases])


def styled_problems(path, source, masked, known):
    found = []
    for element in ANY_ELEMENT.finditer(masked):
        brace = element.end() - 1
        own, end = top_level(masked, brace)
        chain = lineage(element.group(1), known)
        for prop, types, route, item in STYLED:
            if types is not None and not types & set(chain):
                continue
            hit = binding(own, prop)
            if not hit:
                continue
            value = statement_value(source, own, brace, hit.end())
            if is_literal(value) or routed(chain, masked[brace:end], own, route, item, known):
                continue
            line = source.count("\n", 0, brace + hit.start()) + 1
            fix = route or f"a plain {item} of its own"
            found.append(f"{path}:{line}: {element.group(1)} binds {prop} `{value.strip()}` "
                         f"in automatic rich text; draw it through {fix}")
    return found


def problems(path, known=None):
    source = path.read_text(encoding="utf-8")
    masked = mask(source)
    aliased = set(TEXT_ALIAS.findall(masked))
    found = []
    for element in ELEMENT.finditer(masked):
        brace = element.end() - 1
        own, _ = top_level(masked, brace)
        line = source.count("\n", 0, element.start()) + 1
        text = TEXT_BINDING.search(own)
        ident = ID_BINDING.search(own)
        if ident and ident.group(1) in aliased:
            value = f"alias of {ident.group(1)}.text"
        elif not text:
            continue
        else:
            value = statement_value(source, own, brace, text.end())
            if LITERAL.match(value):
                continue
        fmt = FORMAT_BINDING.search(own)
        if not fmt:
            found.append(f"{path}:{line}: {element.group(1)} binds `{value.strip()}` without textFormat")
            continue
        if fmt.group(1) in PLAIN:
            continue
        at = brace + fmt.start(1)
        line_end = source.find("\n", at)
        if MARKER not in source[at:line_end if line_end >= 0 else None]:
            found.append(f"{path}:{line}: {element.group(1)} draws `{value.strip()}` as {fmt.group(1)} "
                         f"without a `{MARKER}` note")
    return found + styled_problems(path, source, masked, known or {})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root", type=pathlib.Path)
    args = parser.parse_args()
    files = sorted(f for folder in FOLDERS for f in (args.root / folder).rglob("*.qml"))
    if not files:
        print(f"no QML files under {args.root}", file=sys.stderr)
        return 1
    known = components(files)
    found = [p for f in files for p in problems(f, known)]
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
