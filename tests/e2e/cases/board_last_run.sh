# How the last run fared, on the title: after an ordinary game against a
# local zeku-board, the title's board line says the run is sent while the
# board plays it, then verified with its rank on the board, which the board
# gives too; with the board stopped, the line says the next run waits in the
# outbox because the board cannot be reached.

source "$E2E_DIR/board.sh"

# The board has run 1, still unplayed, and the game's outbox is empty: the
# game has had the board's answer.
run_taken() {
    [ "$(run_field 1 status)" = pending ] && outbox_holds "$1" 0
}

# The right end of the line, where only the longest of its words reach (the
# board that cannot be reached): its white pixels in the screenshot NAME.
line_end() {
    pixels count "$(shot "$1")" 600,248,640,272 255,255,255
}

unreachable_said() {
    grab unreachable && [ "$(line_end unreachable)" -gt 0 ]
}

run_case() {
    local dir offer sent
    board_game_at_title "Last Run Player"
    dir=$GAME_DATA
    offer=$(daily_line title)
    # The verifiers held, so that the title is seen waiting for the verdict.
    hold_verifiers
    start_play
    play_until_game_over
    poll 30 title_at_rest || fail "the title returns after \"GAME OVER\""
    poll 30 run_taken "$dir" || fail "the board takes the run, and the outbox is empty"
    grab sent
    sent=$(daily_line sent)
    check "the title's line now says more than the offer ($offer, then $sent white pixels)" \
        [ "$sent" -gt "$offer" ]
    release_verifiers
    poll 60 run_verified 1 || fail "the run appears on the board, verified"
    check "the board gives its rank on the board: 1 ($(run_field 1 rank))" [ "$(run_field 1 rank)" = 1 ]
    poll 30 line_changed_from "$sent" ranked ||
        fail "the title's line changes once the board has played the run: verified, its rank"
    check "... in one line on the title" [ "$(pixels count "$(shot ranked)" 0,273,640,284 255,255,255)" -eq 0 ]
    check "... that stays clear of the right end" [ "$(line_end ranked)" -eq 0 ]
    pass "after a game the title shows the run verified with its rank"

    stop_board
    start_play
    play_until_game_over
    poll 30 title_at_rest || fail "the title returns after the game with the board stopped"
    poll 30 outbox_holds "$dir" 1 || fail "the run waits in the outbox"
    poll 30 unreachable_said || fail "the title's line says the run waits: the board cannot be reached"
    pass "with the board stopped, the title's line says why the run waits"
    quit_with_escape
}
