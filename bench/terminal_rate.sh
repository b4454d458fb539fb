#!/usr/bin/env bash
# Bytes per second the built program writes to a tmux pane, and its CPU,
# at 50 steps a second (/w20000), for each pane size named (prints them;
# not a test).
# Usage: bench/terminal_rate.sh [path/to/ravik] [COLUMNSxROWS ...]
# Environment: TERM_FOR_RAVIK and COLORTERM_FOR_RAVIK set what the program
# is told (default tmux-256color, truecolor).
set -euo pipefail
ravik=$(realpath "${1:-build/ravik}")
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(80x25 160x24 240x70)
term=${TERM_FOR_RAVIK:-tmux-256color}
colorterm=${COLORTERM_FOR_RAVIK-truecolor}
seconds=10
text=電光掲示板
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {print s}'; }

for size in "${sizes[@]}"; do
    columns=${size%x*}
    rows=${size#*x}
    # A server of its own for each size: one just killed may still be going.
    sock=ravik-rate-$$-$size
    tmux -L "$sock" -f /dev/null new-session -d -x "$columns" -y "$rows" -s rate "sleep 600"
    tmux -L "$sock" set -g status off
    : > "$work/pane.out"
    tmux -L "$sock" pipe-pane -t rate "cat > $work/pane.out"
    tmux -L "$sock" respawn-pane -k -t rate \
        "exec env LANG=C.UTF-8 TERM=$term COLORTERM=$colorterm $ravik $text /w20000"
    sleep 1
    pid=$(tmux -L "$sock" display -p -t rate '#{pane_pid}')
    c0=$(cpu_ns "$pid"); b0=$(stat -c %s "$work/pane.out"); t0=$(date +%s.%N)
    sleep "$seconds"
    c1=$(cpu_ns "$pid"); b1=$(stat -c %s "$work/pane.out"); t1=$(date +%s.%N)
    tmux -L "$sock" kill-server
    awk -v size="$size" -v term="$term" -v c="$((c1 - c0))" -v b="$((b1 - b0))" -v t0="$t0" -v t1="$t1" 'BEGIN {
        d = t1 - t0
        printf "terminal %s %s /w20000: %.1f KB/s  cpu %.2f %%\n", size, term, b / d / 1000, 100 * c / 1e9 / d
    }'
done
