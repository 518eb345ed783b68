# Not a test: plays games in the real window with real key events and copies
# the replays they leave into tests/replays/window_*.replay, for the
# collection that CI verifies. Run by `./dev record-replays`.

# keep_replay DIR NAME: the one replay the game saved in DIR becomes NAME.
keep_replay() {
    local files=("$1"/replays/*.replay)
    [ ${#files[@]} -eq 1 ] && [ -f "${files[0]}" ] || fail "the game saved one replay in $1"
    cp "${files[0]}" "$SOURCE_DIR/tests/replays/$2.replay"
    pass "tests/replays/$2.replay: $(sed -n 's/^outcome //p' "${files[0]}"), score $(sed -n 's/^score //p' "${files[0]}")"
}

# play_game NAME STEERING: one game in a fresh data folder, steered by the
# function STEERING until "GAME OVER" shows (or it quits the game itself).
play_game() {
    local dir
    dir=$(new_game_dir)
    start_game "$dir"
    wait_for_window
    start_play
    "$2"
    if kill -0 "$GAME_PID" 2>/dev/null; then
        poll 30 title_at_rest || fail "the title returns after the game"
        quit_with_escape
    fi
    keep_replay "$dir" "$1"
}

climb_and_fall() {
    steer Up 0.5
    steer Left 0.2
    steer Down 0.5
    steer Right 0.3
}

sit() {
    sleep 0.5
}

fire_and_swerve() {
    xdotool keydown z
    until_game_over 90 swerve
    xdotool keyup z
}

fire_standing() {
    xdotool keydown z
    until_game_over 90 sit
    xdotool keyup z
}

fire_climbing() {
    xdotool keydown z
    until_game_over 90 climb_and_fall
    xdotool keyup z
}

dodge_without_fire() {
    until_game_over 90 swerve
}

escape_midway() {
    xdotool keydown z
    swerve
    swerve
    swerve
    xdotool keyup z
    quit_with_escape
}

close_midway() {
    xdotool keydown z
    climb_and_fall
    xdotool keyup z
    xdotool key alt+F4
    wait_for_exit 30 || fail "the window manager's close ends the game"
}

run_case() {
    play_game window_fire_and_swerve fire_and_swerve
    play_game window_fire_standing fire_standing
    play_game window_fire_climbing fire_climbing
    play_game window_dodge_without_fire dodge_without_fire
    play_game window_escape_midway escape_midway
    play_game window_closed_midway close_midway
}
