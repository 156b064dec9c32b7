#!/usr/bin/env bash
# Times the Windows build of the command-line tool under Wine against the Linux build, in one run and on
# the same generated logs: both methods, one and two threads, the statistics on, JSON out. Each case is
# run in pairs, Windows then Linux, and the ratio Windows / Linux is the median of the pairs' ratios, so
# that a machine whose speed drifts still compares like with like. Wine's own costs are part of the
# Windows figures; the first lines say how large they are alone: a run over an empty log.
#
# Usage: bench/windows_vs_linux.sh [WINDOWS_BUILD [LINUX_BUILD [SIZE...]]]
#   WINDOWS_BUILD  a build with cli/tallyscope.exe (default build/win64-core, tools/build-windows.sh --no-gui)
#   LINUX_BUILD    a Release build with cli/tallyscope and tools/tallyscope-loggen (default build/rel)
#   SIZE           sizes of the generated logs, with a suffix K, M or G (default 300M 1G)
# Environment: RUNS, the pairs per case (default 3). The logs are written once into
# ${TMPDIR:-/tmp}/tallyscope-throughput, as bench/throughput.sh writes them, and reused by later runs.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
windows_build=$(cd "${1:-$repo/build/win64-core}" && pwd)
linux_build=$(cd "${2:-$repo/build/rel}" && pwd)
shift $(($# < 2 ? $# : 2))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(300M 1G)
runs=${RUNS:-3}
windows_tool=$windows_build/cli/tallyscope.exe
linux_tool=$linux_build/cli/tallyscope
loggen=$linux_build/tools/tallyscope-loggen
for program in "$windows_tool" "$linux_tool" "$loggen"; do
    if [ ! -f "$program" ]; then
        echo "$0: $program is missing" >&2
        exit 1
    fi
done
wine_run=$repo/tools/wine-run.sh
if [ ! -x /usr/bin/time ]; then
    echo "$0: needs GNU time (apt-get install time)" >&2
    exit 1
fi

dir=${TMPDIR:-/tmp}/tallyscope-throughput
mkdir -p "$dir"
generate() {
    local file=$dir/chat-$1.log
    if [ ! -s "$file" ]; then
        # Written under another name first, so that an interrupted run leaves nothing to reuse.
        "$loggen" --size "$1" --seed 1 -o "$file.part" > /dev/null
        mv "$file.part" "$file"
    fi
    echo "$file"
}
empty=$dir/empty.log
: > "$empty"

prefix=${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/tallyscope-wine}
# The server of a prefix works in a directory named after the prefix's device and inode.
server_directory() { echo "server-$(stat -c %D "$prefix")-$(printf '%x' "$(stat -c %i "$prefix")")"; }
server_pid() {
    local pid
    for pid in $(pgrep -u "$(id -u)" wineserver); do
        case "$(readlink "/proc/$pid/cwd" 2> /dev/null)" in */"$server_dir") echo "$pid" && return ;; esac
    done
}
server_ticks() {
    local pid
    pid=$(server_pid)
    [ -n "$pid" ] && [ -r "/proc/$pid/stat" ] || { echo 0; return; }
    # utime and stime, fields 14 and 15, after the command name in parentheses.
    sed 's/^.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }'
}
# One Wine server for the whole run, as a player's Windows has its system up already: each run then
# pays its own process start, not the server's. Its processor time during a run is Wine's too and is
# added to the run's. It is made to stay up before any program starts it: a server a program starts
# ends with it. One that is up already (another Wine program of the prefix) is left up at the end.
measure_file=$(mktemp)
started_server=0
cleanup() {
    [ "$started_server" -eq 0 ] || "$wine_run" --server -k 2> /dev/null || true
    rm -f "$measure_file"
}
trap cleanup EXIT
if [ ! -d "$prefix" ]; then
    "$wine_run" "$windows_tool" --help > /dev/null 2>&1 || true  # makes the prefix
    "$wine_run" --server -w 2> /dev/null || true
fi
server_dir=$(server_directory)
[ -n "$(server_pid)" ] || started_server=1
"$wine_run" --server -p 2> /dev/null || true
for _ in 1 2 3 4 5 6 7 8 9 10; do
    [ -z "$(server_pid)" ] || break
    sleep 0.2
done
if [ -z "$(server_pid)" ]; then
    echo "$0: no Wine server stays up for $prefix" >&2
    exit 1
fi
ticks_per_second=$(getconf CLK_TCK)

# Runs one analysis; prints "wall-seconds cpu-seconds". The wall time comes from nanosecond clock
# readings; the processor time (user and system) from GNU time, plus the Wine server's.
measure() {
    local start end before after status=0
    before=$(server_ticks)
    start=$(date +%s%N)
    /usr/bin/time -f '%U %S' -o "$measure_file" "$@" > /dev/null 2>&1 || status=$?
    end=$(date +%s%N)
    after=$(server_ticks)
    if [ "$status" -ne 0 ]; then
        echo "$0: failed (exit $status): $*" >&2
        exit 1
    fi
    awk -v d=$((end - start)) -v s=$((after - before)) -v hz="$ticks_per_second" '
        { printf "%.3f %.3f\n", d / 1e9, $1 + $2 + s / hz }' "$measure_file"
}
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Runs the Windows and the Linux tool with the same arguments, runs pairs after one warm-up pair; prints
# the medians: Linux wall and CPU, Windows wall and CPU, the ratios of wall and of CPU.
compare() {
    local windows linux i pairs=""
    measure "$wine_run" "$windows_tool" "$@" > /dev/null
    measure "$linux_tool" "$@" > /dev/null
    for ((i = 0; i < runs; ++i)); do
        windows=$(measure "$wine_run" "$windows_tool" "$@")
        linux=$(measure "$linux_tool" "$@")
        pairs+="$linux $windows"$'\n'
    done
    local column results=()
    for column in 1 2 3 4; do
        results+=("$(echo -n "$pairs" | awk -v c="$column" '{ print $c }' | median)")
    done
    results+=("$(echo -n "$pairs" | awk '{ print ($1 > 0 ? $3 / $1 : 0) }' | median)")
    results+=("$(echo -n "$pairs" | awk '{ print ($2 > 0 ? $4 / $2 : 0) }' | median)")
    echo "${results[*]}"
}

echo "Machine: $(nproc) processors, $(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "Windows build: $windows_tool ($(wine --version 2> /dev/null || echo Wine))"
echo "Linux build:   $linux_tool"
echo "Medians of $runs pairs; the ratio is Windows / Linux, the median of the pairs' ratios."
echo
lists=(--dots "$repo/resources/dots.txt" --skills "$repo/resources/skills.txt")
header() {
    printf '%-44s %8s %8s %8s %8s %7s %7s\n' "$1" "Lin wall" "Lin CPU" "Win wall" "Win CPU" "x wall" "x CPU"
}
row() {
    local name=$1 linux_wall linux_cpu windows_wall windows_cpu wall_ratio cpu_ratio
    read -r linux_wall linux_cpu windows_wall windows_cpu wall_ratio cpu_ratio
    # A ratio over a Linux time of zero (too short for GNU time's hundredths) is shown as "-".
    awk -v n="$name" -v lw="$linux_wall" -v lc="$linux_cpu" -v ww="$windows_wall" -v wc="$windows_cpu" \
        -v rw="$wall_ratio" -v rc="$cpu_ratio" 'BEGIN {
        printf "%-44s %8.3f %8.3f %8.3f %8.3f %7s %7s\n", n, lw, lc, ww, wc,
            (lw > 0 ? sprintf("%.2f", rw) : "-"), (lc > 0 ? sprintf("%.2f", rc) : "-")
    }'
}

header "Start-up (seconds)"
compare analyze "$empty" --format json "${lists[@]}" | row "empty log: the start-up alone"
for size in "${sizes[@]}"; do
    log=$(generate "$size")
    cat "$log" > /dev/null  # from the page cache, for both builds alike
    echo
    header "$size log, $(wc -l < "$log") lines (seconds)"
    # The statistics off, as the default run of the tool.
    compare analyze "$log" --threads 1 --format json "${lists[@]}" | row "method 1, 1 thread"
    for threads in 1 2; do
        for calc_type in 0 1; do
            compare analyze "$log" --calc-type "$calc_type" --show-advanced 1 --threads "$threads" \
                --format json "${lists[@]}" |
                row "method $((calc_type + 1)), statistics, $threads thread(s)"
        done
    done
done
