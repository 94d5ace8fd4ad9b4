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
for layer in "${!allowed[@]}"; do
  [ -d "$layer" ] || continue
  while IFS= read -r hit; do
    file="${hit%%:*}"
    target="$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$hit")"
    case " ${allowed[$layer]} " in
      *" $target "*) ;;
      *) echo "$file includes $target/: $layer may include only ${allowed[$layer]}"; status=1 ;;
    esac
  done < <(grep -rnE '^#include "[a-z_]+/' "$layer" --include='*.h' --include='*.cpp' || true)
done
exit "$status"
