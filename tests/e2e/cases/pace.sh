# The pace: one play frame per display refresh, 60 a second, told by the
# first squadron falling 3 pixels a frame between two timed screenshots.

# first_faller_shown NAME: grabs until the first Faller is on screen; sets
# FRAME and FRAME_TIME (nanoseconds).
first_faller_shown() {
    grab "$1"
    FRAME=$(faller_frame "$(shot "$1")") || return 1
    FRAME_TIME=$GRAB_TIME
}

run_case() {
    open_game
    start_play

    # At 60 frames a second the Faller falls from 1.7 s to 4.6 s into the game.
    poll 30 first_faller_shown early || fail "the first Faller is seen falling, frames 105 to 275"
    local first=$FRAME first_time=$FRAME_TIME
    # A second's play: a slow screenshot on a busy machine still finds the
    # Faller on screen (it leaves at frame 275).
    sleep 1
    first_faller_shown late || fail "the first Faller is still falling a second later"
    local frames=$((FRAME - first)) millis=$(((FRAME_TIME - first_time) / 1000000))
    local per_second=$((frames * 1000 / millis))
    quit_with_escape

    # Wide bounds: the machine is shared, and a screenshot takes a moment.
    check "frames advance at 60 a second: $frames frames in $millis ms, $per_second a second" \
        [ "$per_second" -ge 45 -a "$per_second" -le 75 ]
}
