# In the browser: M mutes the sound, the game waits while its tab is hidden; a
# whole game ends on "GAME OVER", its best score and the mute are still
# there after the page is loaded again and after Escape in play has started
# the game again, and its replay, recorded in the browser, plays back the
# same in the desktop simulator.

BEST_SCORE_TEXT=505,0,640,20

HIDDEN_SECONDS=3

# The Fallers of the first two squadrons tell the frame (105 to 375) before
# and after the page's tab is hidden for a while: the game ran only while it
# showed, at most 60 frames a second, and half a second more is allowed.
check_hidden_tab_waits() {
    poll 30 first_faller_shown before_hidden || fail "a Faller tells the frame before the tab is hidden"
    local before=$FRAME before_time=$FRAME_TIME visibility
    visibility=$(driver hide)
    check "another tab in front hides the page's ($visibility)" [ "$visibility" = hidden ]
    sleep $HIDDEN_SECONDS
    driver show >/dev/null
    poll 30 first_faller_shown after_hidden || fail "a Faller tells the frame after the tab shows again"
    local shown_millis=$(((FRAME_TIME - before_time) / 1000000 - HIDDEN_SECONDS * 1000))
    check "the game waits while its tab is hidden: frames $before to $FRAME in $HIDDEN_SECONDS s hidden and $shown_millis ms shown" \
        [ $((FRAME - before)) -le $(((shown_millis + 500) * 60 / 1000)) ]
}

run_case() {
    poll 30 title_at_rest || fail "the title comes to rest"
    cp "$(shot title)" "$(shot title_before)"
    # M acts on its press: a tap is enough.
    driver down KeyM >/dev/null && driver up KeyM >/dev/null
    # Z held from the title through the game: the craft fires from the bottom
    # until the enemies have taken its five lives.
    driver down KeyZ >/dev/null
    poll 30 play_scene_shown || fail "Z starts the play scene"
    # A tab or a window WebKitWebDriver opens in MiniBrowser leaves the
    # page's shown (its visibilityState stays "visible"): the page cannot be
    # hidden there.
    if [ "$ENGINE" = webkit ]; then
        pass "skipped in webkit: a hidden tab (the driver's new tabs leave the page shown)"
    else
        check_hidden_tab_waits
    fi
    wait_for_game_over
    driver up KeyZ >/dev/null
    pass "the game ends in \"GAME OVER\""
    poll 30 title_at_rest || fail "the title returns"
    cp "$(shot title)" "$(shot title_after_game)"
    check "the title shows a new best score" \
        not pixels same "$(shot title_before)" "$(shot title_after_game)" $BEST_SCORE_TEXT

    driver reload >/dev/null || fail "the page loads again"
    poll 30 title_at_rest || fail "the title comes to rest after the page is loaded again"
    check "after the page is loaded again, the title shows the same best score" \
        pixels same "$(shot title_after_game)" "$(shot title)" $BEST_SCORE_TEXT
    mkdir -p "$WORK/pair"
    driver read "$DATA/data.txt" "$WORK/pair/data.txt" >/dev/null &&
        driver read "$DATA/data2.txt" "$WORK/pair/data2.txt" >/dev/null ||
        fail "the best-score pair is in the browser's storage"
    local best
    best=$(best_score_in "$WORK/pair") || fail "the best-score pair in the browser's storage is whole"
    check "the pair in the browser's storage holds the best score ($best)" [ "$best" -gt 0 ]

    # Escape in play starts the game again at its title, from the files the
    # page holds: the best score is still there.
    hold_until z "Z starts a game again" play_scene_shown
    hold_until Escape "Escape in play brings the title back" title_at_rest
    check "... with the same best score" \
        pixels same "$(shot title_after_game)" "$(shot title)" $BEST_SCORE_TEXT

    driver read "$SETTINGS" "$WORK/settings.ini" >/dev/null || fail "the settings are in the browser's storage"
    check "the settings in the browser's storage keep the mute" grep -qx "mute = true" "$WORK/settings.ini"

    local replays
    replays=$(driver list "$DATA/replays") || fail "the browser keeps a folder of replays"
    # Named by the time they began: the whole game's first, then the one
    # Escape left.
    set -- $(tr ' ' '\n' <<<"$replays" | sort)
    check "the browser kept the replays of both games ($replays)" [ $# -eq 2 ]
    driver read "$DATA/replays/$1" "$WORK/$1" >/dev/null || fail "the replay is read out"
    "$ZEKU_SIM" --replay "$WORK/$1" >"$WORK/replay_trace.txt" 2>"$WORK/replay_check.txt"
    local status=$?
    check "the replay recorded in the browser plays back the same in zeku-sim (status $status: $(head -c 200 "$WORK/replay_check.txt"))" \
        [ $status -eq 0 ]
}
