#!/usr/bin/env bash
# Whole-process figures of the built program (prints them; not a test):
#  - in an 80 x 25 tmux pane at /w20000 (50 steps/s): CPU % of ravik and
#    bytes/s written to the terminal over 10 s, peak RSS;
#  - the time from start to the first frame on a pseudo-terminal;
#  - in a 1280 x 960 window under Xvfb at /w20000: CPU % of ravik and of the
#    X server over 10 s.
# Usage: bench/whole_process.sh [path/to/ravik]
set -euo pipefail
ravik=$(realpath "${1:-build/ravik}")
here=$(cd "$(dirname "$0")" && pwd)
seconds=10
text=電光掲示板
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# CPU time in nanoseconds of all a process's threads (the scheduler's own
# count, finer than clock ticks).
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {print s}'; }

# --- terminal -----------------------------------------------------------
sock=ravik-bench-$$
tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 25 -s bench "sleep 600"
tmux -L "$sock" set -g status off
tmux -L "$sock" pipe-pane -t bench "cat > $work/pane.out"
tmux -L "$sock" respawn-pane -k -t bench \
    "exec env LANG=C.UTF-8 TERM=tmux-256color COLORTERM=truecolor $ravik $text /w20000"
sleep 1
pid=$(tmux -L "$sock" display -p -t bench '#{pane_pid}')
c0=$(cpu_ns "$pid"); b0=$(stat -c %s "$work/pane.out"); t0=$(date +%s.%N)
sleep "$seconds"
c1=$(cpu_ns "$pid"); b1=$(stat -c %s "$work/pane.out"); t1=$(date +%s.%N)
rss=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
tmux -L "$sock" kill-server
awk -v c="$((c1 - c0))" -v b="$((b1 - b0))" -v t0="$t0" -v t1="$t1" -v rss="$rss" 'BEGIN {
    d = t1 - t0
    printf "terminal 80x25 /w20000: cpu %.2f %%  %.1f KB/s  peak RSS %.1f MB\n", 100 * c / 1e9 / d, b / d / 1000, rss / 1024
}'

# --- first frame ----------------------------------------------------------
python3 "$here/first_frame.py" "$ravik" "$text"

# --- window ---------------------------------------------------------------
if command -v Xvfb >/dev/null; then
    exec 3< <(Xvfb -displayfd 1 -screen 0 1600x1200x24 -nolisten tcp 2>/dev/null & echo "pid $!"; wait)
    read -r _ xpid <&3
    read -r display <&3
    DISPLAY=:$display LANG=C.UTF-8 "$ravik" "$text" /w20000 </dev/null >/dev/null 2>&1 &
    rpid=$!
    sleep 2
    c0=$(cpu_ns "$rpid"); x0=$(cpu_ns "$xpid"); t0=$(date +%s.%N)
    sleep "$seconds"
    c1=$(cpu_ns "$rpid"); x1=$(cpu_ns "$xpid"); t1=$(date +%s.%N)
    kill "$rpid"; wait "$rpid" 2>/dev/null || true
    kill "$xpid" 2>/dev/null || true
    awk -v c="$((c1 - c0))" -v x="$((x1 - x0))" -v t0="$t0" -v t1="$t1" 'BEGIN {
        d = t1 - t0
        printf "window 1280x960 /w20000: cpu %.2f %% (with the X server %.2f %%)\n", 100 * c / 1e9 / d, 100 * (c + x) / 1e9 / d
    }'
fi
