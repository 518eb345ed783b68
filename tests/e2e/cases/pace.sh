# The pace: one play frame per display refresh, 60 a second, told by the
# first squadrons falling 3 pixels a frame between timed screenshots.

# first_faller_shown NAME: grabs until a Faller of the first two squadrons is
# on screen; sets FRAME and FRAME_TIME (nanoseconds).
first_faller_shown() {
    grab "$1"
    FRAME=$(faller_frame "$(shot "$1")") || return 1
    FRAME_TIME=$GRAB_TIME
}

# Screenshots until two seconds after the first, or until the Fallers have
# left (however slow the screenshots): the last that shows one is kept.
last_faller_shown() {
    local first_time=$1 last=$FRAME last_time=$FRAME_TIME
    while first_faller_shown late; do
        last=$FRAME last_time=$FRAME_TIME
        ((last_time - first_time < 2000000000)) || break
        sleep 0.2
    done
    FRAME=$last FRAME_TIME=$last_time
}

run_case() {
    open_game
    start_play

    # At 60 frames a second the Fallers tell the frame from 1.7 s to 6.2 s
    # into the game.
    poll 30 first_faller_shown early || fail "the first Faller is seen falling, frames 105 to 375"
    local first=$FRAME first_time=$FRAME_TIME
    last_faller_shown "$first_time"
    local frames=$((FRAME - first)) millis=$(((FRAME_TIME - first_time) / 1000000))
    check "the Fallers were followed for a second or more ($millis ms)" [ "$millis" -ge 1000 ]
    local per_second=$((frames * 1000 / millis))
    quit_with_escape

    # Wide bounds: the machine is shared, and a screenshot takes a moment.
    check "frames advance at 60 a second: $frames frames in $millis ms, $per_second a second" \
        [ "$per_second" -ge 45 -a "$per_second" -le 75 ]
}
