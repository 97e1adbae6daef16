#!/usr/bin/env bash
# Builds the programs and starts the account book in a data folder.
# Usage: scripts/run.sh [data-folder]   (default: ~/dozav)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
data=${1:-"$HOME/dozav"}

"$here/scripts/deps.sh"
echo "== building (build/release)"
cmake -S "$here" -B "$here/build/release" -DCMAKE_BUILD_TYPE=Release -DHB_TESTS=OFF -DHB_BENCH=OFF >/dev/null
cmake --build "$here/build/release" -j"$(nproc)"

mkdir -p "$data"
echo "== starting the account book in $data"
cd "$data"
exec "$here/build/release/bin/Hbmain"
