# A private X display with a window manager for one test case, and the
# bookkeeping that stops everything the case started, however it ends.
# Sourced by run_case.sh.

STARTED_PIDS=()
SCREEN_WIDTH=1024
SCREEN_HEIGHT=768

# Remembers a background process so that the case ends it on exit.
track() {
    STARTED_PIDS+=("$1")
}

stop_everything() {
    local i pid
    for ((i = ${#STARTED_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${STARTED_PIDS[i]}
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null
            for _ in $(seq 50); do
                kill -0 "$pid" 2>/dev/null || break
                sleep 0.1
            done
            kill -9 "$pid" 2>/dev/null
        fi
        wait "$pid" 2>/dev/null
    done
    STARTED_PIDS=()
}

# Xvfb on a free display number, 24 bits deep, then Openbox.
start_x_session() {
    local display_file="$WORK/display"
    : >"$display_file"
    Xvfb -displayfd 3 -screen 0 "${SCREEN_WIDTH}x${SCREEN_HEIGHT}x24" -nolisten tcp -noreset 3>"$display_file" \
        >"$WORK/xvfb.log" 2>&1 &
    track $!
    poll 30 test -s "$display_file" || fail "Xvfb did not give its display within 30 s (see $WORK/xvfb.log)"
    export DISPLAY=":$(head -n1 "$display_file")"

    # Openbox announces itself before it has finished starting, and a window
    # mapped in that gap is never managed: wait for its start-up command.
    rm -f "$WORK/wm-ready"
    HOME="$WORK" XDG_CONFIG_HOME="$WORK" openbox --config-file "$E2E_DIR/openbox_rc.xml" \
        --startup "touch '$WORK/wm-ready'" >"$WORK/openbox.log" 2>&1 &
    track $!
    poll 30 test -e "$WORK/wm-ready" || fail "Openbox did not run its start-up command within 30 s (see $WORK/openbox.log)"
}
