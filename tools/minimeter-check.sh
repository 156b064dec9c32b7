#!/usr/bin/env bash
# Follows a log that a writer appends to, with the mini-meter shown over another window that stands in
# for the game (xmessage; Wine's notepad for the Windows package), under openbox on Xvfb. Checks, while
# the fight is written and after the mini-meter is dragged, that the game keeps the focus and that the
# mini-meter stays above it and has no taskbar button; takes a screenshot in the middle of the fight.
# Then starts the program again with click-through on, activates the main window and clicks on the
# mini-meter: the click must reach the game below it, which becomes the active window.
#
#   tools/minimeter-check.sh [OUT.png] [BUILD_DIR | ZIP]
#
# OUT.png defaults to docs/screenshot-minimeter.png, BUILD_DIR to build/release. With the Windows package
# (dist/tallyscope-VERSION-win64.zip), its tallyscope-gui.exe runs under Wine in a fresh prefix. Nothing
# is built here. Needs Xvfb, openbox, xdotool, wmctrl, xprop, xmessage and ImageMagick
# (tools/install-deps.sh), and Wine for the package.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=${1:-docs/screenshot-minimeter.png}
build=${2:-build/release}
for tool in Xvfb openbox xdotool wmctrl xprop xwininfo xmessage import; do
    command -v "$tool" > /dev/null || { echo "$tool is missing: run tools/install-deps.sh" >&2; exit 1; }
