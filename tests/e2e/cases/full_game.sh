# A whole game with no input, twice: the craft sits at the bottom until the
# enemies have taken its five lives; "GAME OVER" shows for two seconds, the
# best-score pair is rewritten, the title returns; the next start shows the
# same best score; the window manager's close ends the game during the wait.
# The pair starts with a best score of 1, so that the score shown is never
# the 0 of a pair that was not read.

BEST_SCORE_TEXT=505,0,640,20

run_case() {
    local dir
    dir=$(new_game_dir)
    (cd "$dir" && "$E2E_BEST_SCORE" write 1) || fail "a best-score pair of 1 is made"
    cat "$dir/data.txt" "$dir/data2.txt" >"$WORK/first_pair.txt"
    start_game "$dir"
    wait_for_window
    start_play
    wait_for_game_over
    pass "with no input the game ends in \"GAME OVER\""

    poll 30 title_at_rest || fail "the title returns"
    local waited
    waited=$(((GRAB_TIME - PLAY_SEEN_TIME) / 1000000))
    # Two seconds of "GAME OVER", then a second of the title's animation, after
    # the last play frame seen.
    check "the title returns after the two-second wait (at rest $waited ms after the last play frame seen)" \
        [ "$waited" -ge 3000 ]
    cp "$(shot title)" "$(shot title_after_game)"

    local best
    best=$(best_score_in "$dir") || fail "the best-score pair in the working directory is whole"
    check "the best-score pair in the working directory is rewritten; it holds $best" \
        [ "$(cat "$dir/data.txt" "$dir/data2.txt")" != "$(cat "$WORK/first_pair.txt")" -a "$best" -ge 1 ]
    quit_with_escape

    start_game "$dir"
    wait_for_window
    poll 30 title_at_rest || fail "the title comes to rest"
    check "started again, the title shows the same best score ($best)" \
        pixels same "$(shot title_after_game)" "$(shot title)" $BEST_SCORE_TEXT

    start_play
    wait_for_game_over
    xdotool key alt+F4
    local close_time
    close_time=$(date +%s%N)
    wait_for_exit 30 || fail "the window manager's close during the wait after \"GAME OVER\" ends the game"
    local took
    took=$(millis_since "$close_time")
    check "the window manager's close during the wait ends the game at once ($took ms) with exit code 0 (got $GAME_RC)" \
        [ "$GAME_RC" -eq 0 -a "$took" -lt 1200 ]
    best=$(best_score_in "$dir") || fail "the best-score pair is whole after the second game"
    pass "the best-score pair is whole after the second game; it holds $best"
}
