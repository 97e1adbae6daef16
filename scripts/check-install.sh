#!/usr/bin/env bash
# Installs a built tree into a temporary prefix and checks what a desktop
# user gets: the programs with their bitmaps side by side, the launchers,
# valid desktop entries and the icons; then starts each program through its
# launcher and sees it make its files in the data folder.
# Usage: scripts/check-install.sh BUILD-DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "check-install: $*" >&2; exit 1; }
for f in lib/dozav/Hbmain lib/dozav/Hbsetup lib/dozav/regsetup lib/dozav/LmOn.BMP lib/dozav/LmOf.BMP \
         bin/dozav-hbmain bin/dozav-hbsetup; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
for name in dozav-hbmain dozav-hbsetup; do
  entry=$prefix/share/applications/$name.desktop
  [ -f "$entry" ] || fail "$name.desktop is not installed"
  desktop-file-validate "$entry" || fail "$name.desktop is not valid"
  for key in 'Name=' 'Name\[ja\]=' 'Comment\[ja\]=' "Icon=$name\$" 'Categories=Office;Finance;$' \
             "Exec=$prefix/bin/$name\$"; do
    grep -qE "^$key" "$entry" || fail "$name.desktop has no line ${key//\\/}"
  done
  [ -s "$prefix/share/icons/hicolor/scalable/apps/$name.svg" ] || fail "no scalable icon $name"
  for size in 16 24 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$name.png
    [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "no ${size}px icon $name"
  done
done

# Each launcher makes the data folder and starts its program there: ~/dozav
# by default, the folder given otherwise.
# A program still running when the time is up is stopped (timeout's 124);
# any other non-zero end, a crash included, fails the check.
run() {  # launcher, expected data folder, a file the program makes, [folder argument]
  local launcher=$1 folder=$2 file=$3 status=0
  shift 3
  HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config QT_QPA_PLATFORM=offscreen \
    timeout -s TERM 6 "$prefix/bin/$launcher" "$@" >"$tmp/out" 2>&1 || status=$?
  if [ "$status" -ne 0 ] && [ "$status" -ne 124 ]; then
    cat "$tmp/out" >&2
    fail "$launcher ended with status $status"
  fi
  [ -f "$folder/$file" ] || { cat "$tmp/out" >&2; fail "$launcher made no $file in $folder"; }
}
mkdir -p "$tmp/home/.config"
run dozav-hbmain "$tmp/home/dozav" BITMP.Dat
run dozav-hbsetup "$tmp/other folder" KGuide.Dat "$tmp/other folder"
echo "== install: programs, launchers, desktop entries and icons in place"
