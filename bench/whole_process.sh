#!/usr/bin/env bash
# Whole-process figures of the built program (prints them; not a test), each
# beside the floor measured in the same run: wake_and_write, a plain C loop
# that wakes from a 20 ms poll and writes 160 bytes.  Runs alternate between
# the two, and each figure is the median of the runs.
#  - in an 80 x 24 tmux pane at /w20000 (50 steps/s): CPU % and bytes/s
#    written to the terminal over 10 s, peak RSS;
#  - the step period at /w20000 and /w1000 on that terminal, headless and
#    in a window (ravik_bench's StepPeriod figures);
#  - the time from exec to the first frame on a pseudo-terminal;
#  - in a window under Xvfb at /w20000: CPU % of ravik and of the X server
#    over 10 s, peak RSS and threads.
# Usage: bench/whole_process.sh [path/to/ravik]   (RUNS=3 SECONDS_EACH=10)
set -euo pipefail
ravik=$(realpath "${1:-build/ravik}")
bench_dir=$(dirname "$ravik")/bench
floor=$bench_dir/wake_and_write
here=$(cd "$(dirname "$0")" && pwd)
runs=${RUNS:-3}
seconds=${SECONDS_EACH:-10}
text=電光掲示板
work=$(mktemp -d)
panes=0
sock=
xpid=
# A server of its own for each pane: one just killed may still hold its
# socket.
new_pane() {
    panes=$((panes + 1))
    sock=ravik-bench-$$-$panes
    tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 24 -s bench "sleep 600"
    tmux -L "$sock" set -g status off
}
cleanup() {
    [ -n "$sock" ] && tmux -L "$sock" kill-server 2>/dev/null || true
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# CPU time in nanoseconds of all a process's threads (the scheduler's own
# count, finer than clock ticks).
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {print s}'; }
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# --- terminal -----------------------------------------------------------
# Runs a command in a fresh 80 x 24 pane for $seconds after a second of
# start-up; prints "cpu-% bytes/s peak-RSS-MB".
in_pane() {
    new_pane
    : > "$work/pane.out"
    tmux -L "$sock" pipe-pane -t bench "cat > $work/pane.out"
    tmux -L "$sock" respawn-pane -k -t bench \
        "exec env LANG=C.UTF-8 TERM=tmux-256color COLORTERM=truecolor $*"
    sleep 1
    local pid c0 c1 b0 b1 t0 t1 rss
    pid=$(tmux -L "$sock" display -p -t bench '#{pane_pid}')
    c0=$(cpu_ns "$pid"); b0=$(stat -c %s "$work/pane.out"); t0=$(date +%s.%N)
    sleep "$seconds"
    c1=$(cpu_ns "$pid"); b1=$(stat -c %s "$work/pane.out"); t1=$(date +%s.%N)
    rss=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    tmux -L "$sock" kill-server
    awk -v c="$((c1 - c0))" -v b="$((b1 - b0))" -v t0="$t0" -v t1="$t1" -v rss="$rss" \
        'BEGIN { d = t1 - t0; printf "%.3f %.0f %.1f\n", 100 * c / 1e9 / d, b / d, rss / 1024 }'
}

: > "$work/floor"; : > "$work/ravik"
for _ in $(seq "$runs"); do
    in_pane "$floor" >> "$work/floor"
    in_pane "$ravik" "$text" /w20000 >> "$work/ravik"
done
floor_cpu=$(cut -d' ' -f1 "$work/floor" | median)
floor_bytes=$(cut -d' ' -f2 "$work/floor" | median)
ravik_cpu=$(cut -d' ' -f1 "$work/ravik" | median)
ravik_bytes=$(cut -d' ' -f2 "$work/ravik" | median)
ravik_rss=$(cut -d' ' -f3 "$work/ravik" | median)
echo "terminal 80x24 /w20000, medians of $runs runs of ${seconds} s (cpu %, bytes/s, peak RSS MB):"
echo "  each floor run:  $(paste -sd'|' "$work/floor")"
echo "  each ravik run:  $(paste -sd'|' "$work/ravik")"
awk -v fc="$floor_cpu" -v fb="$floor_bytes" -v rc="$ravik_cpu" -v rb="$ravik_bytes" -v rss="$ravik_rss" 'BEGIN {
    printf "  floor: cpu %.2f %%  %.0f B/s\n", fc, fb
    printf "  ravik: cpu %.2f %% (%.2f x the floor)  %.0f B/s  peak RSS %.1f MB\n", rc, rc / fc, rb, rss
}'