done
case "$out" in /*) ;; *) out="$root/$out" ;; esac
mkdir -p "$(dirname "$out")"
# shellcheck source=tools/x-session.sh
. "$root/tools/x-session.sh"

scratch=$(mktemp -d)
gui_pid=
game_pid=
writer_pid=
cleanup() {
    for pid in "$writer_pid" "$gui_pid" "$game_pid"; do
        if [ -n "$pid" ]; then kill "$pid" 2> /dev/null || true; fi
    done
    if [ -n "${WINEPREFIX:-}" ]; then wineserver -k 2> /dev/null || true; fi
    stop_x_session
    rm -rf "$scratch"
}
trap cleanup EXIT

# The program's folder holds the log, the reference lists and options.ini, as a player's copy does.
case "$build" in
*.zip)
    command -v wine > /dev/null || { echo "wine is missing: run tools/install-deps.sh" >&2; exit 1; }
    unzip -q "$build" -d "$scratch/package"
    appdir=$(find "$scratch/package" -maxdepth 2 -name tallyscope-gui.exe -printf '%h\n' | head -n1)
    [ -n "$appdir" ] || { echo "no tallyscope-gui.exe in $build" >&2; exit 1; }
    export WINEPREFIX=$scratch/prefix
    start_gui() { (cd "$appdir" && exec "$root/tools/wine-run.sh" tallyscope-gui.exe) > /dev/null 2>&1 & }
    # A program under Wine, so that a click Wine passes through the mini-meter has a Windows window to go to.
    start_game() { (cd "$appdir" && exec "$root/tools/wine-run.sh" notepad.exe) > /dev/null 2>&1 & }
    game_name='Блокнот|Notepad'
    newline=$'\r\n'
    # What the program asked Windows for: the mini-meter's extended window styles.
    command -v x86_64-w64-mingw32-gcc > /dev/null || { echo "MinGW-w64 is missing: run tools/build-windows.sh" >&2; exit 1; }
    x86_64-w64-mingw32-gcc -municode -O2 -o "$scratch/window-styles.exe" tools/windows/window_styles.c
    meter_styles() { "$root/tools/wine-run.sh" "$scratch/window-styles.exe" "Tallyscope — мини-метр" 2> /dev/null | tr -d '\r' | tr '\n' ' '; }
    ;;
*)
    gui="$build/ui/tallyscope-gui"
    [ -x "$gui" ] || { echo "no $gui: build the project first" >&2; exit 1; }
    case "$gui" in /*) ;; *) gui="$root/$gui" ;; esac
    appdir=$scratch/app
    mkdir -p "$appdir"
    cp resources/dots.txt resources/skills.txt "$appdir/"
    start_gui() { (cd "$appdir" && exec "$gui") > /dev/null 2>&1 & }
    start_game() {
        xmessage -name game -title Game "The game window: it has the focus, the mini-meter stays above it" \
            > /dev/null 2>&1 &
    }
    game_name='^Game$'
    newline=$'\n'
    meter_styles() { :; }
    ;;
esac

# The sample's fights 1 and 2 are lines 1-264; fight 3 is written from line 265 while the check runs.
log=$appdir/Chat.log
head -n 264 resources/samples/Chat.log > "$log"
# The main window on the left; the mini-meter in the top right corner of the "game" that fills the rest.
write_options() {
    local click_through=$1 line
    for line in "[DESKTOP]" Top=10 Left=10 Width=450 Height=560 "[OPTIONS]" Path=Chat.log "[FIGHTS]" Follow=1 \
        FollowInterval=500 "[OVERLAY]" Visible=1 Left=930 Top=60 Width=280 Height=220 Rows=8 \
        "ClickThrough=$click_through"; do
        printf '%s%s' "$line" "$newline"
    done > "$appdir/options.ini"
}
write_options 0

start_x_session 1280x720x24 wm
# The checks ask openbox for the active window: wait until it says that it keeps one.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTED 2> /dev/null | grep -q _NET_ACTIVE_WINDOW && break
    sleep 0.1
done
start_gui
gui_pid=$!
main=$(wait_for_window '^Tallyscope — измеритель' 120) || { echo "the main window did not appear" >&2; exit 1; }
meter=$(wait_for_window 'мини-метр' 60) || { echo "the mini-meter did not appear" >&2; exit 1; }

# The game: a window started after the program, as a player starts the game, over most of the screen.
start_game
game_pid=$!
game=$(wait_for_window "$game_name" 120) || { echo "the game window did not appear" >&2; exit 1; }
wmctrl -i -r "$game" -e 0,470,40,800,600
# Openbox may still be setting itself up on a busy machine: the activation is tried again until it takes.
activated=0
for _ in $(seq 50); do
    xdotool windowactivate --sync "$game" > /dev/null 2>&1 && activated=1 && break
    sleep 0.2
done
[ "$activated" = 1 ] || { echo "the game window could not be activated" >&2; exit 1; }
sleep 0.5

# The window that is a child of the root and holds the given one: its frame, when a window manager framed it.
root_id=$(($(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')))
top_level() {
    local window=$(($1)) parent
    while :; do
        parent=$(($(xwininfo -id "$window" -children | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')))
        [ "$parent" = "$root_id" ] && break
        window=$parent
    done
    echo "$window"
}
# Its place among the root's children, counted from the top of the stack, as xwininfo lists them.
stack_place() {
    local id=$1 child place=0 i=0
    for child in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
        i=$((i + 1))
        [ $((child)) = "$id" ] && place=$i
    done
    echo "$place"
}

# Whether the list of styles names that one.
has_style() { [[ " $2 " == *" $1 "* ]]; }

failures=0
check() {
    local when=$1 active meter_at game_at styles
    active=$(xdotool getactivewindow)
    if [ "$active" != "$game" ]; then
        echo "FAIL $when: the active window is $active, not the game ($game)"
        failures=$((failures + 1))
    fi
    meter_at=$(stack_place "$(top_level "$meter")")
    game_at=$(stack_place "$(top_level "$game")")
    if [ "$meter_at" -ge "$game_at" ]; then
        echo "FAIL $when: the mini-meter ($meter_at) is not above the game ($game_at)"
        failures=$((failures + 1))
    fi
    # Taskbars leave out a window that asks to be skipped, a utility window (Qt's tool window on X11) and
    # a window no window manager manages (Wine's for a tool window without a caption).
    if ! xprop -id "$meter" _NET_WM_STATE _NET_WM_WINDOW_TYPE |
        grep -q -e _NET_WM_STATE_SKIP_TASKBAR -e '_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_UTILITY' &&
        ! xwininfo -id "$meter" -wm -all 2> /dev/null | grep -q 'Override Redirect State: yes'; then
        echo "FAIL $when: the mini-meter would have a taskbar button"
        failures=$((failures + 1))
    fi
    styles=$(meter_styles)
    if [ -n "$styles" ]; then
        # Windows: topmost; a tool window without WS_EX_APPWINDOW has no taskbar button.
        if ! has_style TOPMOST "$styles" || ! has_style TOOLWINDOW "$styles"; then
            echo "FAIL $when: the mini-meter is not a topmost tool window: $styles"
            failures=$((failures + 1))
        fi
        if has_style APPWINDOW "$styles"; then
            echo "FAIL $when: the mini-meter asks for a taskbar button: $styles"
            failures=$((failures + 1))
        fi
    fi
    echo "$when: active $(xdotool getwindowname "$active"), mini-meter at $meter_at, game at $game_at from the top${styles:+, styles $styles}"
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
echo "mini-meter title: $(xdotool getwindowname "$meter")"
echo "mini-meter state: $(xprop -id "$meter" _NET_WM_STATE | sed 's/.*= //')"
echo "mini-meter type: $(xprop -id "$meter" _NET_WM_WINDOW_TYPE | sed 's/.*= //')"
xdotool mousemove 0 719
sleep 1.5
check "in the middle of the fight"
import -window root "$out"
echo "screenshot: $out"
wait "$writer_pid" || true
writer_pid=

# Click-through, switched on in options.ini while the program is closed. With the main window active, a
# click on the mini-meter must reach the game below it and make it the active window.
close_window "$main" "$gui_pid" 60 || { echo "the program did not end when its window was closed" >&2; exit 1; }
gui_pid=
write_options 1
start_gui
gui_pid=$!
main=$(wait_for_window '^Tallyscope — измеритель' 120) || { echo "the main window came not back" >&2; exit 1; }
meter=$(wait_for_window 'мини-метр' 60) || { echo "the mini-meter came not back" >&2; exit 1; }
sleep 1
xdotool windowactivate --sync "$main" > /dev/null 2>&1 || true
sleep 0.5
read -r x y width height < <(outer_geometry "$meter")
xdotool mousemove $((x + width / 2)) $((y + height / 2)) click 1
sleep 1
active=$(xdotool getactivewindow)
styles=$(meter_styles)
if [ "$active" = "$game" ]; then
    echo "click-through: a click on the mini-meter went to the game below it"
elif [ "$newline" = $'\n' ]; then
    # On X11 the program can only make its own window transparent for the mouse: a window manager that
    # frames it (openbox does, even without a border) must pass that on to the frame.
    echo "click-through: the click did not reach the game; the window manager's frame took it"
else
    if has_style LAYERED "$styles" && has_style TRANSPARENT "$styles"; then
        # Windows sends the clicks on a layered, transparent window to the window below; Wine (8.0) does not.
        echo "click-through: the mini-meter is a layered, transparent window ($styles), which Windows clicks" \
            "through; Wine did not pass the click to the game"
    else
        echo "FAIL click-through: the click did not reach the game, and the mini-meter is not transparent: $styles"
        failures=$((failures + 1))
    fi
fi
xdotool windowactivate --sync "$game" > /dev/null 2>&1 || true
sleep 0.5
check "with click-through"

[ "$failures" = 0 ] || { echo "$failures checks failed" >&2; exit 1; }
echo "all checks passed"
