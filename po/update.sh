#!/usr/bin/env bash
# Extracts the translatable texts of the batch tool and the core into po/quorvel.pot and merges
# it into every PO file of po/LINGUAS (msgmerge keeps what is translated and marks what
# changed as fuzzy). Run from anywhere; the target quorvel_update_po runs it too.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
version="$(sed -n 's/^project(Quorvel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
mapfile -t sources < <(git ls-files -- 'cli/*.cpp' 'cli/*.h' 'io/*.cpp' 'io/*.h' 'model/*.cpp' 'model/*.h' \
  'files/*.cpp' 'files/*.h' 'device/*.cpp' 'device/*.h' 'font/*.cpp' 'font/*.h' 'tm/*.cpp' 'tm/*.h' \
  'quality/*.cpp' 'quality/*.h' | LC_ALL=C sort)
xgettext --language=C++ --from-code=UTF-8 --add-comments=TRANSLATORS: \
  --keyword=translated --keyword=translatedPlural:1,2 --keyword=N_ \
  --package-name=quorvel --package-version="$version" \
  --sort-by-file -o po/quorvel.pot "${sources[@]}"
# The header's date changes at every run; keep the file as it was when nothing else did.
sed -i '/^"POT-Creation-Date:/d' po/quorvel.pot
while read -r lang; do
  [[ -z "$lang" || "$lang" == \#* ]] && continue
  msgmerge --quiet --update --backup=none po/"$lang".po po/quorvel.pot
done < po/LINGUAS
