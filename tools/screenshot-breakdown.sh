#!/usr/bin/env bash
# Takes screenshots of the window «Разбор боя» over a fight of the sample chat log: its «Цели» tab,
# and its «График» tab with the pointer over the chart.
#
#   tools/screenshot-breakdown.sh [OUT_DIR] [BUILD_DIR] [FIGHT]
#
# OUT_DIR defaults to docs (screenshot-breakdown-targets.png, screenshot-breakdown-chart.png), BUILD_DIR to build/release,
# FIGHT to 3. Nothing is built here. Needs Xvfb, xdotool, openbox and ImageMagick (tools/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source tools/x-session.sh

out=${1:-docs}
build=${2:-build/release}
fight=${3:-3}
gui="$build/ui/tallyscope-gui"
[ -x "$gui" ] || { echo "no $gui: build the project first" >&2; exit 1; }
case "$out" in /*) ;; *) out="$root/$out" ;; esac
case "$gui" in /*) ;; *) gui="$root/$gui" ;; esac
mkdir -p "$out"

# At 96 pixels per inch the layouts (drawn for 120) are used at 0.8 of their size: the calculate button
# (24, 48, 146 by 25) has its centre at 77, 48, the fight selector (192, 108) at 243, 96 and the button
# of the breakdown (160, 107, 25 by 25) at 138, 96, all inside the main window.
readonly calc_x=77 calc_y=48 fights_x=243 fights_y=96 breakdown_x=138 breakdown_y=96

appdir=$(mktemp -d)
gui_pid=
cleanup() {
    if [ -n "$gui_pid" ]; then kill "$gui_pid" 2> /dev/null || true; fi
    stop_x_session
    rm -rf "$appdir"
}
trap cleanup EXIT

cp resources/dots.txt resources/skills.txt "$appdir/"
cat > "$appdir/options.ini" << EOF2
[DESKTOP]
Top=24
Left=20
Width=440
Height=600
[OPTIONS]
Path=$root/resources/samples/Chat.log
CalcType=0
[VIEW]
ShowDots=0
HideMobs=1
ShowAdvanced=0
EOF2

start_x_session 1280x800x24 wm
(cd "$appdir" && exec "$gui") > /dev/null 2>&1 &
gui_pid=$!
main=$(wait_for_window '^Tallyscope') || { echo "the main window did not appear" >&2; exit 1; }
sleep 1
xdotool mousemove --window "$main" "$calc_x" "$calc_y" click 1
sleep 2
# The selector's list opens on "Весь лог"; the fight is that many entries below it.
xdotool mousemove --window "$main" "$fights_x" "$fights_y" click 1
sleep 0.5
for _ in $(seq "$fight"); do xdotool key Down; done
xdotool key Return
sleep 2
xdotool mousemove --window "$main" "$breakdown_x" "$breakdown_y" click 1
window=$(wait_for_window '^Разбор боя') || { echo "the breakdown window did not appear" >&2; exit 1; }
xdotool windowsize "$window" 1000 620
xdotool windowmove "$window" 250 60
xdotool mousemove 0 0
sleep 1.5
import -window "$window" -frame "$out/screenshot-breakdown-targets.png"

# «График»: the second tab, then the pointer two thirds across the chart.
xdotool windowactivate --sync "$window" 2> /dev/null || true
xdotool key --window "$window" ctrl+Tab
sleep 1
xdotool mousemove --window "$window" 560 330
sleep 1
import -window "$window" -frame "$out/screenshot-breakdown-chart.png"
echo "screenshots: $out/screenshot-breakdown-targets.png $out/screenshot-breakdown-chart.png"
