#!/usr/bin/env bash
# The dependency check on small fixtures: a configured build's cache and the
# config folders it names, with the package look-up answered from a table.
# Usage: tests/scripts/check_deps_test.sh
set -uo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# The look-up: "dpkg -S PATH" answered from $tmp/owners ("package: path" lines).
cat >"$tmp/dpkg" <<'STUB'
#!/usr/bin/env bash
[ "$1" = -S ] || exit 2
awk -F': ' -v p="$2" '$2 == p { print; found = 1 } END { exit !found }' "$(dirname "$0")/owners" ||
  { echo "dpkg-query: no path found matching pattern $2" >&2; exit 1; }
STUB
chmod +x "$tmp/dpkg"
: >"$tmp/owners"
owns() { echo "$1: $2" >>"$tmp/owners"; }

# A config folder holding the given (empty) files.
config() {  # folder, files...
  local folder=$1 f
  shift
  mkdir -p "$folder"
  for f in "$@"; do : >"$folder/$f"; done
}

# Runs the check on a cache with the given lines; its output in $tmp/out.
run() {  # name, cache lines...
  local build=$tmp/$1
  shift
  mkdir -p "$build"
  printf '%s\n' "$@" >"$build/CMakeCache.txt"
  CHECK_DEPS_DPKG=$tmp/dpkg PKG_CONFIG_PATH=$tmp/pc "$here/scripts/check-deps.sh" "$build" >"$tmp/out" 2>&1
}
expect() {  # description, wanted status (0 or 1), pattern the output must hold
  local got=$?
  if [ "$got" -ne "$2" ] || ! grep -qE -- "$3" "$tmp/out"; then
    echo "FAIL: $1 (status $got, wanted $2; output must match: $3)"
    sed 's/^/    /' "$tmp/out"
    failures=$((failures + 1))
  else
    echo "ok: $1"
  fi
}

cm=$tmp/cmake
# Qt6Gui from a listed package, with the plugin configs another package adds
# listed first in the folder.
config "$cm/Qt6Gui" Qt6AAAPluginConfig.cmake Qt6QEglFSKmsEglDeviceIntegrationPluginConfig.cmake \
  Qt6GuiConfig.cmake Qt6GuiConfigVersion.cmake
owns libqt6opengl6-dev "$cm/Qt6Gui/Qt6AAAPluginConfig.cmake"
owns libqt6opengl6-dev "$cm/Qt6Gui/Qt6QEglFSKmsEglDeviceIntegrationPluginConfig.cmake"
owns qt6-base-dev "$cm/Qt6Gui/Qt6GuiConfig.cmake"
owns "qt6-base-dev, libqt6opengl6-dev" "$cm/Qt6Gui"
# A lowercase -config.cmake, an include folder without a config, a module's .pc.
config "$cm/sodiumish" sodiumish-config.cmake other-Config.cmake
owns libsodium-dev "$cm/sodiumish/sodiumish-config.cmake"
owns some-other-dev "$cm/sodiumish/other-Config.cmake"
mkdir -p "$tmp/include" "$tmp/pc"
owns "libc6-dev, libgl-dev" "$tmp/include"
printf 'Name: fakex\nVersion: 1\nDescription: x\n' >"$tmp/pc/fakex.pc"
owns libx11-dev "$tmp/pc/fakex.pc"
good=(
  "Qt6Gui_DIR:PATH=$cm/Qt6Gui"
  "sodiumish_DIR:PATH=$cm/sodiumish"
  "OPENGL_INCLUDE_DIR:PATH=$tmp/include"
  "XKB_INCLUDE_DIR:PATH=XKB_INCLUDE_DIR-NOTFOUND"
  "__pkg_config_arguments_X:INTERNAL=REQUIRED;IMPORTED_TARGET;fakex>=1"
)
run passes "${good[@]}"
expect "another package's plugin configs beside a listed package's config pass" 0 'every one of 4 configure inputs'

# A required config from a package the list does not install.
config "$cm/Qt6OpenGL" Qt6OpenGLConfig.cmake
owns libqt6opengl6-dev "$cm/Qt6OpenGL/Qt6OpenGLConfig.cmake"
run unlisted "${good[@]}" "Qt6OpenGL_DIR:PATH=$cm/Qt6OpenGL"
expect "a required config from an unlisted package fails, naming it" 1 \
  "^check-deps: Qt6OpenGL_DIR \(.*/Qt6OpenGLConfig.cmake\) comes from libqt6opengl6-dev, which"

# A required .pc from an unlisted package; a config no package owns.
printf 'Name: fakey\nVersion: 1\nDescription: y\n' >"$tmp/pc/fakey.pc"
owns libfoo-dev "$tmp/pc/fakey.pc"
run unlisted_pc "${good[@]}" "__pkg_config_arguments_Y:INTERNAL=REQUIRED;fakey"
expect "a pkg-config module from an unlisted package fails, naming it" 1 \
  "pkg-config module fakey .* comes from libfoo-dev"
config "$cm/Stray" StrayConfig.cmake
run stray "${good[@]}" "Stray_DIR:PATH=$cm/Stray"
expect "a config that belongs to no package fails" 1 "Stray_DIR .* belongs to no Debian package"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
