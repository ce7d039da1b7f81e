#!/usr/bin/env bash
# template_current_test.sh SOURCE_DIR: po/alquerque.pot is what scripts/catalogues makes from
# the sources now; a text marked in the code but missing from the template (and so from every
# catalogue) fails here.
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
bash "$source_dir/scripts/catalogues" --template-only "$scratch/made.pot"
if ! diff -u "$source_dir/po/alquerque.pot" "$scratch/made.pot"; then
  echo "catalogue template: FAILED: po/alquerque.pot is out of date; run scripts/catalogues" >&2
  exit 1
fi
echo "catalogue template: ok"
