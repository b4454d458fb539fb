#!/usr/bin/env bash
# The Debian packages and the DOS zip of a build configured by the preset
# deb, as they are, before anything is installed: the files each package
# holds; the dependencies (every library a binary links to comes from a
# package it depends on, the fonts are there, and SDL is only the window
# package's); lintian; and the zip's files, byte for byte the build's, with
# a README.TXT in plain ASCII and CRLF lines that gives their sizes.
#
# usage: check_packages.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
version=$(sed -n 's/^project(ravik VERSION \([^ ]*\) .*/\1/p' "$here/../../CMakeLists.txt")
arch=$(dpkg --print-architecture)
ravik_deb=$build/ravik_${version}_$arch.deb
window_deb=$build/ravik-window_${version}_$arch.deb
zip=$build/ravik-$version-dos.zip
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "package check: $*" >&2
    exit 1
}

# Every file and link, without the folders, one a line.
contents() {
    dpkg-deb -c "$1" | awk '$1 !~ /^d/ { $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +\./, ""); print }' | sort
}
# The package names of a control field, without versions.
names() {
    dpkg-deb -f "$1" "$2" | tr ',' '\n' | sed 's/(.*)//; s/[[:space:]]//g' | grep . | sort -u
}

# The package that installed a library, under any of its names (/lib is
# /usr/lib on a merged /usr, and dpkg knows the name it installed).
owner_of() {
    local name
    for name in "$1" "$(realpath "$1")" "/usr$1"; do
        if dpkg -S "$name" > "$work/owner" 2>/dev/null; then
            head -1 "$work/owner" | cut -d: -f1
            return
        fi
    done
    return 1
}

for deb in "$ravik_deb" "$window_deb"; do
    package=$(dpkg-deb -f "$deb" Package)
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$package is version $(dpkg-deb -f "$deb" Version)"
    expected=$(sed "s/@MULTIARCH@/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/" "$here/$package.contents" | sort)
    diff <(echo "$expected") <(contents "$deb") || fail "$package holds other files than $package.contents"

    # The libraries each binary needs, found as the system finds them, and
    # the packages that hold them.
    mkdir "$work/$package"
    dpkg-deb -x "$deb" "$work/$package"
    depends=$(names "$deb" Depends)
    for binary in $(find "$work/$package" -type f -exec sh -c 'file -b "$1" | grep -q ^ELF' _ {} \; -print); do
        for library in $(objdump -p "$binary" | awk '$1 == "NEEDED" { print $2 }'); do
            path=$(ldconfig -p | awk -v l="$library" '$1 == l && !found { print $NF; found = 1 }')
            [ -n "$path" ] || fail "${binary#"$work"/} needs $library, which is not installed here"
            owner=$(owner_of "$path") || fail "no package holds $path"
            grep -qx "$owner" <<< "$depends" || fail "$package does not depend on $owner, which holds $library"
        done
    done
done

ravik_depends=$(names "$ravik_deb" Depends; names "$ravik_deb" Recommends)
for package in unifont xfonts-shinonome xfonts-efont-unicode ravik-window; do
    grep -qx "$package" <<< "$ravik_depends" || fail "ravik neither depends on nor recommends $package"
done
if grep -i 'sdl\|x11\|wayland' <<< "$ravik_depends"; then
    fail "ravik pulls in a desktop library"
fi
grep -qx 'libsdl2-2.0-0' <<< "$(names "$window_deb" Depends)" || fail "ravik-window does not depend on SDL2"
[ "$(dpkg-deb -f "$window_deb" Depends | tr ',' '\n' | grep '^ravik ')" = "ravik (= $version)" ] ||
    fail "ravik-window does not depend on ravik $version"

lintian --fail-on error,warning "$ravik_deb" "$window_deb" || fail "lintian"

[ "$(unzip -Z1 "$zip")" = "$(printf '%s\n' RAVIK.COM DOSVFONT.COM RAVIK.IMG SIGN.BAT README.TXT)" ] ||
    fail "the zip holds $(unzip -Z1 "$zip" | tr '\n' ' ')"
for name in RAVIK.COM DOSVFONT.COM RAVIK.IMG SIGN.BAT; do
    unzip -p "$zip" "$name" | cmp - "$build/dos/$name" || fail "the zip's $name is not the build's"
done
unzip -p "$zip" README.TXT > "$work/README.TXT"
cmp "$work/README.TXT" "$build/packaging/dos/README.TXT" || fail "the zip's README.TXT is not the build's"
! LC_ALL=C grep -q '[^[:print:][:space:]]' "$work/README.TXT" || fail "README.TXT is not plain ASCII"
[ "$(grep -c $'\r$' "$work/README.TXT")" = "$(wc -l < "$work/README.TXT")" ] || fail "README.TXT has lines without CRLF"
for name in RAVIK.COM DOSVFONT.COM RAVIK.IMG SIGN.BAT; do
    bytes=$(stat -c %s "$build/dos/$name" | sed ':a; s/\B[0-9]\{3\}\b/,&/; ta')
    grep -q "$bytes bytes" "$work/README.TXT" || fail "README.TXT does not give the $bytes bytes of $name"
done
echo "package check: passed"
