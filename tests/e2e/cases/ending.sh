# How a run ends: Escape, the window manager's close, a second copy that
# may not start, no display at all.

# close_with_wm WHAT: Alt+F4, Openbox's close, must end the game with 0.
close_with_wm() {
    xdotool key alt+F4
    wait_for_exit 30 || fail "the window manager's close $1 ends the game within 30 s"
    check "the window manager's close $1 ends the game with exit code 0 (got $GAME_RC)" \
        [ "$GAME_RC" -eq 0 ]
}

# one_line FILE: the file holds exactly one line of text.
one_line() {
    [ "$(wc -l <"$1")" -eq 1 ] && [ -s "$1" ]
}

# Runs a second copy while the first is on its title; watches the X server
# for any window it might create.
check_second_copy() {
    xev -root -event substructure >"$WORK/xev.txt" 2>&1 &
    local watcher=$!
    track $watcher
    sleep 0.5
    local first_pid=$GAME_PID first_win=$WIN
    start_game "$(new_game_dir)"
    wait_for_exit 30 || fail "a second copy ends at once"
    sleep 0.5
    kill $watcher
    check "a second copy ends with exit code 255 (got $GAME_RC)" [ "$GAME_RC" -eq 255 ]
    check "... and creates no window" not grep -q CreateNotify "$WORK/xev.txt"
    check "... and says why on one line of standard error" one_line "$GAME_DIR/stderr.txt"
    GAME_PID=$first_pid
    WIN=$first_win
    check "the first copy runs on" kill -0 "$GAME_PID"
}

run_case() {
    open_game
    poll 30 title_at_rest || fail "the title comes to rest"
    quit_with_escape

    open_game
    close_with_wm "on the title"

    open_game
    start_play
    close_with_wm "during play"

    open_game
    check_second_copy
    quit_with_escape

    local dir
    dir=$(new_game_dir)
    (cd "$dir" && env -u DISPLAY timeout 10 "$ZEKU" >stdout.txt 2>stderr.txt)
    local rc=$?
    check "without a display the game ends with exit code 255 (got $rc)" [ "$rc" -eq 255 ]
    check "... and says why on one line of standard error" one_line "$dir/stderr.txt"
}
