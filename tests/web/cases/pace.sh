# In the browser: the game runs at 60 frames a second, paced by the browser's
# frame clock.

run_case() {
    start_play
    measure_pace
    check_pace
}
