#!/bin/sh
# Renders glyphs with our renderer and with LVGL's font converter lv_font_conv on the same
# characters and prints the figures. The converter is installed with npm into a scratch folder
# (never a dependency of the product); without npm or network only our figures are printed.
#   bench/render.sh [BUILD_DIR]      (default: build)
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
bench=$build/bin/bench_render
if [ ! -x "$bench" ]; then
    echo "$bench is missing: build it with cmake --build $build --target bench_render" >&2
    exit 1
fi
scratch=${QUORVEL_BENCH_SCRATCH:-${TMPDIR:-/tmp}/quorvel-bench-lv_font_conv}
converter=$scratch/node_modules/.bin/lv_font_conv
if [ ! -x "$converter" ]; then
    mkdir -p "$scratch"
    if ! command -v npm >/dev/null 2>&1 ||
       ! npm install --no-save --no-audit --no-fund --prefix "$scratch" lv_font_conv@1.5.3 >"$scratch/npm.log" 2>&1; then
        echo "npm could not install lv_font_conv (see $scratch/npm.log): printing only our figures" >&2
        exec "$bench"
    fi
fi
exec "$bench" --lv-font-conv "$converter"
