#!/usr/bin/env bash
# A picture of the sign as a terminal shows it: the built program in an
# xterm of the given size on a private Xvfb, photographed once the text has
# scrolled in for a while.
# Usage: tools/terminal_shot.sh OUT.png COLUMNSxROWS [TEXT] [SECONDS]
# e.g.   tools/terminal_shot.sh docs/terminal-160x24.png 160x24 "Hello World!"
set -euo pipefail
out=$1
size=$2
text=${3:-Hello World!}
seconds=${4:-1.6}
ravik=$(realpath "${RAVIK:-build/ravik}")
columns=${size%x*}
rows=${size#*x}

exec 3< <(Xvfb -displayfd 1 -screen 0 2560x1600x24 -nolisten tcp 2>/dev/null & echo "pid $!"; wait)
read -r _ xvfb <&3
read -r display <&3
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY=:$display

# DISPLAY is the xterm's; the program is kept in the terminal.
xterm -geometry "${columns}x${rows}+0+0" -fa 'DejaVu Sans Mono' -fs 9 -bg black -fg grey -b 0 \
    -e env DISPLAY= WAYLAND_DISPLAY= LANG=C.UTF-8 TERM=xterm-256color COLORTERM=truecolor \
    "$ravik" "$text" /w20000 &
terminal=$!
sleep "$seconds"
window=$(xwininfo -root -tree | awk '/"xterm"/ {print $1; exit}')
xwd -silent -id "$window" | convert xwd:- "$out"
kill "$terminal"
