#!/usr/bin/env bash
# Whole-process figures of the built program (prints them; not a test), each
# beside the floor measured in the same run: wake_and_write, a plain C loop
# that wakes from a 20 ms poll and writes 160 bytes.  Runs alternate between
# the programs, and each figure is the median of the runs.
#  - in an 80 x 24 tmux pane at /w20000 (50 steps/s): CPU % and bytes/s
#    written to the terminal over 10 s, peak RSS;
#  - the step period at /w20000 and /w1000 on that terminal, headless and
#    in a window (ravik_bench's StepPeriod figures, from the bench folder
#    beside each program);
#  - the time from exec to the first frame on a pseudo-terminal;
#  - in a window under Xvfb at /w20000: CPU % of ravik and of the X server
#    over 10 s, peak RSS and threads.
# With a second program (another build of ravik, say the one before a
# change) its runs alternate with these too, and it is measured the same way.
# Usage: bench/whole_process.sh [path/to/ravik [path/to/other/ravik]]
#        (RUNS=3 SECONDS_EACH=10)
set -euo pipefail
ravik=$(realpath "${1:-build/ravik}")
floor=$(dirname "$ravik")/bench/wake_and_write
programs=("$ravik")
if [ $# -ge 2 ]; then
    programs+=("$(realpath "$2")")
fi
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
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {printf "%.0f\n", s}'; }
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
# The median of one column of a file of runs.
column() { cut -d' ' -f"$1" "$2" | median; }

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

: > "$work/floor"
for i in "${!programs[@]}"; do : > "$work/terminal.$i"; done
for _ in $(seq "$runs"); do
    in_pane "$floor" >> "$work/floor"
    for i in "${!programs[@]}"; do
        in_pane "${programs[$i]}" "$text" /w20000 >> "$work/terminal.$i"
    done
done
floor_cpu=$(column 1 "$work/floor")
echo "terminal 80x24 /w20000, medians of $runs runs of ${seconds} s (cpu %, bytes/s, peak RSS MB each run):"
echo "  floor: cpu $floor_cpu %  $(column 2 "$work/floor") B/s  ($(paste -sd'|' "$work/floor"))"
for i in "${!programs[@]}"; do
    f=$work/terminal.$i
    awk -v fc="$floor_cpu" -v rc="$(column 1 "$f")" -v rb="$(column 2 "$f")" -v rss="$(column 3 "$f")" \
        -v name="${programs[$i]}" -v each="$(paste -sd'|' "$f")" 'BEGIN {
        printf "  %s: cpu %.2f %% (%.2f x the floor)  %.0f B/s  peak RSS %.1f MB  (%s)\n", name, rc, rc / fc, rb, rss, each
    }'
done

# --- step period ----------------------------------------------------------
print_periods() {
    python3 - "$1" "$2" <<'PY'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if "period_us" in b:
        print("  %s %-44s period %9.1f us (%+.2f %%)" % (sys.argv[2], b["name"], b["period_us"], b["off_percent"]))
PY
}
for program in "${programs[@]}"; do
    bench=$(dirname "$program")/bench/ravik_bench
    [ -x "$bench" ] || continue
    rm -f "$work/period.done"
    new_pane
    tmux -L "$sock" respawn-pane -k -t bench \
        "env LANG=C.UTF-8 TERM=tmux-256color COLORTERM=truecolor DISPLAY= $bench \
         --benchmark_filter='StepPeriod(OnTerminal|Headless)' --benchmark_out=$work/period.json; touch $work/period.done"
    while [ ! -e "$work/period.done" ]; do sleep 1; done
    tmux -L "$sock" kill-server 2>/dev/null || true
    print_periods "$work/period.json" "$program"
done

# --- first frame ----------------------------------------------------------
for program in "${programs[@]}"; do
    echo "$program: $(python3 "$here/first_frame.py" "$program" "$text")"
done

# --- window ---------------------------------------------------------------
if command -v Xvfb >/dev/null; then
    exec 3< <(Xvfb -displayfd 1 -screen 0 1600x1200x24 -nolisten tcp 2>/dev/null & echo "pid $!"; wait)
    read -r _ xpid <&3
    read -r display <&3
    for i in "${!programs[@]}"; do : > "$work/window.$i"; done
    for _ in $(seq "$runs"); do
        for i in "${!programs[@]}"; do
            DISPLAY=:$display LANG=C.UTF-8 "${programs[$i]}" "$text" /w20000 </dev/null >/dev/null 2>&1 &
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
                >> "$work/window.$i"
        done
    done
    echo "window 1280x960 /w20000, medians of $runs runs:"
    for i in "${!programs[@]}"; do
        f=$work/window.$i
        echo "  ${programs[$i]}: cpu $(column 1 "$f") % (with the X server $(column 2 "$f") %)" \
             " peak RSS $(column 3 "$f") MB  threads $(column 4 "$f")"
    done
    for program in "${programs[@]}"; do
        bench=$(dirname "$program")/bench/ravik_bench
        [ -x "$bench" ] || continue
        DISPLAY=:$display "$bench" --benchmark_filter='StepPeriodInWindow' \
            --benchmark_out="$work/window_period.json" >/dev/null 2>&1 || true
        print_periods "$work/window_period.json" "$program"
    done
fi
