#!/usr/bin/env bash
# Follows a log that a writer appends to, with the mini-meter shown over another window (xmessage stands
# in for the game), under openbox on Xvfb. Checks, while the fight is written and after the mini-meter is
# dragged, that the other window keeps the focus and that the mini-meter stays above it; takes a
# screenshot in the middle of the fight.
#
#   tools/minimeter-check.sh [OUT.png] [BUILD_DIR]
#
# OUT.png defaults to docs/screenshot-minimeter.png, BUILD_DIR to build/release. Nothing is built here.
# Needs Xvfb, openbox, xdotool, wmctrl, xprop, xmessage and ImageMagick (tools/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=${1:-docs/screenshot-minimeter.png}
build=${2:-build/release}
gui="$build/ui/tallyscope-gui"
[ -x "$gui" ] || { echo "no $gui: build the project first" >&2; exit 1; }
for tool in Xvfb openbox xdotool wmctrl xprop xmessage import; do
    command -v "$tool" > /dev/null || { echo "$tool is missing: run tools/install-deps.sh" >&2; exit 1; }
done
case "$out" in /*) ;; *) out="$root/$out" ;; esac
case "$gui" in /*) ;; *) gui="$root/$gui" ;; esac
mkdir -p "$(dirname "$out")"
# shellcheck source=tools/x-session.sh
. "$root/tools/x-session.sh"

appdir=$(mktemp -d)
gui_pid=
game_pid=
writer_pid=
cleanup() {
    for pid in "$writer_pid" "$gui_pid" "$game_pid"; do
        if [ -n "$pid" ]; then kill "$pid" 2> /dev/null || true; fi
    done
    stop_x_session
    rm -rf "$appdir"
}
trap cleanup EXIT

# The sample's fights 1 and 2 are lines 1-264; fight 3 is written from line 265 while the check runs.
cp resources/dots.txt resources/skills.txt "$appdir/"
log=$appdir/Chat.log
head -n 264 resources/samples/Chat.log > "$log"
# The main window on the left; the mini-meter in the top right corner of the "game" that fills the rest.
cat > "$appdir/options.ini" << EOF2
[DESKTOP]
Top=10
Left=10
Width=450
Height=560
[OPTIONS]
Path=$log
[FIGHTS]
Follow=1
FollowInterval=500
[OVERLAY]
Visible=1
Left=930
Top=60
Width=280
Height=220
Rows=8
EOF2

start_x_session 1280x720x24 wm
# The checks ask openbox for the active window: wait until it says that it keeps one.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTED 2> /dev/null | grep -q _NET_ACTIVE_WINDOW && break
    sleep 0.1
done
(cd "$appdir" && exec "$gui") > /dev/null 2>&1 &
gui_pid=$!
wait_for_window '^Tallyscope — измеритель' > /dev/null || { echo "the main window did not appear" >&2; exit 1; }
meter=$(wait_for_window 'мини-метр') || { echo "the mini-meter did not appear" >&2; exit 1; }

# The game: a window started after the program, as a player starts the game, over most of the screen.
xmessage -geometry 800x600+470+40 -name game -title "Game" \
    "The game window: it has the focus, the mini-meter stays above it" > /dev/null 2>&1 &
game_pid=$!
game=$(wait_for_window "^Game$") || { echo "the game window did not appear" >&2; exit 1; }
# Openbox may still be setting itself up on a busy machine: the activation is tried again until it takes.
activated=0
for _ in $(seq 50); do
    xdotool windowactivate --sync "$game" > /dev/null 2>&1 && activated=1 && break
    sleep 0.2
done
[ "$activated" = 1 ] || { echo "the game window could not be activated" >&2; exit 1; }
sleep 0.5

failures=0
check() {
    local when=$1 active stacking meter_at game_at
    active=$(xdotool getactivewindow)
    if [ "$active" != "$game" ]; then
        echo "FAIL $when: the active window is $active, not the game ($game)"
        failures=$((failures + 1))
    fi
    # _NET_CLIENT_LIST_STACKING lists the windows from the bottom up.
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
    meter_at=0 game_at=0 i=0
    for id in $stacking; do
        i=$((i + 1))
        [ $((id)) = $((meter)) ] && meter_at=$i
        [ $((id)) = $((game)) ] && game_at=$i
    done
    if [ "$meter_at" -le "$game_at" ]; then
        echo "FAIL $when: the mini-meter ($meter_at) is not above the game ($game_at)"
        failures=$((failures + 1))
    fi
    echo "$when: active $(xdotool getwindowname "$active"), mini-meter at $meter_at, game at $game_at of the stack"
}
check "before the fight"

# Fight 3 written as the game writes it, ten lines every quarter of a second.
(
    for start in $(seq 265 10 762); do
        sed -n "${start},$((start + 9))p" resources/samples/Chat.log >> "$log"
        sleep 0.25
    done
) &
writer_pid=$!
sleep 3
check "while the fight is written"

# Dragged by its header to the left: it moves, and the game keeps the focus.
read -r x y _ _ < <(outer_geometry "$meter")
xdotool mousemove $((x + 60)) $((y + 8)) mousedown 1
for step in 1 2 3 4 5; do xdotool mousemove $((x + 60 - step * 6)) $((y + 8 + step * 2)); sleep 0.05; done
xdotool mouseup 1
sleep 0.5
read -r x2 y2 _ _ < <(outer_geometry "$meter")
if [ "$x2" = "$x" ] && [ "$y2" = "$y" ]; then
    echo "FAIL the mini-meter did not move when dragged"
    failures=$((failures + 1))
fi
echo "dragged from $x,$y to $x2,$y2"
check "after the drag"
echo "mini-meter state: $(xprop -id "$meter" _NET_WM_STATE | sed 's/.*= //')"
echo "mini-meter type: $(xprop -id "$meter" _NET_WM_WINDOW_TYPE | sed 's/.*= //')"
xdotool mousemove 0 719
sleep 1.5
check "in the middle of the fight"
import -window root "$out"
echo "screenshot: $out"
[ "$failures" = 0 ] || { echo "$failures checks failed" >&2; exit 1; }
echo "all checks passed"
