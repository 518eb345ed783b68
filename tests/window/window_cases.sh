#!/usr/bin/env bash
# The real window, driven from outside like a user would: window_cases.sh CASE PROBE
# Each case runs the probe (a stand-in for the game) in its own virtual X
# server, with the openbox window manager where the case needs one, and its own
# XDG_RUNTIME_DIR so that its lock never meets another test's or a real game's.
set -euo pipefail

case_name=$1
probe=$2

work=$(mktemp -d /tmp/zeku-window-XXXXXX)
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run HOME=$work XDG_CONFIG_HOME=$work/config
unset WAYLAND_DISPLAY DISPLAY
# The probe's sound goes nowhere, whatever the machine has.
export SDL_AUDIODRIVER=dummy
started=()

# Gone, or a zombie waiting to be reaped.
has_ended() {
    local _ state
    read -r _ _ state _ 2>/dev/null <"/proc/$1/stat" || return 0
    [ "$state" = Z ]
}

# Asks each process started here to end, last started first, and kills what
# has not ended after two seconds.
cleanup() {
    local i pid _
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        pid=${started[i]}
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 40); do
            has_ended "$pid" && break
            sleep 0.05
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
    echo "FAIL ($case_name): $*" >&2
    local f pid
    for pid in "${started[@]}"; do
        has_ended "$pid" && echo "--- process $pid had ended" >&2
    done
    for f in "$work"/*.out "$work"/*.err; do
        [ -s "$f" ] && { echo "--- $(basename "$f")"; tail -5 "$f"; } >&2
    done
    exit 1
}

# Retries a command for up to 30 seconds: a loaded machine can be slow. On
# giving up it shows what the command last said.
wait_for() {
    local what=$1
    shift
    local deadline=$((SECONDS + 30))
    while ((SECONDS < deadline)); do
        "$@" >"$work/wait.out" 2>&1 && return 0
        sleep 0.05
    done
    fail "gave up waiting for $what after 30 s; last seen: $(tail -c 300 "$work/wait.out")"
}

start_display() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
    started+=($!)
    wait_for "the X server" test -s "$work/display"
    export DISPLAY=":$(cat "$work/display")"
}

# Openbox claims the screen early in its start-up, but a window asking to be
# mapped before the start-up has finished is lost: wait until it runs the
# start-up command, which it does once it is ready.
start_window_manager() {
    openbox --sm-disable --startup "touch $work/wm-ready" >"$work/openbox.err" 2>&1 &
    started+=($!)
    wait_for "the window manager" test -e "$work/wm-ready"
    window_manager=yes
}
window_manager=

# start_probe NAME [OPTIONS]: runs the probe in the background as $probe_pid.
start_probe() {
    local name=$1
    shift
    "$probe" "$@" >"$work/$name.out" 2>"$work/$name.err" &
    probe_pid=$!
    started+=("$probe_pid")
}

window_count() {
    xdotool search --name '^ZEKU$' 2>/dev/null | wc -l
}

has_focus() {
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}

# Waits until the probe's window is mapped and sets $window to its id. Under
# a window manager it also waits for the focus: the window manager gives it a
# moment after the window shows, and keys sent in that moment go nowhere
# (Alt+F4 then closes nothing).
wait_for_window() {
    wait_for "the window" sh -c 'xdotool search --onlyvisible --name "^ZEKU$" | grep -q .'
    window=$(xdotool search --onlyvisible --name '^ZEKU$' | head -1)
    if [ -n "$window_manager" ]; then
        wait_for "the window manager to focus window $window" has_focus "$window"
    fi
}

# expect_exit PID CODE: the process ends with that code.
expect_exit() {
    local pid=$1 expected=$2 status=0
    wait_for "process $pid to end" has_ended "$pid"
    wait "$pid" || status=$?
    [ "$status" -eq "$expected" ] || fail "exit code $status, expected $expected"
}

# hold_until_exit KEYS PID CODE: holds the keys until the process ends with
# that code; a game reads key levels once a frame, however slow the frame.
hold_until_exit() {
    xdotool keydown "$1"
    expect_exit "$2" "$3"
    xdotool keyup "$1"
}

last_frame() {
    tail -1 "$work/probe.out" | sed -n 's/^frame \([0-9]*\).*/\1/p'
}

frame_beyond() {
    local frame
    frame=$(last_frame)
    [ -n "$frame" ] && [ "$frame" -gt "$1" ]
}

stands_still() {
    local before
    before=$(last_frame)
    sleep 0.5
    [ "$(last_frame)" = "$before" ] || { echo "frames went on from $before to $(last_frame)"; return 1; }
}

