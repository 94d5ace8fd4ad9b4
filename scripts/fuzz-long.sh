#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/*.cpp, clang with libFuzzer, ASan and UBSan) in build-fuzz and
# runs them one after the other, each in a single process.
#
#   scripts/fuzz-long.sh [-t SECONDS] [-r RUNS] [-s SEED] [TARGET...]
#
#   -t SECONDS  time limit per target (default 3600)
#   -r RUNS     executions per target (default: no limit, only the time limit)
#   -s SEED     random seed (default: a new one each time)
#   TARGET      definition_reader, export_reader, packer, po_reader, font_render, merge3,
#               xliff_reader, tmx_reader, ... (default: every built target)
#
# ./test runs this with a fixed number of runs and seed. Seeds come from fuzz/corpus/<target>/;
# inputs found to add coverage are kept in build-fuzz/corpus/<target>/, findings (crash-*,
# leak-*, timeout-*) go to build-fuzz/artifacts/<target>/, the output to build-fuzz/logs/.
# Exits 1 when any target found something.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-fuzz"

seconds=3600
runs=-1
seed=0
while getopts "t:r:s:h" opt; do
  case "$opt" in
    t) seconds="$OPTARG" ;;
    r) runs="$OPTARG" ;;
    s) seed="$OPTARG" ;;
    *) sed -n '2,16p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

# The first clang on this machine that links a libFuzzer program: the unversioned name, else the
# newest versioned one. CC/CXX set by the caller are taken as they are.
find_clang() {
  local probe candidates=() version
  probe="$(mktemp -d)"
  printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe/probe.cpp"
  command -v clang++ >/dev/null && candidates+=(clang++)
  for version in $(compgen -c clang++- | sed -n 's/^clang++-\([0-9][0-9]*\)$/\1/p' | sort -rnu); do
    candidates+=("clang++-$version")
  done
  for cxx in "${candidates[@]}"; do
    if "$cxx" -fsanitize=fuzzer,address "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1; then
      rm -rf "$probe"
      echo "${cxx/clang++/clang} $cxx"
      return 0
    fi
  done
  rm -rf "$probe"
  return 1
}

if [ ! -f "$build/CMakeCache.txt" ]; then
  if [ -z "${CC:-}" ] || [ -z "${CXX:-}" ]; then
    compilers="$(find_clang)" || { echo "no clang with libFuzzer found (Debian: clang and libclang-rt-dev)" >&2; exit 2; }
    read -r CC CXX <<<"$compilers"
  fi
  generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  CC="$CC" CXX="$CXX" cmake -S "$here" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUORVEL_FUZZ=ON -DQUORVEL_BUILD_APP=OFF -DQUORVEL_BUILD_BENCH=OFF
fi
cmake --build "$build" --target fuzz_targets --parallel "$(nproc)"

targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  for program in "$build"/bin/fuzz_*; do targets+=("${program##*/fuzz_}"); done
fi

# Inputs as large as a real file of each kind needs, and no larger.
max_len() {
  case "$1" in
    packer) echo 8192 ;;          # beyond the packer's 4094-byte window
    export_reader) echo 8192 ;;   # a whole export of the usual 111 glyphs
    font_render) echo 16384 ;;    # the seed fonts hold one or two glyphs in under 4 KB
    merge3) echo 12288 ;;         # three definition files of the reader's size
    *) echo 4096 ;;
  esac
}

# Options of single targets. The packer's inputs have to grow beyond its 4094-byte window at
# once: libFuzzer's usual slow growth of input lengths would never get there in a short run.
extra_options() {
  case "$1" in
    packer) echo -len_control=0 ;;
  esac
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/scripts/lsan.supp}"  # leaks of system libraries
mkdir -p "$build/logs"
failed=()
for target in "${targets[@]}"; do
  program="$build/bin/fuzz_$target"
  [ -x "$program" ] || { echo "no fuzz target $target" >&2; exit 2; }
  mkdir -p "$build/corpus/$target" "$build/artifacts/$target"
  seeds=()
  [ -d "$here/fuzz/corpus/$target" ] && seeds=("$here/fuzz/corpus/$target")
  log="$build/logs/$target.log"
  echo "== fuzz_$target: up to ${runs/#-1/unlimited} runs, at most $seconds s (log: $log)"
  # shellcheck disable=SC2046  # extra_options gives whole words or nothing
  if "$program" -runs="$runs" -max_total_time="$seconds" -seed="$seed" -max_len="$(max_len "$target")" \
       $(extra_options "$target") -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$build/artifacts/$target/" \
       "$build/corpus/$target" "${seeds[@]}" >"$log" 2>&1; then
    grep -E '^Done [0-9]+ runs|stat::number_of_executed_units' "$log" | tail -2 | sed 's/^/   /'
  else
    failed+=("$target")
    tail -n 60 "$log" >&2
    echo "fuzz_$target FOUND A PROBLEM: see $log and $build/artifacts/$target/" >&2
  fi
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "Fuzzing found problems in: ${failed[*]}" >&2
  exit 1
fi
