#!/usr/bin/env python3
"""Fails on any QML text element that shows bound data in automatic rich text.

Qt Quick's Text, Label, TextEdit and TextArea read markup by default, so a
name or a body holding <img src=...> would make every viewer fetch it. An
element that binds anything but a string literal, or whose text a property
alias hands to the element's users, sets textFormat: plain text,
or rich or styled text with a "// sanitised" comment on that line when the
value is markup the app built or cleaned itself.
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


def problems(path):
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
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root", type=pathlib.Path)
    args = parser.parse_args()
    files = sorted(f for folder in FOLDERS for f in (args.root / folder).rglob("*.qml"))
    if not files:
        print(f"no QML files under {args.root}", file=sys.stderr)
        return 1
    found = [p for f in files for p in problems(f)]
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
