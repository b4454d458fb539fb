#!/usr/bin/env bash
# Figures of ravik-capture (prints them; not a test): for one pass of a
# 20-character text, 400 steps, of the panel at scale 1, the best wall and
# CPU time of five runs and the file's size, as a GIF and as a WebP; and the
# peak RSS of ten times as many frames, which should be about the same.
# Usage: bench/capture.sh [path/to/ravik-capture]
set -euo pipefail
capture=$(realpath "${1:-build/ravik-capture}")
text=電光掲示板でニュースや天気予報をお知らせ
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LANG=C.UTF-8

# Best of five: wall seconds, CPU seconds, peak RSS in KB.
best() {
    local out=$1; shift
    for _ in 1 2 3 4 5; do
        /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$capture" -q -o "$out" "$@"
        awk '{printf "%s %.2f %s\n", $1, $2 + $3, $4}' "$work/time"
    done | sort -n | head -1
}

for format in gif webp; do
    out=$work/pass.$format
    read -r wall cpu rss < <(best "$out" --steps 400 "$text")
    printf '%-4s 400 steps, panel, scale 1: %5.2f s wall, %5.2f s CPU, %7d bytes, peak RSS %.1f MB\n' \
        "$format" "$wall" "$cpu" "$(stat -c %s "$out")" "$(echo "$rss / 1024" | bc -l)"
done
read -r wall cpu rss < <(best "$work/long.gif" --steps 4000 "$text")
printf 'gif 4000 steps, panel, scale 1: %5.2f s wall, %5.2f s CPU, %7d bytes, peak RSS %.1f MB\n' \
    "$wall" "$cpu" "$(stat -c %s "$work/long.gif")" "$(echo "$rss / 1024" | bc -l)"