# The probe presents no frame for a second: it is waiting while inactive. It
# hears of the change a moment after the window manager makes it.
expect_paused() {
    wait_for "the probe to stop presenting frames ($1)" stands_still
    local before after
    before=$(last_frame)
    sleep 1
    after=$(last_frame)
    [ "$before" = "$after" ] || fail "$1: frames went on from $before to $after"
}

expect_running() {
    local now
    now=$(last_frame)
    now=${now:-0}
    wait_for "frames after $now ($1)" frame_beyond "$now"
}

# The one-line reason a failed start leaves on standard error.
expect_one_line_reason() {
    local err=$1 pattern=$2
    [ "$(wc -l <"$err")" -eq 1 ] || fail "expected one line on stderr, got: $(cat "$err")"
    grep -q "^zeku: .*$pattern" "$err" || fail "unexpected reason: $(cat "$err")"
}

pixel() {
    convert "$work/shot.png" -depth 8 -format "%[hex:p{$1,$2}]" info:
}

# has_pixels "x y RRGGBB"...: $work/shot.png has each pixel; otherwise says
# which it has not.
has_pixels() {
    local want px py colour seen
    for want in "$@"; do
        read -r px py colour <<<"$want"
        seen=$(pixel "$px" "$py")
        [ "$seen" = "$colour" ] || { echo "pixel $px,$py is $seen, not $colour"; return 1; }
    done
}

# shows_pixels "x y RRGGBB"...: a screenshot of the window has each pixel.
shows_pixels() {
    # A window that vanished (its program crashed) must not hold the wait.
    timeout 10 import -window "$window" "$work/shot.png" || return 1
    has_pixels "$@"
}

# Keyboard cases: the probe prints the pad reading whenever it changes.
last_line_is() {
    [ "$(tail -1 "$work/probe.out")" = "$1" ]
}

# press KEYS READING: while KEYS are down the probe reads READING, and 0 once
# they are let go.
press() {
    local keys=$1 expected=$2
    xdotool keydown "$keys"
    wait_for "$keys to read $expected" last_line_is "$expected"
    xdotool keyup "$keys"
    wait_for "$keys to be let go" last_line_is "pad 0x0 escape 0"
}

# The pattern dimmed to half, "PAUSE" in white in the middle of it.
paused_picture_shown() {
    shows_pixels "0 0 7F0000" "639 0 007F00" "0 479 00007F" "639 479 7F7F7F" || return 1
    local white
    white=$(convert "$work/shot.png" -crop 200x80+220+190 +repage -fill black +opaque white \
        -format '%[fx:round(mean*w*h)]' info:)
    ((white > 200))
}

case "$case_name" in
geometry)
    start_display
    start_window_manager
    start_probe probe
    wait_for_window
    geometry=$(xwininfo -id "$window")
    width=$(sed -n 's/^ *Width: //p' <<<"$geometry")
    height=$(sed -n 's/^ *Height: //p' <<<"$geometry")
    x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$geometry")
    y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$geometry")
    [ "$width" -eq 640 ] && [ "$height" -eq 480 ] || fail "client area ${width}x$height"
    # Centred on the 1024 x 768 screen, give or take the title bar.
    ((x >= 168 && x <= 216 && y >= 120 && y <= 168)) || fail "client area at $x,$y, not centred"
    properties=$(xprop -id "$window" _NET_WM_NAME WM_NORMAL_HINTS _NET_WM_ALLOWED_ACTIONS)
    grep -q '_NET_WM_NAME(UTF8_STRING) = "ZEKU"' <<<"$properties" || fail "caption: $properties"
    grep -q 'minimum size: 640 by 480' <<<"$properties" || fail "no minimum size: $properties"
    grep -q 'maximum size: 640 by 480' <<<"$properties" || fail "no maximum size: $properties"
    actions=$(grep _NET_WM_ALLOWED_ACTIONS <<<"$properties")
    grep -q _NET_WM_ACTION_CLOSE <<<"$actions" || fail "cannot be closed: $actions"
    grep -q _NET_WM_ACTION_MINIMIZE <<<"$actions" || fail "cannot be minimised: $actions"
    ! grep -qE 'MAXIMIZE|RESIZE' <<<"$actions" || fail "can be resized or maximised: $actions"
    ;;
no_window_manager)
    # Without a window manager nothing may ever announce focus: the window
    # still counts as active, runs, and takes Escape.
    start_display
    start_probe probe --trace
    wait_for_window
    geometry=$(xwininfo -id "$window")
    grep -q 'Absolute upper-left X:  192' <<<"$geometry" || fail "not centred: $geometry"
    grep -q 'Absolute upper-left Y:  144' <<<"$geometry" || fail "not centred: $geometry"
    expect_running "without a window manager"
    hold_until_exit Escape "$probe_pid" 0
    ;;
