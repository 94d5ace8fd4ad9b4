#!/usr/bin/env bash
# Checks that every include of the project's own headers points down the layers:
#
#   app, cli            may include  the core and themselves
#   quality             may include  font, device, model, io
#   tm                  may include  files, model, io
#   font                may include  device, model, io
#   files               may include  model, io
#   device              may include  model, io
#   model, io           include only themselves
#
# Inside app/, the editor's folders point down too:
#
#   shell       may include  window and everything below it
#   window      may include  memory, translator, quality, device, settings, controls, document
#   memory      may include  translator, quality, settings, controls, document
#   translator  may include  quality, settings, controls, document
#   quality     may include  settings, controls, document
#   device, settings  may include  controls, document
#   controls    may include  document
#   document    includes only itself (and the core; it uses Qt Core only)
#
# Prints each include that goes up or sideways and exits 1 when there is one.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

declare -A allowed=(
  [io]="io"
  [model]="model"
  [files]="files model io"
  [device]="device model io"
  [font]="font device model io"
  [tm]="tm files model io"
  [quality]="quality font device model io"
  [app]="app quality tm font device files model io"
  [cli]="cli quality tm font device files model io"
)

status=0
# Checks the includes under FOLDER that start with PREFIX (a folder name follows it) against the
# folders ALLOWED; NAME is how messages call FOLDER.
check_includes() {
  local folder="$1" prefix="$2" name="$3" allowed="$4" hit file target
  while IFS= read -r hit; do
    file="${hit%%:*}"
    target="$(sed -E "s|.*#include \"${prefix}([a-z_]+)/.*|\1|" <<<"$hit")"
    case " $allowed " in
      *" $target "*) ;;
      *) echo "$file includes $prefix$target/: $name may include only $allowed"; status=1 ;;
    esac
  done < <(grep -rnE "^#include \"${prefix}[a-z_]+/" "$folder" --include='*.h' --include='*.cpp' || true)
}
for layer in "${!allowed[@]}"; do
  [ -d "$layer" ] && check_includes "$layer" "" "$layer" "${allowed[$layer]}"
done
declare -A app_allowed=(
  [shell]="shell window memory translator quality device settings controls document"
  [window]="window memory translator quality device settings controls document"
  [memory]="memory translator quality settings controls document"
  [translator]="translator quality settings controls document"
  [quality]="quality settings controls document"
  [device]="device controls document"
  [settings]="settings controls document"
  [controls]="controls document"
  [document]="document"
)
for folder in app/*/; do
  part="$(basename "$folder")"
  if [ -z "${app_allowed[$part]+x}" ]; then
    echo "app/$part/: a folder the layering does not know"; status=1; continue
  fi
  check_includes "$folder" "app/" "app/$part" "${app_allowed[$part]}"
done
# The working file stays free of widgets.
if grep -rnE '^#include <Q(Widget|Dialog|Label|PushButton|TreeView|Application|MessageBox)' app/document; then
  echo "app/document/ includes Qt Widgets: it uses Qt Core only"; status=1
fi
exit "$status"
