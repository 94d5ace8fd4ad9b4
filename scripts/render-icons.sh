#!/usr/bin/env bash
# Renders the application icon data/quorvel.svg into the PNG sizes that are installed
# (data/icons/quorvel-<size>.png). Run it after changing the SVG and commit the PNGs with it.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mkdir -p "$here/data/icons"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" "$here/data/quorvel.svg" \
    --output "$here/data/icons/quorvel-$size.png"
done
