# Today's run on the page served by a local zeku-board: the title offers it
# under its own line; D before a name is chosen says why in that line; once
# a run has been sent under a name, D plays the day's seed, its run goes to
# the board at once, verified and counted as the day's, and the line then
# shows its rank.

source "$WEB_DIR/served_by_board.sh"

play_to_the_title() {
    driver down KeyZ >/dev/null
    wait_for_game_over
    driver up KeyZ >/dev/null
    poll 30 title_at_rest || fail "the title returns after \"GAME OVER\""
}

run_case() {
    local offer replays replay today
    poll 30 title_at_rest || fail "the title comes to rest on the page the board serves"
    offer=$(daily_line title)
    check "\"D: today's run\" is drawn under the title's line ($offer white pixels)" [ "$offer" -ge 40 ]
    hold_until KeyD "D before a name is chosen changes the line" line_changed_from "$offer" no_name
    pass "D before a name is chosen says why in the line (screenshot no_name.png)"

    hold_until z "Z still plays" play_scene_shown
    play_to_the_title
    poll 30 line_says "Put this run" || fail "the page offers the run"
    driver type '#board-name' Daily Web >/dev/null && driver click '#board-send' >/dev/null ||
        fail "the name Daily Web is typed and sent"
    poll 60 run_verified 1 || fail "the run sent from the page is on the board"

    grab title
    offer=$(daily_line title)
    hold_until KeyD "D with a name plays today's run" play_scene_shown
    play_to_the_title
    replays=$(driver list "$DATA/replays") || fail "the browser keeps the replays"
    replay=$(tr ' ' '\n' <<<"$replays" | sort | tail -n 1)
    driver read "$DATA/replays/$replay" "$WORK/$replay" >/dev/null ||
        fail "the browser kept the daily game's replay"
    replay=$WORK/$replay
    today=$(date -u +%F)
    check "the game played the day's seed ($(header seed "$replay"))" \
        [ "$(header seed "$replay")" = "$(sqlite3 "$WORK/board.sqlite" "SELECT seed FROM daily_seeds WHERE day = '$today'")" ]
    poll 60 run_verified 2 || fail "today's run goes to the board at once, verified"
    check "... counted as the day's ($(run_field 2 daily))" [ "$(run_field 2 daily)" = "$today" ]
    poll 30 line_changed_from "$offer" ranked || fail "the title's line tells the run's rank"
    pass "the title's line tells the run's rank (screenshot ranked.png)"
}
