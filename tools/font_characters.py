#!/usr/bin/env python3
"""font_characters.py: the characters the game can draw, for subsetting its fonts.

    font_characters.py OUTPUT.txt FOLDER...

Reads every C++ source (.cpp, .hpp, .h) under the folders, takes the text of each string and
character literal (comments are skipped, escapes decoded), and every string of the catalogues
(.po), and writes the characters found, with the printable ASCII that numbers and composed
lines are made of, as one UTF-8 line. Arabic text brings the presentation forms that its
letters are drawn with once joined (as FriBidi joins them), and no others.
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


# Arabic letters that join only to the letter before them (the rest of the block joins on both
# sides); the hamza joins to neither, and the marks above and below are passed over.
RIGHT_JOINING = set("اأإآدذرزوؤة")
NON_JOINING = set("ء")
LAM_ALEFS = {"ا": "\uFEFB", "أ": "\uFEF7", "إ": "\uFEF9", "آ": "\uFEF5"}


def joins(ch):
    return "\u0620" <= ch <= "\u064A" and ch not in NON_JOINING


def is_mark(ch):
    return "\u064B" <= ch <= "\u065F" or ch == "\u0670"


def form_of(ch, position):
    """The presentation form of letter `ch` at `position` (isolated, final, initial, medial)."""
    for code in list(range(0xFB50, 0xFE00)) + list(range(0xFE70, 0xFF00)):
        parts = unicodedata.decomposition(chr(code)).split()
        if parts[:1] == ["<" + position + ">"] and parts[1:] == ["%04X" % ord(ch)]:
            return chr(code)
    return None


def arabic_forms(texts):
    """Every presentation form that the texts' Arabic letters take once joined."""
    forms = set()
    for text in texts:
        letters = [ch for ch in text if not is_mark(ch)]
        for k, ch in enumerate(letters):
            if not joins(ch):
                continue
            before = letters[k - 1] if k > 0 else ""
            after = letters[k + 1] if k + 1 < len(letters) else ""
            joined_before = joins(before) and before not in RIGHT_JOINING
            if ch == "\u0644" and after in LAM_ALEFS:
                ligature = LAM_ALEFS[after]
                forms.add(chr(ord(ligature) + 1) if joined_before else ligature)
                continue
            if ch in LAM_ALEFS and before == "\u0644":
                continue
            joined_after = ch not in RIGHT_JOINING and joins(after)
            position = {(False, False): "isolated", (True, False): "final",
                        (False, True): "initial", (True, True): "medial"}[
                (joined_before, joined_after)]
            form = form_of(ch, position)
            if form is not None:
                forms.add(form)
    return forms


def main(arguments):
    if len(arguments) < 2:
        sys.stderr.write("usage: font_characters.py OUTPUT.txt FOLDER...\n")
        return 2
    output = pathlib.Path(arguments[0])
    characters = {chr(code) for code in range(0x20, 0x7F)}
    arabic_words = []
    for folder in arguments[1:]:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix == ".po" and path.is_file():
                for line in path.read_text(encoding="utf-8").splitlines():
                    if not line.startswith("#") and '"' in line:
                        text = decode(line[line.index('"') + 1:line.rindex('"')])
                        characters.update(ch for ch in text if ch.isprintable())
                        arabic_words.append(text)
                continue
            if path.suffix not in (".cpp", ".hpp", ".h") or not path.is_file():
                continue
            for body, escaped in literals(path.read_text(encoding="utf-8")):
                text = decode(body) if escaped else body
                characters.update(ch for ch in text if ch.isprintable())
                arabic_words.append(text)
    characters.update(arabic_forms(arabic_words))
    line = "".join(sorted(characters)) + "\n"
    if not output.exists() or output.read_text(encoding="utf-8") != line:
        output.parent.mkdir(parents=True, exist_ok=True)
        output.write_text(line, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
