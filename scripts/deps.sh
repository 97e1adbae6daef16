#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Works as root or through sudo.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-translations-l10n libgl-dev
  libsodium-dev libcups2-dev libgtest-dev libgmock-dev libbenchmark-dev libx11-dev
  fonts-ipafont-gothic
)
# Usage: scripts/deps.sh [--list] [--test]
#   --test  also what the tests, fuzzers and benchmarks need
#   --list  print the package names and install nothing
list=""
for arg in "$@"; do
  case "$arg" in
    # llvm-14 brings llvm-symbolizer, so a fuzz finding names its source lines.
    --test) packages+=(clang libclang-rt-14-dev llvm-14 desktop-file-utils xvfb cups-daemon cups-client cups-filters poppler-utils) ;;
    --list) list=1 ;;
    *) echo "usage: scripts/deps.sh [--list] [--test]" >&2; exit 2 ;;
  esac
done

# localedef, with which the calculator's locale test builds the locale it needs.
for arg in "$@"; do
  if [ "$arg" = --test ]; then packages+=(locales); fi
done
if [ -n "$list" ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "== packages: all present"
  exit 0
fi

echo "== installing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "error: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