# --- step period ----------------------------------------------------------
if [ -x "$bench_dir/ravik_bench" ]; then
    new_pane
    tmux -L "$sock" respawn-pane -k -t bench \
        "env LANG=C.UTF-8 TERM=tmux-256color COLORTERM=truecolor DISPLAY= $bench_dir/ravik_bench \
         --benchmark_filter='StepPeriod(OnTerminal|Headless)' --benchmark_out=$work/period.json; touch $work/period.done"
    while [ ! -e "$work/period.done" ]; do sleep 1; done
    tmux -L "$sock" kill-server 2>/dev/null || true
    python3 - "$work/period.json" <<'EOF'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if "period_us" in b:
        print("  %-36s period %9.1f us (%+.2f %%)" % (b["name"], b["period_us"], b["off_percent"]))
EOF
fi

# --- first frame ----------------------------------------------------------
python3 "$here/first_frame.py" "$ravik" "$text"

# --- window ---------------------------------------------------------------
if command -v Xvfb >/dev/null; then
    exec 3< <(Xvfb -displayfd 1 -screen 0 1600x1200x24 -nolisten tcp 2>/dev/null & echo "pid $!"; wait)
    read -r _ xpid <&3
    read -r display <&3
    : > "$work/window"
    for _ in $(seq "$runs"); do
        DISPLAY=:$display LANG=C.UTF-8 "$ravik" "$text" /w20000 </dev/null >/dev/null 2>&1 &
        rpid=$!
        sleep 2
        c0=$(cpu_ns "$rpid"); x0=$(cpu_ns "$xpid"); t0=$(date +%s.%N)
        sleep "$seconds"
        c1=$(cpu_ns "$rpid"); x1=$(cpu_ns "$xpid"); t1=$(date +%s.%N)
        rss=$(awk '/VmHWM/ {print $2}' "/proc/$rpid/status")
        threads=$(awk '/Threads/ {print $2}' "/proc/$rpid/status")
        kill "$rpid"; wait "$rpid" 2>/dev/null || true
        awk -v c="$((c1 - c0))" -v x="$((x1 - x0))" -v t0="$t0" -v t1="$t1" -v rss="$rss" -v th="$threads" \
            'BEGIN { d = t1 - t0; printf "%.3f %.3f %.1f %d\n", 100 * c / 1e9 / d, 100 * (c + x) / 1e9 / d, rss / 1024, th }' \
            >> "$work/window"
    done
    echo "window 1280x960 /w20000, medians of $runs runs: cpu $(cut -d' ' -f1 "$work/window" | median) %" \
         "(with the X server $(cut -d' ' -f2 "$work/window" | median) %)" \
         " peak RSS $(cut -d' ' -f3 "$work/window" | median) MB  threads $(cut -d' ' -f4 "$work/window" | median)"
    DISPLAY=:$display "$bench_dir/ravik_bench" --benchmark_filter='StepPeriodInWindow' \
        --benchmark_out="$work/window_period.json" >/dev/null 2>&1 || true
    python3 - "$work/window_period.json" <<'EOF'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if "period_us" in b:
        print("  %-36s period %9.1f us (%+.2f %%)" % (b["name"], b["period_us"], b["off_percent"]))
EOF
fi
