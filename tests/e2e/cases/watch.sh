# Watching a replay with real keys: P holds, `.` and `,` step a frame either
# way, Home, Left and Right jump, N goes from mark to mark. Every frame held
# is the very picture zeku-sim draws after that frame of the run (the play
# field and the left panel, pixel for pixel: the right panel has the label),
# and the marks are where the run's trace loses a life, and where its boss
# comes and falls. The result screen's new-record notice follows the
# replay's `best` line, not the watcher's best score.

source "$E2E_DIR/watching.sh"

CLEAR="$SOURCE_DIR/tests/replays/sim_clear_seed1.replay"
GAME_OVER="$SOURCE_DIR/tests/replays/window_fire_and_swerve.replay"

tap() {
    xdotool key "$1"
}

# The speed's line under "REPLAY".
label_shot() {
    grab "$1"
    pixels count "$(shot "$1")" 550,58,640,80 255,255,255
}

label_changes() {
    grab label-now
    not pixels same "$(shot label-now)" "$(shot "$1")" 550,58,640,80
}

# The notice "ハイスコア更新" in white under the result's message.
notice_pixels() {
    pixels count "$(shot game_over)" 200,265,440,310 255,255,255
}

# held_at_end REPLAY DIR: plays REPLAY with the data folder DIR, N from mark
# to mark to its last frame (the last life lost), then P to its result screen.
held_at_end() {
    REPLAY=$1
    start_game "$2" --replay "$REPLAY"
    wait_for_window
    poll 30 play_scene_shown || fail "the replay plays"
    local frame
    xdotool key p
    for frame in $(marks "$REPLAY"); do
        press n "${frame%%:*}" "N"
    done
    xdotool key p
    poll 30 game_over_shown || fail "P goes on to \"GAME OVER\""
    wait_for_exit 30 || fail "the replay ends after its result screen"
}

run_case() {
    local dir frame
    REPLAY=$CLEAR
    dir=$(new_game_dir)
    start_game "$dir" --replay "$REPLAY"
    wait_for_window
    poll 30 play_scene_shown || fail "zeku --replay plays the run"
    local running
    running=$(label_shot running)
    xdotool key p
    press Home 1 "P, then Home,"
    check "... with the label changed from the speed ($running white pixels) to HOLD" label_changes running
    press period 2 "."
    sim_frame "$REPLAY" 4
    xdotool key period period
    poll 10 shows_frame 4 || fail "two more presses of . show frame 4"
    press comma 3 ","
    press Right 603 "Right"
    local mark
    for mark in $(marks "$REPLAY"); do
        frame=${mark%%:*}
        press n "$frame" "N (a mark: ${mark#*:})"
    done
    press Left $((frame - 600)) "Left"
    cp "$(shot "watch-$((frame - 600))")" "$WORK/held.png"
    xdotool key p
    poll 10 moved_on "$WORK/held.png" || fail "P goes on playing"
    pass "P goes on playing"
    grab speed-1
    xdotool key bracketright
    poll 10 label_changes speed-1 || fail "] changes the speed shown"
    pass "] changes the speed shown"
    quit_with_escape

    # The watcher's own best is far above the run's score: the run set a best
    # all the same.
    dir=$(new_game_dir)
    (cd "$dir" && "$E2E_BEST_SCORE" write 100000) || fail "a best score of 100000 is written"
    held_at_end "$GAME_OVER" "$dir"
    check "the result of a run that beat its best shows the notice ($(notice_pixels) white pixels)" \
        [ "$(notice_pixels)" -ge 100 ]
    sed 's/^best yes$/best no/' "$GAME_OVER" >"$WORK/not_best.replay"
    held_at_end "$WORK/not_best.replay" "$(new_game_dir)"
    check "the result of a run that did not shows none, however low the watcher's best" \
        [ "$(notice_pixels)" -eq 0 ]
}
