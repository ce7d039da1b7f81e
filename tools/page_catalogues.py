#!/usr/bin/env python3
"""page_catalogues.py: the catalogues' entries for the web page's own messages, as the body of a
JavaScript object: "es": {"Reload": "Recargar", ...}, ...

    page_catalogues.py PAGE.html OUTPUT.txt CATALOGUE.po...

The page's messages are the string literals (joined where they are added together) that it
hands to pageText(...). The output is rewritten only when it changes.
"""
import json
import pathlib
import re
import sys

CALL = re.compile(r'pageText\(((?:\s*"(?:[^"\\]|\\.)*"\s*\+?)+)\s*\)')
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')


def page_messages(page):
    return {"".join(json.loads('"' + part + '"') for part in LITERAL.findall(call))
            for call in CALL.findall(page)}


def catalogue(path):
    """The msgid -> msgstr entries of a PO file (singular entries only)."""
    entries, key, field = {}, None, None
    msgid, msgstr = "", ""
    for line in path.read_text(encoding="utf-8").splitlines() + [""]:
        if line.startswith("msgid "):
            msgid, msgstr, field = json.loads(line[6:]), "", "id"
        elif line.startswith("msgstr "):
            msgstr, field = json.loads(line[7:]), "str"
        elif line.startswith('"'):
            if field == "id":
                msgid += json.loads(line)
            elif field == "str":
                msgstr += json.loads(line)
        elif not line.strip():
            if field == "str" and msgid and msgstr:
                entries[msgid] = msgstr
            field = None
        else:
            field = None if line.startswith("msgid_plural") else field
    return entries


def main(arguments):
    if len(arguments) < 2:
        sys.stderr.write("usage: page_catalogues.py PAGE.html OUTPUT.txt CATALOGUE.po...\n")
        return 2
    messages = page_messages(pathlib.Path(arguments[0]).read_text(encoding="utf-8"))
    parts = []
    for po in sorted(arguments[2:]):
        entries = catalogue(pathlib.Path(po))
        chosen = {text: entries[text] for text in sorted(messages) if text in entries}
        parts.append(json.dumps(pathlib.Path(po).stem) + ": " +
                     json.dumps(chosen, ensure_ascii=False, sort_keys=True))
    body = ", ".join(parts)
    output = pathlib.Path(arguments[1])
    if not output.exists() or output.read_text(encoding="utf-8") != body:
        output.write_text(body, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
