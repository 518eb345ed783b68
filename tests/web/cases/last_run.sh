# How the last run fared, on the title of the page a local zeku-board serves:
# a game sent from /play/ under a name is followed to the board's verdict,
# and the title's board line, which the page also gives in words for a
# screen reader, says it is verified with its rank on the board.

source "$WEB_DIR/served_by_board.sh"

title_line_says() {
    [[ "$(driver text '#board-title-line')" == *"$1"* ]]
}

run_case() {
    poll 30 title_at_rest || fail "the title comes to rest on the page the board serves"
    check "the title's line only offers today's run before a game" title_line_says "D: today's run"
    check "... and says nothing of a last run" not title_line_says "last run"
    hold_until z "Z plays" play_scene_shown
    driver down KeyZ >/dev/null
    wait_for_game_over
    driver up KeyZ >/dev/null
    poll 30 title_at_rest || fail "the title returns after \"GAME OVER\""
    poll 30 line_says "Put this run" || fail "the page offers the run"
    driver type '#board-name' Last Web >/dev/null && driver click '#board-send' >/dev/null ||
        fail "the name Last Web is typed and sent"
    poll 60 run_verified 1 || fail "the run sent from the page is on the board, verified"
    check "the board gives its rank on the board: 1 ($(run_field 1 rank))" [ "$(run_field 1 rank)" = 1 ]
    poll 30 title_line_says "last run: verified, $(run_field 1 score) points, rank 1" ||
        fail "the title's line says the run is verified, with its score and rank (it says: $(driver text '#board-title-line'))"
    grab ranked
    pass "the title's line tells how the last run fared (screenshot ranked.png)"
}
