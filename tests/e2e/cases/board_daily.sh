# The daily run from the title, against a local zeku-board: "D: today's run"
# under the title's own line; D plays the day's seed, the run arrives
# verified and counted as the day's, and the title then shows its rank. With
# the board stopped, D says why in one line on the title, and Z still plays.

source "$E2E_DIR/board.sh"

run_case() {
    local dir replay today offer
    board_game_at_title "Daily Player"
    dir=$GAME_DATA
    offer=$(daily_line title)
    check "\"D: today's run\" is drawn in white under the title's line ($offer white pixels)" \
        [ "$offer" -ge 40 ]
    hold_until d "D on the title starts a game from the day's seed" play_scene_shown
    pass "D on the title starts a game"
    # The verifiers held, so that the title is seen waiting for the verdict.
    hold_verifiers
    play_until_game_over
    poll 30 title_at_rest || fail "the title returns after \"GAME OVER\""
    poll 30 line_changed_from "$offer" sent || fail "the title's line says the run is sent"
    release_verifiers
    replay=$(newest_replay "$dir")
    today=$(date -u +%F)
    check "the game played the day's seed ($(header seed "$replay"))" \
        [ "$(header seed "$replay")" = "$(sqlite3 "$WORK/board.sqlite" "SELECT seed FROM daily_seeds WHERE day = '$today'")" ]
    poll 60 run_verified 1 || fail "the daily run appears on the board, verified"
    check "... counted as the day's ($(run_field 1 daily))" [ "$(run_field 1 daily)" = "$today" ]
    check "... first on the day" [ "$(run_field 1 daily_rank)" = 1 ]
    poll 30 line_changed_from "$(daily_line sent)" ranked ||
        fail "the title's line changes once the board has played the run: its rank"
    pass "the title's line shows the run's rank once the board has played it"
    quit_with_escape

    stop_board
    start_game "$(new_game_dir)"
    wait_for_window
    poll 30 title_at_rest || fail "the title comes to rest with the board stopped"
    offer=$(daily_line title)
    hold_until d "D with the board stopped changes the line" line_changed_from "$offer" asking
    # Once the sender has found the board gone, the title says so.
    poll 30 grep -q "^zeku: the board at $BOARD cannot take runs now" "$GAME_DIR/stderr.txt" ||
        fail "one line on standard error says that the board cannot be reached"
    poll 30 line_changed_from "$offer" unreachable || fail "the line says why there is no daily run"
    check "... in one line on the title" [ "$(pixels count "$(shot unreachable)" 0,273,640,284 255,255,255)" -eq 0 ]
    hold_until z "Z still plays with the board stopped" play_scene_shown
    pass "Z still plays"
    quit_with_escape
}
