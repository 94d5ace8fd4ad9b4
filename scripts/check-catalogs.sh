#!/usr/bin/env bash
# The catalogs of po/LINGUAS against the sources: each compiles with msgfmt -c without a word
# of warning, and each translates every text the sources mark (extracted afresh, as
# po/update.sh does), so a message added without a translation is named here. The test
# `catalogs` runs it.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
"$here/po/update.sh" --pot "$scratch/quorvel.pot" || { echo "check-catalogs: xgettext failed" >&2; exit 1; }
failed=0
while read -r lang; do
  [[ -z "$lang" || "$lang" == \#* ]] && continue
  po="$here/po/$lang.po"
  if ! msgfmt -c -o /dev/null "$po" 2>"$scratch/msgfmt.txt" || [ -s "$scratch/msgfmt.txt" ]; then
    echo "check-catalogs: msgfmt -c po/$lang.po is not clean:" >&2
    cat "$scratch/msgfmt.txt" >&2
    failed=1
  fi
  # What the sources mark and the catalog lacks: merged without guessing, the entries left
  # untranslated or fuzzy, each named by the first line of its text.
  msgmerge --quiet --no-fuzzy-matching -o "$scratch/$lang.po" "$po" "$scratch/quorvel.pot"
  missing="$( { msgattrib --no-obsolete --untranslated "$scratch/$lang.po"; msgattrib --no-obsolete --only-fuzzy "$scratch/$lang.po"; } |
    awk '/^msgid "/ { if ($0 == "msgid \"\"") { getline; if ($0 !~ /^msgstr/) print "  " $0 } else print "  " substr($0, 7) }')"
  if [ -n "$missing" ]; then
    echo "check-catalogs: po/$lang.po lacks translations of these texts (po/update.sh merges them in):" >&2
    echo "$missing" >&2
    failed=1
  fi
done < "$here/po/LINGUAS"
exit "$failed"
