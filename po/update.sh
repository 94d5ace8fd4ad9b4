#!/usr/bin/env bash
# The catalogs of the program's own texts.
#   po/update.sh              extracts the translatable texts of the batch tool and the core into
#                             po/quorvel.pot and merges it into every PO file of po/LINGUAS
#                             (msgmerge keeps what is translated and marks what changed fuzzy)
#   po/update.sh --pot FILE   only extracts, into FILE (the test `catalogs` compares it with
#                             the PO files)
# The target quorvel_update_po runs the first form.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
pot=po/quorvel.pot
merge=1
if [ "${1:-}" = "--pot" ]; then
  pot="$2"
  merge=0
fi
version="$(sed -n 's/^project(Quorvel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
# The sources in a fixed order; from git where this is a checkout, else from the folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t sources < <(git ls-files -- cli io model files device font tm quality | grep -E '\.(cpp|h)$' | LC_ALL=C sort)
else
  mapfile -t sources < <(find cli io model files device font tm quality -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
fi
# The keywords are those of io/Translation.h.
xgettext --language=C++ --from-code=UTF-8 --add-comments=TRANSLATORS: \
  --keyword=translated --keyword=translatedPlural:1,2 --keyword=N_ \
  --package-name=quorvel --package-version="$version" \
  --sort-by-file -o "$pot" "${sources[@]}"
# The header's date changes at every run; without it the file changes only with the texts.
sed -i '/^"POT-Creation-Date:/d' "$pot"
[ "$merge" = 1 ] || exit 0
while read -r lang; do
  [[ -z "$lang" || "$lang" == \#* ]] && continue
  msgmerge --quiet --update --backup=none po/"$lang".po "$pot"
done < po/LINGUAS
