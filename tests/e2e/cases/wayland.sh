# The game on Wayland, natively: Weston with its X11 backend runs in the X
# session (which gives it a keyboard) and shows its one output, 640 x 480, as
# an X window. Its kiosk shell puts the game's window on all of that output,
# so a screenshot of Weston's window is the game's picture, and keys sent to
# it reach the game. (Weston's headless backend has no keyboard, and SDL
# 2.26 does not start without one.)

WAYLAND_SOCKET_NAME=wayland-zeku-e2e

start_weston() {
    weston --backend=x11-backend.so --shell=kiosk-shell.so --socket="$WAYLAND_SOCKET_NAME" \
        --width=640 --height=480 --idle-time=0 --log="$WORK/weston.log" >/dev/null 2>&1 &
    track $!
    # Clients are served once the shell is loaded.
    poll 60 grep -q "kiosk-shell.so" "$WORK/weston.log" ||
        fail "Weston starts (see $WORK/weston.log)"
    WIN=$(timeout 30 xdotool search --sync --onlyvisible --class '^Weston Compositor$' | head -n1)
    [ -n "$WIN" ] || fail "Weston shows its output as an X window"
    park_pointer
}

# Weston draws the game's mouse cursor (which stays visible) into its output,
# where Weston's pointer is. It learns where that is when the X pointer enters
# its window, and a window mapped under the X pointer may never hear of it:
# then the cursor sits at the top left, over the left panel's outline. So the
# pointer leaves the window (the root's corner is outside it, above the title
# bar) and enters it at its bottom right corner, where the cursor hides
# nothing the case looks at. Weston takes the entry before any key that
# follows.
park_pointer() {
    timeout 10 xdotool mousemove --sync 0 0 mousemove --sync --window "$WIN" 639 479 ||
        fail "the pointer enters Weston's window at its bottom right corner"
}

run_case() {
    start_weston
    # Under the sanitizers: SDL's Wayland driver leaves its decorations (libdecor
    # and its plugins, unloaded before the report, so the stacks name no
    # module) and Wayland objects behind at exit; ZEKU's own code is checked for
    # leaks by the cases on X11.
    ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" \
        DISPLAY="" SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY="$WAYLAND_SOCKET_NAME" \
        start_game "$(new_game_dir)"
    timeout 10 xdotool windowactivate --sync "$WIN" >/dev/null ||
        fail "Weston's window takes the focus"
    check "the game shows its title on Wayland" poll 30 title_at_rest
    check "... having said nothing on standard error beyond SDL's own" \
        not grep -q "^zeku:" "$GAME_DIR/stderr.txt"
    start_play

    measure_pace
    check_pace
    quit_with_escape
}