picture)
    start_display
    start_window_manager
    # Long enough black for a slow screenshot to see it.
    start_probe probe --pattern --black-ms 5000
    wait_for_window
    import -window "$window" "$work/shot.png"
    [ "$(convert "$work/shot.png" -format '%[max]' info:)" = 0 ] || fail "not black before the first frame"
    wait_for "the quarters of the pattern" shows_pixels "0 0 FF0000" "319 239 FF0000" \
        "320 0 00FF00" "639 239 00FF00" "0 240 0000FF" "319 479 0000FF" "320 240 FFFFFF" "639 479 FFFFFF"
    [ "$(convert "$work/shot.png" -format '%wx%h' info:)" = 640x480 ] || fail "screenshot size"
    ;;
full_screen)
    # The whole screen: the picture at the largest whole factor that fits
    # (1 on 1024 x 768), centred, black round it.
    start_display
    start_window_manager
    start_probe probe --pattern --full-screen
    wait_for_window
    wait_for "full screen" sh -c "xwininfo -id $window | grep -q 'Width: 1024'"
    wait_for "the pattern at scale 1, centred on black" shows_pixels "0 0 000000" "191 143 000000" \
        "192 144 FF0000" "511 383 FF0000" "512 384 FFFFFF" "831 623 FFFFFF" "832 624 000000" \
        "1023 767 000000"
    [ "$(convert "$work/shot.png" -format '%wx%h' info:)" = 1024x768 ] || fail "screenshot size"
    ;;
escape)
    start_display
    start_window_manager
    start_probe probe
    wait_for_window
    hold_until_exit Escape "$probe_pid" 0
    ;;
close)
    # The window manager's close, as Alt+F4 asks openbox for it, in the middle
    # of a minute's WaitMillis: the wait ends at once.
    start_display
    start_window_manager
    start_probe probe --black-ms 60000
    wait_for_window
    hold_until_exit alt+F4 "$probe_pid" 0
    ;;
second_copy)
    start_display
    start_window_manager
    start_probe probe
    first=$probe_pid
    wait_for_window
    start_probe second
    expect_exit "$probe_pid" 255
    expect_one_line_reason "$work/second.err" "another copy"
    [ "$(window_count)" -eq 1 ] || fail "the second copy opened a window"
    kill -0 "$first" || fail "the first copy ended"
    ;;
no_display)
    start_probe unset
    expect_exit "$probe_pid" 255
    expect_one_line_reason "$work/unset.err" display
    closed=
    for n in $(seq 900 999); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
            closed=$n
            break
        fi
    done
    DISPLAY=":$closed" start_probe closed
    expect_exit "$probe_pid" 255
    expect_one_line_reason "$work/closed.err" display
    ;;
inactive)
    start_display
    start_window_manager
    start_probe probe --trace
    wait_for_window
    expect_running "at start"
    xdotool windowminimize "$window"
    expect_paused "minimised"
    xdotool windowactivate "$window"
    expect_running "restored"
    xmessage -name other "another window" &
    started+=($!)
    wait_for "another window" sh -c 'xdotool search --onlyvisible --classname "^other$" | grep -q .'
    xdotool windowactivate "$(xdotool search --onlyvisible --classname '^other$' | head -1)"
    expect_paused "another window has the focus"
    xdotool windowactivate "$window"
    expect_running "focused again"
    hold_until_exit Escape "$probe_pid" 0
    ;;
signals)
    start_display
    start_window_manager
    start_probe probe
    wait_for_window
    kill -TERM "$probe_pid"
    expect_exit "$probe_pid" 0
    # A background job of a script ignores SIGINT unless told otherwise.
    env --default-signal=INT "$probe" >"$work/interrupted.out" 2>"$work/interrupted.err" &
    probe_pid=$!
    started+=("$probe_pid")
    wait_for_window
    kill -INT "$probe_pid"
    expect_exit "$probe_pid" 0
    # The end request also reaches a game waiting in the background.
    start_probe probe
    wait_for_window
    xdotool windowminimize "$window"
    sleep 0.5
    kill -TERM "$probe_pid"
    expect_exit "$probe_pid" 0
    ;;
keyboard)
    start_display
    start_window_manager
    start_probe probe --pad
    wait_for_window
    wait_for "the first pad read" last_line_is "pad 0x0 escape 0"
    while read -r keys expected; do
        press "$keys" "$expected"
    done <<'EOF'
Down pad 0x1 escape 0
Left pad 0x2 escape 0
Right pad 0x4 escape 0
Up pad 0x8 escape 0
KP_2 pad 0x1 escape 0
KP_4 pad 0x2 escape 0
KP_6 pad 0x4 escape 0
KP_8 pad 0x8 escape 0
z pad 0x10 escape 0
x pad 0x20 escape 0
c pad 0x40 escape 0
a pad 0x80 escape 0
s pad 0x100 escape 0
d pad 0x200 escape 0
q pad 0x400 escape 0
w pad 0x800 escape 0
Escape pad 0x1000 escape 1
space pad 0x2000 escape 0
Left+Right pad 0x6 escape 0
Up+z pad 0x18 escape 0
EOF
    # Keypad arrows read the same with NumLock on.
    xdotool key Num_Lock
    press KP_2 "pad 0x1 escape 0"
    press KP_8 "pad 0x8 escape 0"
    ;;
