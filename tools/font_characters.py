#!/usr/bin/env python3
"""font_characters.py: the characters the game can draw, for subsetting its fonts.

    font_characters.py OUTPUT.txt FOLDER...

Reads every C++ source (.cpp, .hpp, .h) under the folders, takes the text of each string and
character literal (comments are skipped, escapes decoded), and every string of the catalogues
(.po), and writes the characters found, with the printable ASCII that numbers and composed
lines are made of, as one UTF-8 line. Arabic letters bring the presentation forms that their
joined shapes are drawn with: each form (a ligature too) made of letters that the texts use.
The file is rewritten only when its characters change, so that the fonts made from it are
subset again only then.
"""
import pathlib
import unicodedata
import re
import sys

# \n, \t and the like; \xNN, \NNN (octal), \uNNNN and \UNNNNNNNN.
ESCAPE = re.compile(r"\\(x[0-9a-fA-F]+|[0-7]{1,3}|u[0-9a-fA-F]{4}|U[0-9a-fA-F]{8}|.)", re.S)
SIMPLE_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "a": "\a", "b": "\b", "f": "\f",
                  "v": "\v", "\\": "\\", "'": "'", '"': '"', "?": "?"}


def decode(body):
    """The characters of a literal's body, its escapes decoded (\\xNN as UTF-8 bytes)."""
    pieces = bytearray()
    at = 0
    for escape in ESCAPE.finditer(body):
        pieces += body[at:escape.start()].encode("utf-8")
        code = escape.group(1)
        if code[0] == "x" and len(code) > 1:
            pieces.append(int(code[1:], 16) & 0xFF)
        elif code[0] in "uU" and len(code) > 1:
            pieces += chr(int(code[1:], 16)).encode("utf-8")
        elif code[0] in "01234567":
            pieces.append(int(code, 8) & 0xFF)
        else:
            pieces += SIMPLE_ESCAPES.get(code, code).encode("utf-8")
        at = escape.end()
    pieces += body[at:].encode("utf-8")
    return pieces.decode("utf-8", errors="ignore")


def literals(source):
    """The bodies of the string and character literals of a C++ source, comments skipped.

    1. A comment runs to the end of its line (//) or to its */.
    2. A raw string R"delim( ... )delim" is taken as it is.
    3. A quoted literal runs to its unescaped closing quote.
    """
    at = 0
    end = len(source)
    while at < end:
        c = source[at]
        # Step 1.
        if source.startswith("//", at):
            newline = source.find("\n", at)
            at = end if newline < 0 else newline
        elif source.startswith("/*", at):
            close = source.find("*/", at + 2)
            at = end if close < 0 else close + 2
        # Step 2.
        elif c == "R" and at + 1 < end and source[at + 1] == '"' and \
                not (at > 0 and (source[at - 1].isalnum() or source[at - 1] == "_") and
                     source[at - 1] not in "u8LU"):
            open_paren = source.find("(", at + 2)
            delimiter = source[at + 2:open_paren]
            close = source.find(")" + delimiter + '"', open_paren)
            if open_paren < 0 or close < 0:
                return
            yield source[open_paren + 1:close], False
            at = close + len(delimiter) + 2
        # Step 3. A quote after a digit is a digit separator (1'000), not a literal.
        elif c in "\"'" and not (c == "'" and at > 0 and source[at - 1].isalnum()):
            k = at + 1
            while k < end and source[k] != c and source[k] != "\n":
                k += 2 if source[k] == "\\" else 1
            yield source[at + 1:k], True
            at = k + 1
        else:
            at += 1


def main(arguments):
    if len(arguments) < 2:
        sys.stderr.write("usage: font_characters.py OUTPUT.txt FOLDER...\n")
        return 2
    output = pathlib.Path(arguments[0])
    characters = {chr(code) for code in range(0x20, 0x7F)}
    for folder in arguments[1:]:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix == ".po" and path.is_file():
                for line in path.read_text(encoding="utf-8").splitlines():
                    if not line.startswith("#") and '"' in line:
                        body = line[line.index('"') + 1:line.rindex('"')]
                        characters.update(ch for ch in decode(body) if ch.isprintable())
                continue
            if path.suffix not in (".cpp", ".hpp", ".h") or not path.is_file():
                continue
            for body, escaped in literals(path.read_text(encoding="utf-8")):
                text = decode(body) if escaped else body
                characters.update(ch for ch in text if ch.isprintable())
    for code in list(range(0xFB50, 0xFE00)) + list(range(0xFE70, 0xFF00)):
        parts = unicodedata.decomposition(chr(code)).split()
        if parts and parts[0] in ("<isolated>", "<final>", "<initial>", "<medial>") and \
                all(chr(int(part, 16)) in characters for part in parts[1:]):
            characters.add(chr(code))
    line = "".join(sorted(characters)) + "\n"
    if not output.exists() or output.read_text(encoding="utf-8") != line:
        output.parent.mkdir(parents=True, exist_ok=True)
        output.write_text(line, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
