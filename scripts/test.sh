#!/usr/bin/env bash
# Builds everything and runs every test: the test suites, the installed
# programs and desktop entries, the same suites under AddressSanitizer and
# UndefinedBehaviorSanitizer, a short run of each fuzz target, and the
# benchmarks once in an optimised build (the start-up one on an Xvfb of its own).
# Usage: scripts/test.sh [fuzz-seconds-per-target]   (default: 20)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
fuzz_seconds=${1:-20}
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

"$here/scripts/deps.sh" --test

echo "== build and test (build/test)"
cmake -S "$here" -B "$here/build/test" -DHB_WERROR=ON -DHB_BENCH=OFF >/dev/null
"$here/scripts/check-deps.sh" "$here/build/test"
cmake --build "$here/build/test" -j"$jobs"
ctest --test-dir "$here/build/test" --output-on-failure --timeout 300 -j"$jobs"
"$here/scripts/check-install.sh" "$here/build/test"

echo "== build and test with AddressSanitizer and UndefinedBehaviorSanitizer (build/asan)"
cmake -S "$here" -B "$here/build/asan" -DHB_WERROR=ON -DHB_SANITIZE=ON -DHB_BENCH=OFF >/dev/null
cmake --build "$here/build/asan" -j"$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$here/build/asan" --output-on-failure --timeout 600 -j"$jobs"

if [ -f "$here/fuzz/CMakeLists.txt" ]; then
  echo "== fuzz targets, ${fuzz_seconds}s each (build/fuzz)"
  CC=clang CXX=clang++ cmake -S "$here" -B "$here/build/fuzz" -DHB_FUZZ=ON -DHB_WERROR=ON >/dev/null
  cmake --build "$here/build/fuzz" -j"$jobs"
  "$here/fuzz/run.sh" "$here/build/fuzz" "$fuzz_seconds"
fi

echo "== benchmarks, optimised build (build/bench), one short run each"
cmake -S "$here" -B "$here/build/bench" -DCMAKE_BUILD_TYPE=Release -DHB_TESTS=OFF >/dev/null
"$here/scripts/check-deps.sh" "$here/build/bench"
cmake --build "$here/build/bench" -j"$jobs" --target ledger_bench mainwindow_bench entry_bench startup_timer bare_window Hbmain
for b in "$here/build/bench/bin/"*_bench; do
  "$b" --benchmark_min_time=0.05
done
"$here/bench/startup_bench.sh" "$here/build/bench/bin"
echo "== all tests passed"