bound_keys)
    # Keys of the player's own: fire on X and up on W; Z and the up arrow no
    # longer do either. Pressed together with C (0x40), whose bit stays, a key
    # that still fired or steered would show in the reading.
    start_display
    start_window_manager
    start_probe probe --pad --bind fire=x --bind "up=w, Keypad 9"
    wait_for_window
    wait_for "the first pad read" last_line_is "pad 0x0 escape 0"
    while read -r keys expected; do
        press "$keys" "$expected"
    done <<'EOF'
x pad 0x30 escape 0
w pad 0x808 escape 0
KP_9 pad 0x8 escape 0
z+c pad 0x40 escape 0
Up+c pad 0x40 escape 0
KP_8+c pad 0x40 escape 0
Down pad 0x1 escape 0
EOF
    ;;
pause_key)
    # P holds the frame and shows it dimmed under "PAUSE"; P again goes on
    # from the next frame with the next random draw, as if never paused.
    start_display
    start_window_manager
    start_probe probe --pausable --pattern --trace --seed 7
    wait_for_window
    wait_for "frames" frame_beyond 30
    xdotool keydown p
    wait_for "the paused picture" paused_picture_shown
    xdotool keyup p
    expect_paused "P pressed"
    paused_at=$(last_frame)
    xdotool keydown p
    wait_for "frames after $paused_at (P pressed again)" frame_beyond "$paused_at"
    xdotool keyup p
    xdotool keydown p
    wait_for "the paused picture again" paused_picture_shown
    xdotool keyup p
    # Escape still ends the game while paused.
    hold_until_exit Escape "$probe_pid" 0
    frames=$(grep -c '^frame ' "$work/probe.out")
    awk '/^frame / && $2 != NR { exit 1 }' "$work/probe.out" || fail "a frame was skipped"
    start_probe reference --pattern --trace --seed 7 --frames "$frames"
    expect_exit "$probe_pid" 0
    diff <(grep '^frame ' "$work/probe.out") <(grep '^frame ' "$work/reference.out") >&2 ||
        fail "the random draws went otherwise than without the pauses"
    ;;
screenshot_key)
    # F12 twice: two PNG files of the back buffer in screenshots/ of the
    # working directory, written out before the game ends. Where they cannot
    # be saved, one line says so and the game goes on.
    start_display
    start_window_manager
    mkdir "$work/data" "$work/blocked"
    cd "$work/data"
    start_probe probe --pattern
    wait_for_window
    for count in 1 2; do
        xdotool key F12
        wait_for "screenshot $count" sh -c "[ \$(ls screenshots | wc -l) -eq $count ]"
    done
    hold_until_exit Escape "$probe_pid" 0
    for shot in screenshots/*; do
        [[ $shot =~ ^screenshots/zeku-[0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{6}(-2)?\.png$ ]] ||
            fail "named by date and time: $shot"
        cp "$shot" "$work/shot.png"
        [ "$(convert "$work/shot.png" -format '%wx%h %k' info:)" = "640x480 4" ] ||
            fail "$shot is not the four-colour 640 x 480 back buffer"
        has_pixels "0 0 FF0000" "319 239 FF0000" "320 0 00FF00" "639 239 00FF00" \
            "0 240 0000FF" "319 479 0000FF" "320 240 FFFFFF" "639 479 FFFFFF" >&2 ||
            fail "$shot is not the pattern drawn"
    done
    cd "$work/blocked"
    touch screenshots
    start_probe probe --trace
    wait_for_window
    xdotool key F12
    wait_for "a note on the screenshot" grep -q "^zeku: cannot save a screenshot" "$work/probe.err"
    expect_running "after the failed screenshot"
    hold_until_exit Escape "$probe_pid" 0
    expect_one_line_reason "$work/probe.err" "screenshots/"
    ;;
pacing)
    start_display
    start_probe probe --frames 150
    expect_exit "$probe_pid" 0
    report=$(cat "$work/probe.out")
    echo "$report"
    rate=$(sed -n 's/.*frames, \([0-9]*\)\.[0-9] a second.*/\1/p' <<<"$report")
    [ -n "$rate" ] && ((rate >= 45 && rate <= 75)) || fail "not about 60 frames a second: $report"
    ;;
*)
    fail "no such case"
    ;;
esac
echo "ok: $case_name"
