# The pace: one play frame per display refresh, 60 a second, told by the
# first squadron falling 3 pixels a frame between two timed screenshots.

run_case() {
    open_game
    start_play
    measure_pace
    quit_with_escape
    check_pace
}
