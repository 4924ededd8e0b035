#!/usr/bin/env bash
# A panel that starts after the program (the usual order at login): started with
# "/tray" on an X server without a notification area, the program waits; once a
# tray host owns the area, the icon goes into it and the window leaves the screen,
# and a click on the icon brings the window back. Runs the real program on its own
# Xvfb with trayer as the tray host; skipped (77) where those are not installed.
#
# usage: check_late_tray.sh PELMORA_EXECUTABLE
set -uo pipefail
exe=${1:?usage: check_late_tray.sh PELMORA_EXECUTABLE}
for tool in Xvfb trayer xdotool xprop xwininfo; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    echo "--- program output"; cat "$work/app.log" 2>/dev/null
    echo "--- windows"; xwininfo -root -tree 2>/dev/null | grep -i pelmora
    exit 1
}
# wait_for SECONDS COMMAND...: true once COMMAND succeeds.
wait_for() {
    local until=$((SECONDS + $1))
    shift
    while ((SECONDS < until)); do
        "$@" && return 0
        sleep 0.2
    done
    return 1
}

# The X server, on a free display of its own choosing.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
wait_for 20 grep -q '^[0-9]' "$work/display" || fail "Xvfb did not start"
export DISPLAY=:$(head -1 "$work/display" | tr -dc 0-9)
export QT_QPA_PLATFORM=xcb
# No session bus: the icon goes to the X server's notification area, not to a
# desktop's bus-based one that may be running on this machine.
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY SESSION_MANAGER
mkdir -p "$work/home" "$work/runtime" "$work/cwd"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_RUNTIME_DIR=$work/runtime

# Windows of the program: its main window, and its icon once a tray host embeds it
# (the only one of its windows whose parent is another program's window).
program_windows() { xdotool search --classname '^pelmora$' 2>/dev/null; }
main_window() {
    local w info
    for w in $(program_windows); do
        info=$(xwininfo -id "$w" 2>/dev/null) || continue
        grep -q 'Override Redirect State: no' <<<"$info" || continue
        (($(awk '/^ *Width:/ {print $NF}' <<<"$info") > 100)) && { echo "$w"; return 0; }
    done
    return 1
}
embedded_icon() {
    local w
    for w in $(program_windows); do
        xwininfo -children -id "$w" 2>/dev/null | grep -q 'Parent window id: .*(the root window)' && continue
        xwininfo -id "$w" 2>/dev/null | grep -q 'IsViewable' && { echo "$w"; return 0; }
    done
    return 1
}
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }
unmapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'IsUnMapped'; }

(cd "$work/cwd" && exec "$exe" /tray) >"$work/app.log" 2>&1 </dev/null &
pids+=($!)
wait_for 20 main_window >/dev/null || fail "the main window never appeared"
main=$(main_window)
# Several seconds without a notification area: no icon anywhere, the window stays
# reachable (minimised; without a window manager it simply stays mapped).
sleep 3
embedded_icon >/dev/null && fail "an icon was embedded without a tray host"
viewable "$main" || fail "the window left the screen with no tray to come back from"

trayer --edge top --align right --widthtype request --height 32 --transparent false \
    >"$work/trayer.log" 2>&1 </dev/null &
pids+=($!)
wait_for 20 embedded_icon >/dev/null || fail "the icon never went into the tray that appeared"
wait_for 10 unmapped "$main" || fail "the window stayed on the screen after going to the tray"

icon=$(embedded_icon)
wait_for 10 viewable "$icon" || fail "the icon is not shown"
xdotool mousemove --sync --window "$icon" 5 5 click 1
wait_for 10 viewable "$main" || fail "a click on the icon did not bring the window back"
wait_for 10 bash -c "! xwininfo -id $icon 2>/dev/null | grep -q IsViewable" \
    || fail "the icon stayed in the tray with the window shown"
echo "PASS"
