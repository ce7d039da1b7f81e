#!/usr/bin/env bash
# catalogue_check_test.sh SOURCE_DIR: the build's check of a catalogue (cmake/check_catalogue.sh)
# against a small template passes a whole catalogue and fails each kind of gap.
set -euo pipefail
source_dir=$1
check=$source_dir/cmake/check_catalogue.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

header='msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=2; plural=(n != 1);\n"
'
printf '%s\nmsgid "Play"\nmsgstr ""\n\nmsgid "Volume"\nmsgstr ""\n\nmsgid "{} move"\nmsgid_plural "{} moves"\nmsgstr[0] ""\nmsgstr[1] ""\n' \
  "$header" >"$scratch/template.pot"

# name | expected (pass or fail) | the entries after the header
cases=(
  'whole|pass|msgid "Play"\nmsgstr "Jouer"\n\n# kept\nmsgid "Volume"\nmsgstr "Volume"\n\nmsgid "{} move"\nmsgid_plural "{} moves"\nmsgstr[0] "{} coup"\nmsgstr[1] "{} coups"\n'
  'missing text|fail|msgid "Play"\nmsgstr "Jouer"\n\n# kept\nmsgid "Volume"\nmsgstr "Volume"\n'
  'untranslated|fail|msgid "Play"\nmsgstr ""\n\n# kept\nmsgid "Volume"\nmsgstr "Volume"\n\nmsgid "{} move"\nmsgid_plural "{} moves"\nmsgstr[0] "{} coup"\nmsgstr[1] "{} coups"\n'
  'fuzzy|fail|#, fuzzy\nmsgid "Play"\nmsgstr "Jouer"\n\n# kept\nmsgid "Volume"\nmsgstr "Volume"\n\nmsgid "{} move"\nmsgid_plural "{} moves"\nmsgstr[0] "{} coup"\nmsgstr[1] "{} coups"\n'
  'left in English unmarked|fail|msgid "Play"\nmsgstr "Jouer"\n\nmsgid "Volume"\nmsgstr "Volume"\n\nmsgid "{} move"\nmsgid_plural "{} moves"\nmsgstr[0] "{} coup"\nmsgstr[1] "{} coups"\n'
  'long text left in English|fail|msgid ""\n"Play"\nmsgstr ""\n"Play"\n\n# kept\nmsgid "Volume"\nmsgstr "Volume"\n\nmsgid "{} move"\nmsgid_plural "{} moves"\nmsgstr[0] "{} coup"\nmsgstr[1] "{} coups"\n'
)
failures=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name expected body <<<"$entry"
  { printf '%s\n' "$header"; printf '%b' "$body"; } >"$scratch/case.po"
  if sh "$check" "$scratch/case.po" "$scratch/template.pot" >"$scratch/out" 2>&1; then
    got=pass
  else
    got=fail
  fi
  if [ "$got" != "$expected" ]; then
    echo "catalogue check: FAILED: '$name' should $expected, did $got:" >&2
    cat "$scratch/out" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "catalogue check: ok"
exit "$failures"
