#!/usr/bin/env bash
# How fast the terminal and the window show a large picture with the real clock against the
# virtual one, and how much processor time a shown picture costs while it waits for a key.
#
#   bash bench/show_speed.sh [LUMORA] [FIXTURES]
#
# LUMORA defaults to build/lumora, FIXTURES to the folder scripts/perf-fixtures.sh prints.
# Time to show: from the opening of the picture file to the beep of -by (the picture is
# complete), read from an strace of the run (only openat and write are traced, so the
# program is not slowed). The terminal runs inside tmux, the window under Xvfb.
# CPU while waiting: user and system time of the process over 5 seconds, taken 3 seconds
# after the start of an untraced run, in percent of one core.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lumora=$(realpath "${1:-$root/build/lumora}")
fixtures=$(realpath "${2:-$root/build/perf/fixtures}")
runs=${RUNS:-3}
pictures=(fax-g4.tif photo-256.gif)
for tool in tmux strace xvfb-run bc; do
    command -v $tool >/dev/null || { echo "show_speed: $tool is needed" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'tmux -L show_speed_$$ kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/home"
hz=$(getconf CLK_TCK)

# Milliseconds from openat of $2 to the first beep in the strace output $1 (empty if none).
show_ms() {
    awk -v pic="$2" '
        function ms(t) { split(t, p, ":"); return (p[1] * 3600 + p[2] * 60 + p[3]) * 1000 }
        { t = $1 ~ /:/ ? $1 : $2 }
        index($0, pic) && /openat/ && !start { start = ms(t) }
        start && /write\([0-9]+, "\\(a|7)"/ { printf "%.0f\n", ms(t) - start; exit }
        start && /alsa|pulse|\/dev\/snd/ { printf "%.0f\n", ms(t) - start; exit }' "$1"
}

median() { sort -n | awk '{a[NR] = $1} END {if (NR) print a[int((NR + 1) / 2)]; else print "-"}'; }

cpu_share() {  # pid: percent of a core over 5 seconds
    local a b
    a=$(awk '{print $14 + $15}' /proc/$1/stat)
    sleep 5
    b=$(awk '{print $14 + $15}' /proc/$1/stat)
    echo "scale=1; ($b - $a) * 100 / $hz / 5" | bc
}

tmux_run() {  # clock picture traced: runs lumora in a tmux pane; prints its pid
    local sock=show_speed_$$ cmd
    cmd="cd $work && exec env LUMORA_HOME=home TERM=xterm-256color"
    [[ $3 == traced ]] && cmd+=" strace --seccomp-bpf -f -tt -e trace=openat,write -o trace.txt"
    cmd+=" $lumora --display=terminal --clock=$1 -rn -s4 -by -t43200 $fixtures/$2"
    tmux -L $sock kill-server 2>/dev/null || true
    rm -f "$work/trace.txt"
    tmux -L $sock new-session -d -x 100 -y 30 "$cmd"
    tmux -L $sock display -p -t 0 '#{pane_pid}'
}

terminal_show() {  # clock picture
    local sock=show_speed_$$ i ms
    for ((i = 0; i < runs; ++i)); do
        tmux_run "$1" "$2" traced >/dev/null
        ms=""
        for _ in $(seq 300); do
            sleep 0.1
            [[ -f $work/trace.txt ]] && ms=$(show_ms "$work/trace.txt" "$2") && [[ -n $ms ]] && break
        done
        tmux -L $sock send-keys -t 0 Escape
        sleep 0.3
        tmux -L $sock kill-server 2>/dev/null || true
        echo "${ms:-}"
    done | median
}

terminal_cpu() {  # clock picture
    local pid share
    pid=$(tmux_run "$1" "$2" plain)
    sleep 3
    share=$(cpu_share "$pid")
    tmux -L show_speed_$$ kill-server 2>/dev/null || true
    echo "$share"
}

window_script() {  # clock picture traced
    cat <<EOF
cd $work
if [ "$3" = traced ]; then
  LUMORA_HOME=home strace --seccomp-bpf -f -tt -e trace=openat,write -o trace.txt \
    $lumora --display=window --clock=$1 -rn -s4 -by -t43200 $fixtures/$2 2>/dev/null &
  pid=\$!
  for i in \$(seq 300); do sleep 0.1; grep -qE 'alsa|pulse|/dev/snd' trace.txt 2>/dev/null && break; done
else
  LUMORA_HOME=home $lumora --display=window --clock=$1 -rn -s4 -by -t43200 $fixtures/$2 2>/dev/null &
  pid=\$!
  sleep 3
  a=\$(awk '{print \$14 + \$15}' /proc/\$pid/stat); sleep 5; b=\$(awk '{print \$14 + \$15}' /proc/\$pid/stat)
  echo "scale=1; (\$b - \$a) * 100 / $hz / 5" | bc >cpu.txt
fi
kill \$pid; wait \$pid 2>/dev/null
EOF
}

window_show() {
    local i
    for ((i = 0; i < runs; ++i)); do
        rm -f "$work/trace.txt"
        window_script "$1" "$2" traced >"$work/inner.sh"
        timeout 120 xvfb-run -a -s '-screen 0 1600x1200x24' sh "$work/inner.sh" >/dev/null 2>&1 || true
        show_ms "$work/trace.txt" "$2"
    done | median
}

window_cpu() {
    rm -f "$work/cpu.txt"
    window_script "$1" "$2" plain >"$work/inner.sh"
    timeout 120 xvfb-run -a -s '-screen 0 1600x1200x24' sh "$work/inner.sh" >/dev/null 2>&1 || true
    cat "$work/cpu.txt" 2>/dev/null || echo "-"
}

printf '%-15s %-9s %16s %16s %14s\n' picture display "virtual ms" "real ms" "real CPU wait %"
for picture in "${pictures[@]}"; do
    for display in terminal window; do
        v=$(${display}_show virtual "$picture")
        r=$(${display}_show real "$picture")
        c=$(${display}_cpu real "$picture")
        printf '%-15s %-9s %16s %16s %14s\n' "$picture" "$display" "$v" "$r" "$c"
    done
done
