#!/bin/sh
# check_catalogue.sh PO POT: fails, naming the entries, when the catalogue PO lacks a text of the
# template POT, leaves one untranslated or fuzzy, or gives one its own English text without a
# "# kept" comment above it (a text that rightly stays as it is, such as "Volume" in French).
set -eu
po=$1
pot=$2
msgcmp "$po" "$pot"
# Each entry's translator comments, msgid and msgstr, joined as the PO file splits them.
awk -v file="$po" '
  function flush() {
    if (have && id != "" && plural == 0 && id == str && !kept) {
      printf "%s: \"%s\" is left in English (mark it \"# kept\" if it stays)\n", file, id > "/dev/stderr"
      bad = 1
    }
    have = 0; kept = 0; id = ""; str = ""; part = ""; plural = 0
  }
  /^$/ { flush(); next }
  /^# kept/ { kept = 1; next }
  /^#/ { next }
  /^msgid_plural / { plural = 1; part = "skip"; next }
  /^msgid / { have = 1; part = "id"; sub(/^msgid /, ""); id = substr($0, 2, length($0) - 2); next }
  /^msgstr / { part = "str"; sub(/^msgstr /, ""); str = substr($0, 2, length($0) - 2); next }
  /^msgstr\[/ { part = "skip"; next }
  /^"/ {
    text = substr($0, 2, length($0) - 2)
    if (part == "id") id = id text
    else if (part == "str") str = str text
    next
  }
  END { flush(); exit bad }
' "$po"
