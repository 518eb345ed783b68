# The page served by a local zeku-board (SQLite) under /play/: its options
# show that board, and leave out what a browser does not offer; after a whole
# game the line under the picture offers to put the run on the board; a name
# another key holds is refused there and another is asked for; the run sent
# shows on the board, verified, with the game's score, and the browser's
# outbox is empty. The board's page links to watching it: the page plays the
# run back, faster with Space held, with "REPLAY" shown and the run told
# under the picture, to the same result screen the game ended on.

source "$WEB_DIR/served_by_board.sh"

board_page_shows() {
    [ "$(driver text 'tr[data-id="1"] .player')" = "$1" ]
}

# The right-hand panel's "REPLAY" aside, both screens are the same; and the
# line under "GAME OVER" aside, which compares the score with the best score
# of whoever plays or watches it.
same_result_screen() {
    local rect
    for rect in 0,0,540,255 540,0,640,30 540,70,640,255 0,310,640,480; do
        pixels same "$1" "$2" $rect || return 1
    done
}

# The page's options leave out the window's scale and full screen, so that
# the board's address (grey) is the thirteenth row; under the items, in
# yellow, where the board plays the page.
check_page_options() {
    hold_until F1 "F1 opens the options" options_shown
    local grey yellow
    grey=$(pixels count "$(shot options)" 300,283,616,301 154,154,154)
    check "the options show the board's address in the thirteenth row ($grey grey pixels; see options.png)" \
        [ "$grey" -ge 30 ]
    yellow=$(pixels count "$(shot options)" 56,412,616,432 255,224,64)
    check "... and where the board plays the page under the items ($yellow yellow pixels)" [ "$yellow" -ge 30 ]
    hold_until Escape "Escape closes the options" title_at_rest
}

run_case() {
    curl -sf -X POST -d '{"name": "Taken"}' "$BOARD/api/v1/players" >/dev/null ||
        fail "another player claims the name Taken"
    poll 30 title_at_rest || fail "the title comes to rest on the page the board serves"
    check "nothing shows under the picture before a game" [ -z "$(driver text '#board-line')" ]
    check_page_options

    driver down KeyZ >/dev/null
    poll 30 play_scene_shown || fail "Z starts the play scene"
    local started
    started=$(date +%s%N)
    wait_for_game_over
    local played_millis
    played_millis=$(millis_since "$started")
    driver up KeyZ >/dev/null
    cp "$(shot game_over)" "$(shot played_result)"
    pass "the game ends in \"GAME OVER\" after $played_millis ms"

    local replays replay score
    replays=$(driver list "$DATA/replays") && set -- $replays && replay=$WORK/$1 &&
        driver read "$DATA/replays/$1" "$replay" >/dev/null || fail "the browser kept the game's replay"
    score=$(header score "$replay")
    check "the game scored ($score)" [ "${score:-0}" -gt 0 ]
    poll 30 line_says "Put this run ($score) on the board as" ||
        fail "under the picture the page offers to put the run of $score on the board"
    pass "under the picture the page offers to put the run of $score on the board"

    driver type '#board-name' Taken >/dev/null && driver click '#board-send' >/dev/null ||
        fail "the name Taken is typed and sent"
    poll 30 line_says "The name Taken is taken on this board" ||
        fail "a name another key holds: the line says it is taken"
    check "... and the run is not on the board" no_run 1
    pass "a name another key holds: the line says so and asks for another"
    driver type '#board-name' Web Player >/dev/null && driver click '#board-send' >/dev/null ||
        fail "the name Web Player is typed and sent"
    poll 60 run_verified 1 || fail "the run sent from the page appears on the board, verified"
    check "the board's run has the game's score ($(run_field 1 score))" [ "$(run_field 1 score)" = "$score" ]
    check "... under the name typed" [ "$(curl -sf "$BOARD/api/v1/runs/1" | jq -r .name)" = "Web Player" ]
    poll 30 line_says "Your run is on the board (run 1)" || fail "the line says the run is on the board"
    check "the browser's outbox is empty ($(driver list "$DATA/outbox"))" [ -z "$(driver list "$DATA/outbox")" ]
    driver read "$SETTINGS" "$WORK/settings.ini" >/dev/null
    check "the settings keep the name for the next game and the options" grep -qx "name = Web Player" "$WORK/settings.ini"
    check "the board key is kept in the browser's storage" driver read "$DATA/board-key" "$WORK/board-key"
    check "... and it is a key" grep -qxE '[0-9a-f]{64}' "$WORK/board-key"

    driver open "$BOARD/" >/dev/null || fail "the board's page opens"
    poll 30 board_page_shows "Web Player" ||
        fail "the board's page shows the run of Web Player"
    local watch
    watch=$(driver href 'a[aria-label="watch run 1"]')
    check "the board's page links to watching the run ($watch)" [ "$watch" = "$BOARD/play/?watch=1" ]

    driver play "$watch" >/dev/null || fail "the watch page opens and plays"
    poll 30 line_says "Web Player · $score · verified by the board" ||
        fail "under the picture: the player, the score and the board's verdict ($(driver text '#board-line'))"
    pass "under the picture: the player, the score and the board's verdict"
    driver down Space >/dev/null
    started=$(date +%s%N)
    poll 60 game_over_shown || fail "the run plays to \"GAME OVER\""
    local watched_millis
    watched_millis=$(millis_since "$started")
    driver up Space >/dev/null
    check "the run played back reaches the same result screen as the game" \
        same_result_screen "$(shot played_result)" "$(shot game_over)"
    check "... with \"REPLAY\" shown" [ "$(pixels count "$(shot game_over)" 540,30,640,70 255,255,255)" -ge 20 ]
    check "Space held plays it faster: $watched_millis ms against $played_millis played" \
        [ "$watched_millis" -lt $((played_millis / 2)) ]
    poll 30 game_ended || fail "the watch ends after the result screen"
    check "... and says so ($(driver text '#status'))" [ "$(driver text '#status')" = "The run is over. Reload the page to watch it again." ]
}
