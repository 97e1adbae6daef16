#!/usr/bin/env bash
# Runs every fuzz target of a build folder for a bounded time each.
# Usage: fuzz/run.sh BUILD-FOLDER [SECONDS-PER-TARGET]   (default: 20)
# The whole time (seconds x targets) is shared by weight: the data folder
# target, which reaches the file layer, and the write path target, which
# presses with faults, get three shares each, the others one.
# The build folder is one configured with
#   CC=clang CXX=clang++ cmake -S . -B BUILD-FOLDER -DHB_FUZZ=ON
# The corpus grows in BUILD-FOLDER/fuzz-corpus/<target>, seeded from
# fuzz/corpus/<target>; a crashing input is kept in BUILD-FOLDER/fuzz-crashes.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD-FOLDER [SECONDS-PER-TARGET]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
seconds=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)

shopt -s nullglob
targets=("$build"/bin/*_fuzz)
if [ ${#targets[@]} -eq 0 ]; then
  echo "error: no fuzz targets in $build/bin (configure with -DHB_FUZZ=ON and build first)" >&2
  exit 1
fi

declare -A weight=([data_folder]=3 [write_path]=3)
shares=0
for target in "${targets[@]}"; do
  name=$(basename "$target" _fuzz)
  shares=$((shares + ${weight[$name]:-1}))
done
total=$((seconds * ${#targets[@]}))

mkdir -p "$build/fuzz-crashes"
for target in "${targets[@]}"; do
  name=$(basename "$target" _fuzz)
  share=$((total * ${weight[$name]:-1} / shares))
  [ "$share" -ge 1 ] || share=1
  corpus="$build/fuzz-corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  if [ -d "$here/corpus/$name" ]; then seeds=("$here/corpus/$name"); fi
  echo "== fuzz $name for ${share}s"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$target" -max_total_time="$share" -max_len=4096 -timeout=10 \
    -artifact_prefix="$build/fuzz-crashes/$name-" -print_final_stats=1 \
    "$corpus" ${seeds[@]+"${seeds[@]}"}
done
echo "== every fuzz target ran its share of ${total}s without a finding"
