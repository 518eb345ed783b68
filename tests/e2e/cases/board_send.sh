# The score board switched on in the settings: a whole game played with real
# keys is sent to a local zeku-board and shows there verified, with the score
# the game saved and the board's own seed (a live run); with the board
# stopped while the game sends, the run waits in the outbox and arrives once
# when the board is back; `zeku --replay` plays a run from the board's
# address.

source "$E2E_DIR/board.sh"

run_case() {
    local dir replay score
    start_board
    board_settings "E2E Player"
    dir=$(new_game_dir)
    start_game "$dir"
    wait_for_window
    poll 30 grep -q '"POST /api/v1/seeds" 201' "$WORK/board.log" ||
        fail "while the title shows, the game asks the board for a seed"
    pass "while the title shows, the game fetches a seed from the board"
    start_play
    play_until_game_over
    poll 30 title_at_rest || fail "the title returns after \"GAME OVER\""
    replay=$(newest_replay "$dir")
    score=$(header score "$replay")
    check "the game scored (its replay says $score)" [ "${score:-0}" -gt 0 ]
    check "... and saved that score as the best" [ "$(best_score_in "$dir")" = "$score" ]
    poll 60 run_verified 1 || fail "the game's run appears on the board, verified"
    check "the board's run 1 has the game's score ($(run_field 1 score))" [ "$(run_field 1 score)" = "$score" ]
    check "... and is live: it played the board's seed $(run_field 1 seed)" \
        [ "$(run_field 1 live)" = true -a "$(run_field 1 seed)" = "$(header seed "$replay")" ]
    poll 10 outbox_holds "$dir" 0 || fail "the outbox is empty once the board has the run"
    pass "the outbox is empty once the board has the run"

    stop_board
    start_play
    play_until_game_over
    poll 30 outbox_holds "$dir" 1 || fail "with the board stopped, the run waits in the outbox"
    poll 30 grep -q "^zeku: the board at $BOARD cannot take runs now" "$GAME_DIR/stderr.txt" ||
        fail "... and one line on standard error says that the board cannot be reached"
    pass "with the board stopped, the run waits in the outbox and the game says why"
    score=$(header score "$(newest_replay "$dir")")
    start_board
    poll 60 run_verified 2 || fail "the board started again gets the run"
    check "... with its score ($score)" [ "$(run_field 2 score)" = "$score" ]
    poll 10 outbox_holds "$dir" 0 || fail "... and the outbox is empty"
    check "... once: there is no third run" no_run 3
    check "standard error holds no other line from the board" \
        [ "$(grep -c board "$GAME_DIR/stderr.txt")" -eq 1 ]
    quit_with_escape

    start_game "$dir" --replay "$BOARD/api/v1/runs/2/replay"
    played_back "zeku --replay with the board's address of run 2"
    check "... never saying it went its own way" not grep -q "own way" "$GAME_DIR/stderr.txt"
    (cd "$dir" && "$ZEKU" --replay "$BOARD/api/v1/runs/99/replay" >"$WORK/missing.out" 2>"$WORK/missing.err")
    local rc=$?
    check "a run the board does not have: exit code 2 (got $rc) before any window" [ "$rc" -eq 2 ]
    check "... and one line that says why" \
        grep -qx "zeku: cannot fetch the replay $BOARD/api/v1/runs/99/replay: .*" "$WORK/missing.err"
}
