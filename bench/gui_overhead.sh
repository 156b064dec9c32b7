#!/usr/bin/env bash
# Compares one analysis run in the main window with the command-line tool on the same generated log,
# and reports how often the window repainted its progress bar during the run; with a Windows build as
# well, the same for it under Wine, on the same log.
# Usage: bench/gui_overhead.sh BUILD_DIR [SIZE [WINDOWS_BUILD_DIR]]
#   BUILD_DIR          a Linux build with tools/tallyscope-loggen, cli/tallyscope and bench/tallyscope-gui-bench
#   SIZE               size of the generated log (default 100M)
#   WINDOWS_BUILD_DIR  a Windows build of the desktop program (build/win64 of tools/build-windows.sh), with
#                      cli/tallyscope.exe and bench/tallyscope-gui-bench.exe
# The tool's time is its whole process, start included (under Wine, Wine's start too); the window's is
# the run alone, from the click on the calculate button to its end. Both are given on the clock and as
# CPU time. The fights are then stored in the
# history on a thread of their own; the time until they are is reported apart.
# Environment: RUNS, the pairs per build (default 5).
set -euo pipefail
build=$(cd "${1:?usage: bench/gui_overhead.sh BUILD_DIR [SIZE [WINDOWS_BUILD_DIR]]}" && pwd)
size=${2:-100M}
windows_build=${3:+$(cd "$3" && pwd)}
runs=${RUNS:-5}
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/tools/tallyscope-loggen" --size "$size" --seed 7 -o "$work/Chat.log" > /dev/null
cat "$work/Chat.log" > /dev/null  # warm the file cache
cp resources/dots.txt resources/skills.txt "$work/"

# The seconds a command takes on the clock, and its CPU seconds (user and system, all its threads).
timed() {
    local TIMEFORMAT='%R %U %S'
    { time "$@" > /dev/null; } 2>&1 | awk '{ printf "%.3f %.3f", $1, $2 + $3 }'
}
# The median of the numbers on standard input.
median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
# Runs the tool in the log's directory, then the window's run, RUNS times in pairs; prints the medians and
# the median of the pairs' ratios, so that a machine whose speed drifts still compares like with like. The
# same for the CPU time, which the other guests of a shared machine disturb less than the clock.
compare() {
    local tool=$1 gui cli run cpu stored i
    shift
    local pairs=$work/pairs
    : > "$pairs"
    for ((i = 0; i < runs; ++i)); do
        cli=$(cd "$work" && timed "$@" "$tool" analyze Chat.log --stats --format csv)
        gui=$("$@" "$gui_bench" "$work/Chat.log" "$work" 2> /dev/null)
        run=$(echo "$gui" | sed -n 's/^run: \([0-9.]*\) s/\1/p')
        cpu=$(echo "$gui" | sed -n 's/^run CPU: \([0-9.]*\) s.*/\1/p')
        stored=$(echo "$gui" | sed -n 's/^fights stored in the history: \([0-9.]*\) s.*/\1/p')
        # tool's clock, tool's CPU, window's clock, window's CPU, storing
        echo "$cli $run $cpu $stored" >> "$pairs"
    done
    echo "command-line tool: $(cut -d' ' -f1 "$pairs" | median) s, CPU $(cut -d' ' -f2 "$pairs" | median) s (medians of $runs)"
    echo "window's run: $(cut -d' ' -f3 "$pairs" | median) s, CPU $(cut -d' ' -f4 "$pairs" | median) s"
    echo "$gui" | grep '^progress bar' || true
    echo "fights stored in the history, on their own thread: $(cut -d' ' -f5 "$pairs" | median) s after the run"
    awk '{ print $3 / $1 }' "$pairs" | median | awk '{ printf "window / tool: %.2f\n", $1 }'
    awk '{ print $4 / $2 }' "$pairs" | median | awk '{ printf "window / tool, CPU: %.2f\n", $1 }'
}

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "log: $size"
echo "Linux build ($build):"
gui_bench=$build/bench/tallyscope-gui-bench
compare "$build/cli/tallyscope"

[ -n "$windows_build" ] || exit 0
echo
echo "Windows build under Wine ($windows_build):"
# The desktop program's Qt libraries and the MinGW runtime, as tools/build-windows.sh finds them for
# the tests: Qt where the build found it.
qt_dir=$(sed -n 's/^Qt6_DIR:[A-Z]*=//p' "$windows_build/CMakeCache.txt")
qt_prefix=$(cd "$qt_dir/../../.." && pwd)
triple=x86_64-w64-mingw32
WINEPATH="$(dirname "$(${triple}-g++-posix -print-file-name=libstdc++-6.dll)");/usr/$triple/lib;$qt_prefix/bin"
export WINEPATH
# One Wine server for both runs, started before either and kept for ten seconds after the last, so that
# neither pays for starting it.
tools/wine-run.sh --server -p10 2> /dev/null || true
tools/wine-run.sh "$windows_build/cli/tallyscope.exe" --help > /dev/null 2>&1 || true
gui_bench=$windows_build/bench/tallyscope-gui-bench.exe
compare "$windows_build/cli/tallyscope.exe" "$PWD/tools/wine-run.sh"
