#!/usr/bin/env bash
# Checks that every package a configured build read its CMake or pkg-config
# files from is one that scripts/deps.sh installs, or one those packages
# depend on, so a fresh machine cannot miss it.
# Usage: scripts/check-deps.sh BUILD-DIR...
# CHECK_DEPS_DPKG names a command used in place of dpkg for the "-S PATH"
# look-ups (the tests point it at a fixture).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

mapfile -t listed < <("$here/scripts/deps.sh" --list --test)
declare -A allowed=()
while read -r name; do
  allowed[$name]=1
done < <(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts \
           --no-breaks --no-replaces --no-enhances "${listed[@]}" 2>/dev/null |
         sed -n -E 's/^ *(\|?(Pre)?Depends: )?<?([^ <>:]+)(:[a-z0-9]+)?>?$/\3/p' | sort -u)
for p in "${listed[@]}"; do allowed[$p]=1; done

# The packages that own a path (a directory may belong to several).
owners() {
  local path=$1 out
  local dpkg=${CHECK_DEPS_DPKG:-dpkg}
  out=$("$dpkg" -S "$path" 2>/dev/null) || out=$("$dpkg" -S "$(readlink -f "$path")" 2>/dev/null) || return 1
  printf '%s\n' "$out" | sed -E 's/: \/.*$//' | tr ',' '\n' | sed -E 's/^ +//; s/:[a-z0-9]+$//' | sort -u
}

status=0
checked=0
check() {
  local what=$1 path=$2 owner ok=""
  local list
  if ! list=$(owners "$path"); then
    echo "check-deps: $what ($path) belongs to no Debian package" >&2
    status=1
    return
  fi
  while read -r owner; do
    [ -n "${allowed[$owner]:-}" ] && ok=1
  done <<<"$list"
  if [ -z "$ok" ]; then
    echo "check-deps: $what ($path) comes from $(echo $list | tr ' ' ','), which scripts/deps.sh does not install" >&2
    status=1
  fi
  checked=$((checked + 1))
}

for build in "$@"; do
  cache="$build/CMakeCache.txt"
  [ -f "$cache" ] || { echo "check-deps: no $cache" >&2; exit 1; }
  # Config folders (and include folders) found by find_package: for <Name>_DIR
  # the file configure read, <Name>Config.cmake or <name>-config.cmake, where
  # the folder has one.  Other files there, such as the plugin configs
  # another package adds to Qt6Gui/, are optional: configure loads them when
  # present but needs none of them.
  while IFS='=' read -r key path; do
    [[ $path == *NOTFOUND* || -z $path ]] && continue
    key=${key%%:*}
    name=${key%_DIR}
    config=$path
    for candidate in "$path/${name}Config.cmake" "$path/${name,,}-config.cmake"; do
      if [ -f "$candidate" ]; then config=$candidate; break; fi
    done
    check "$key" "$config"
  done < <(grep -E '^[A-Za-z0-9_]+_DIR:PATH=' "$cache")
  # pkg-config modules: their .pc files.
  while IFS= read -r args; do
    IFS=';' read -ra words <<<"$args"
    for w in "${words[@]}"; do
      case "$w" in REQUIRED|QUIET|IMPORTED_TARGET|GLOBAL|NO_CMAKE_PATH|NO_CMAKE_ENVIRONMENT_PATH) continue ;; esac
      module=${w%%[<>=]*}
      pc=$(pkg-config --variable=pcfiledir "$module" 2>/dev/null)/$module.pc
      check "pkg-config module $module" "$pc"
    done
  done < <(sed -n -E 's/^__pkg_config_arguments_[A-Za-z0-9_]+:INTERNAL=//p' "$cache")
done

if [ "$status" -eq 0 ]; then
  echo "== packages: every one of $checked configure inputs comes from a listed package"
fi
exit "$status"
