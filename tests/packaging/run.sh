#!/usr/bin/env bash
# The Debian packages, the DOS zip and the installs, as CI checks them.  Run
# as root: it installs the packages and purges them again.
#
# This commit is built twice by the preset deb, in two clean clones in two
# folders, and the two builds must give the same bytes.  check_packages.sh
# looks at the packages and the zip; apt-get installs the packages, their
# dependencies coming from Debian's registry; check_installed.sh runs what
# they installed, with the build trees gone; apt-get purge must then leave
# nothing of them.  Last, the same checks on a cmake --install --prefix into
# a temporary folder that is moved after installing.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
source=$(realpath "$here/../..")
work=$(mktemp -d)
installed=
cleanup() {
    [ -z "$installed" ] || apt-get purge -y -qq ravik ravik-window > /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "install test: $*" >&2
    exit 1
}
[ "$(id -u)" -eq 0 ] || fail "run as root: it installs and purges the packages"
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$source" log -1 --format=%ct)}
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-6}
version=$(sed -n 's/^project(ravik VERSION \([^ ]*\) .*/\1/p' "$source/CMakeLists.txt")
arch=$(dpkg --print-architecture)
products=("ravik_${version}_$arch.deb" "ravik-window_${version}_$arch.deb" "ravik-$version-dos.zip")

first=$work/first
second=$work/second/clone
for clone in "$first" "$second"; do
    git clone -q "$source" "$clone"
    (cd "$clone" && cmake --workflow --preset deb > "$clone.log" 2>&1) || { cat "$clone.log"; fail "the build failed"; }
done
mkdir "$work/dist"
for product in "${products[@]}"; do
    cmp "$first/build-deb/$product" "$second/build-deb/$product" || fail "two builds of one commit differ in $product"
    cp "$first/build-deb/$product" "$work/dist/"
done
echo "install test: two builds of $(git -C "$source" rev-parse --short HEAD) (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH) give the same bytes:"
(cd "$work/dist" && sha256sum "${products[@]}" && ls -l "${products[@]}")

"$here/check_packages.sh" "$first/build-deb"

# What the installs must match, and the --prefix install, made while the
# build tree is there; then every build tree goes.
"$first/build-deb/ravik-capture" -o "$work/reference.png" --start 72 電光掲示板
cmake --install "$first/build-deb" --prefix "$work/prefix" > /dev/null
rm -rf "$first" "$work/second"
zip=$work/dist/ravik-$version-dos.zip

# What the system holds before: its packages, and its files where a package
# may put some.
snapshot() {
    dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' | LC_ALL=C sort > "$1.packages"
    find /usr /etc /opt -xdev | LC_ALL=C sort > "$1.files"
}
snapshot "$work/before"
apt-get update -qq
installed=yes
apt-get install -y -qq "$work/dist/${products[0]}" "$work/dist/${products[1]}" > /dev/null
"$here/check_installed.sh" /usr/bin /usr/share/ravik/dos "$zip" "$work/reference.png" "$version" \
    /usr/share/man/man1/ravik.1.gz
apt-get purge -y -qq ravik ravik-window > /dev/null
installed=
snapshot "$work/after"
# Left may be only what packages that came with it hold (dependencies
# apt pulled in), none of which is ravik's.
LC_ALL=C comm -13 "$work/before.packages" "$work/after.packages" > "$work/pulled"
grep -x 'ravik\|ravik-window' "$work/pulled" && fail "still installed after the purge"
: > "$work/pulled.files"
while read -r package; do
    dpkg -L "$package" >> "$work/pulled.files"
done < "$work/pulled"
LC_ALL=C comm -13 "$work/before.files" "$work/after.files" | grep -vxFf "$work/pulled.files" > "$work/left" || true
[ ! -s "$work/left" ] || { cat "$work/left"; fail "the purge left these behind"; }
echo "install test: the packages installed, worked and were purged without a trace$( \
    [ -s "$work/pulled" ] && echo "; they pulled in $(tr '\n' ' ' < "$work/pulled")")"

mv "$work/prefix" "$work/moved"
"$here/check_installed.sh" "$work/moved/bin" "$work/moved/share/ravik/dos" "$zip" "$work/reference.png" \
    "$version" "$work/moved/share/man/man1/ravik.1.gz"
echo "install test: passed"
