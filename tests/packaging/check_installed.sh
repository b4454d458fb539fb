#!/usr/bin/env bash
# An installed ravik as a user meets it, from a folder of its own with the
# build tree out of reach: the version, a run without a screen that a key
# ends, a window that a key ends (the module found from the program), a
# capture equal to the build tree's, the man page, and the DOS files as the
# zip has them.
#
# usage: check_installed.sh BIN_DIR DOS_DIR ZIP REFERENCE_PNG VERSION MAN_PAGE
set -euo pipefail
bin=$(realpath "$1") dos=$(realpath "$2") zip=$(realpath "$3") reference=$(realpath "$4") version=$5 man_page=$6

here=$(mktemp -d)
xvfb=
cleanup() {
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$here"
}
trap cleanup EXIT
cd "$here"
export PATH="$bin:$PATH" LANG=C.UTF-8
unset LC_ALL DISPLAY WAYLAND_DISPLAY
fail() {
    echo "install check ($bin): $*" >&2
    exit 1
}

[ "$(command -v ravik)" = "$bin/ravik" ] || fail "ravik is $(command -v ravik)"
[ "$(ravik --version)" = "ravik $version" ] || fail "ravik --version says $(ravik --version)"

printf x | timeout 30 ravik テスト /w0 > /dev/null || fail "the run without a screen did not end with 0 after a key"

# The window: found by its class (its title is UTF8_STRING in a UTF-8
# locale, which xdotool does not read), focused, and sent a key.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> display > /dev/null 2>&1 &
xvfb=$!
for _ in $(seq 200); do
    grep -q . display && break
    sleep 0.1
done
grep -q . display || fail "Xvfb did not start"
export DISPLAY=:$(head -1 display)
timeout 60 ravik テスト /w20000 < /dev/null > /dev/null &
sign=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --class '^ravik$' | head -1) || true
[ -n "$window" ] || fail "no window: the window module was not found"
xdotool windowfocus --sync "$window" key x
wait "$sign" || fail "the window did not end with 0 after a key"
unset DISPLAY

ravik-capture -o sign.png --start 72 電光掲示板
cmp sign.png "$reference" || fail "the capture differs from the build tree's"

[ "$(man -w ravik)" = "$man_page" ] || fail "man -w ravik gives $(man -w ravik)"

# The installed command carries its own DOS programs: the shipped image is
# what it writes for the shipped text.
LC_ALL=C.UTF-8 ravik-bootdisk -o sign.img 電光掲示板
cmp sign.img "$dos/RAVIK.IMG" || fail "ravik-bootdisk does not write the shipped RAVIK.IMG"

expected=$( (unzip -Z1 "$zip"; echo ravik.conf) | sort)
[ "$(ls "$dos" | sort)" = "$expected" ] || fail "$dos holds $(ls "$dos" | tr '\n' ' ')"
for name in $(unzip -Z1 "$zip"); do
    unzip -p "$zip" "$name" | cmp - "$dos/$name" || fail "$dos/$name differs from the zip's"
done
echo "install check ($bin): passed"
