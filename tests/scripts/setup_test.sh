#!/usr/bin/env bash
# scripts/setup: what each layer asks for, and how it installs what is
# missing, with apt-get, dpkg-query, id and sudo played by stand-ins that
# write down how they were called.
set -euo pipefail
setup=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
has() { # has LIST PACKAGE: the listing (one a line) names the package
    grep -qx -- "$2" <<< "$1"
}

# The layers.
layers=(sign test web package pictures all)
declare -A listed
for layer in "${layers[@]}"; do
    listed[$layer]=$("$setup" --list "$layer") || fail "--list $layer: status $?"
    [ -n "${listed[$layer]}" ] || fail "--list $layer names no package"
done
[ "$("$setup" --list)" = "${listed[sign]}" ] || fail "--list alone is not the sign layer"
# The first command's layer: what building and running the sign needs, and
# nothing heavy that only tests, the page, the packages or pictures need.
for package in cmake g++ make pkg-config libsdl2-dev libwebp-dev unifont xfonts-shinonome nasm clang lld libgtest-dev; do
    has "${listed[sign]}" "$package" || fail "the sign layer lacks $package"
done
for package in emscripten chromium dosbox lintian imagemagick xterm qemu-system-x86 bochs tmux xvfb; do
    has "${listed[sign]}" "$package" && fail "the sign layer has $package"
done
# Every layer builds on the sign; all holds every layer.
for layer in "${layers[@]}"; do
    while read -r package; do
        has "${listed[$layer]}" "$package" || fail "the $layer layer lacks the sign layer's $package"
        has "${listed[all]}" "$package" || fail "all lacks $package"
    done <<< "${listed[sign]}"
    while read -r package; do
        has "${listed[all]}" "$package" || fail "all lacks the $layer layer's $package"
    done <<< "${listed[$layer]}"
done
# What each layer is for.
for package in tmux xvfb xdotool dosbox man-db python3 qemu-system-x86 bochs bochs-x bochsbios vgabios mtools \
    clang-format libclang-rt-dev; do
    has "${listed[test]}" "$package" || fail "the test layer lacks $package"
done
for package in emscripten chromium python3-websocket; do
    has "${listed[web]}" "$package" || fail "the web layer lacks $package"
done
for package in file dpkg-dev lintian zip unzip man-db git; do
    has "${listed[package]}" "$package" || fail "the package layer lacks $package"
done
[ "$("$setup" --list test web)" = "$(sort -u <<< "${listed[test]}"$'\n'"${listed[web]}")" ] ||
    fail "--list test web is not the two layers together"
if out=$("$setup" --list tests 2>&1); then
    fail "an unknown layer is taken"
else
    grep -q "no layer 'tests'" <<< "$out" || fail "an unknown layer is not named: $out"
fi
# Every name is a package apt knows, where apt has its lists.
if apt-cache show --no-all-versions cmake > /dev/null 2>&1; then
    # shellcheck disable=SC2086
    known=$(apt-cache show --no-all-versions ${listed[all]} 2> /dev/null | sed -n 's/^Package: //p' | sort -u)
    while read -r package; do
        has "$known" "$package" || fail "apt knows no package $package"
    done <<< "${listed[all]}"
else
    echo "package names: not checked against apt, which has no package lists here"
fi

# Installing, with stand-ins.  dpkg-query says installed for the names in
# $work/installed; the others are logged with their arguments.
bin=$work/bin
mkdir "$bin"
for tool in bash env grep sort cat; do
    ln -s "$(command -v "$tool")" "$bin/$tool"
done
cat > "$bin/dpkg-query" << 'EOF'
#!/usr/bin/env bash
package=${*: -1}
grep -qx -- "$package" "$STUB_DIR/installed" && printf 'install ok installed'
exit 0
EOF
cat > "$bin/apt-get" << 'EOF'
#!/usr/bin/env bash
echo "apt-get DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-} $*" >> "$STUB_DIR/log"
EOF
cat > "$bin/id" << 'EOF'
#!/usr/bin/env bash
echo "$STUB_UID"
EOF
cat > "$work/sudo" << 'EOF'
#!/usr/bin/env bash
echo "sudo" >> "$STUB_DIR/log"
exec "$@"
EOF
chmod +x "$bin"/* "$work/sudo"

# install CASE UID SUDO INSTALLED...: runs scripts/setup test with those
# packages installed, as that user, with or without sudo; sets status,
# output and log.
install() {
    local name=$1 uid=$2 with_sudo=$3
    shift 3
    rm -f "$work/log" "$bin/sudo"
    : > "$work/log"
    printf '%s\n' "$@" > "$work/installed"
    [ "$with_sudo" = sudo ] && ln -s "$work/sudo" "$bin/sudo"
    status=0
    output=$(env -i PATH="$bin" STUB_DIR="$work" STUB_UID="$uid" "$bin/bash" "$setup" test 2>&1) || status=$?
    log=$(cat "$work/log")
    case_name=$name
}
mapfile -t everything <<< "${listed[test]}"
missing=(tmux qemu-system-x86 man-db)
mapfile -t some < <(grep -vxF -f <(printf '%s\n' "${missing[@]}") <<< "${listed[test]}")
expected="apt-get DEBIAN_FRONTEND=noninteractive -qq update
apt-get DEBIAN_FRONTEND=noninteractive -qq install -y --no-install-recommends man-db qemu-system-x86 tmux"

install "everything there, as a user without sudo" 1000 none "${everything[@]}"
[ "$status" -eq 0 ] && [ -z "$log" ] && [ -z "$output" ] || fail "$case_name: status $status, ran [$log], said [$output]"

install "three missing, as root without sudo" 0 none "${some[@]}"
[ "$status" -eq 0 ] && [ "$log" = "$expected" ] || fail "$case_name: status $status, ran [$log], said [$output]"

install "three missing, as root with sudo" 0 sudo "${some[@]}"
[ "$status" -eq 0 ] && [ "$log" = "$expected" ] || fail "$case_name: status $status, ran [$log], said [$output]"

install "three missing, as a user with sudo" 1000 sudo "${some[@]}"
[ "$status" -eq 0 ] && [ "$log" = "sudo
${expected%%$'\n'*}
sudo
${expected#*$'\n'}" ] || fail "$case_name: status $status, ran [$log], said [$output]"

install "three missing, as a user without sudo" 1000 none "${some[@]}"
[ "$status" -eq 1 ] && [ -z "$log" ] && grep -q "needs root.*sudo" <<< "$output" &&
    grep -q "man-db qemu-system-x86 tmux" <<< "$output" ||
    fail "$case_name: status $status, ran [$log], said [$output]"

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "setup layers: all checks passed"
