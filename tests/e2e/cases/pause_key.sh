# P pauses play: the frame stays, dimmed under "PAUSE", while keys are held,
# and P again goes on from the same frame. On the title and the "GAME OVER"
# screen P does nothing. The first squadrons' fall tells the frame.

# "PAUSE" in white over the middle of the field, the side panels' green
# outline dimmed to half.
paused_shown() {
    grab paused
    local white
    white=$(pixels count "$(shot paused)" 220,190,420,270 255,255,255)
    [ "$white" -ge 200 ] && fills "$(shot paused)" 0,0,1,480 0,127,0 2>/dev/null
}

not_paused() {
    ! paused_shown
}

run_case() {
    open_game
    poll 30 title_at_rest || fail "the title comes to rest"
    xdotool key p
    start_play
    check "P on the title did nothing, nor carried over into play" \
        poll 30 first_faller_shown before_pause
    local before=$FRAME before_time=$FRAME_TIME
    hold_until p "P in play shows \"PAUSE\" over the dimmed frame" paused_shown
    pass "P in play shows \"PAUSE\" over the dimmed frame"
    local paused_from=$GRAB_TIME
    cp "$(shot paused)" "$(shot paused_first)"
    # Fire and a move held while paused change nothing either.
    xdotool keydown z Left
    sleep 3
    xdotool keyup z Left
    grab paused_later
    local paused_until=$GRAB_TIME
    check "paused for 3 s with fire and left held, nothing moved" \
        pixels same "$(shot paused_first)" "$(shot paused_later)"
    hold_until p "P again goes on" not_paused
    poll 30 first_faller_shown resumed || fail "the first Faller is on screen after the pause"
    local allowed
    allowed=$(frames_at_most "$before_time" "$FRAME_TIME" $((paused_until - paused_from)))
    check "... from the same frame ($before, then $FRAME; $allowed frames at most)" \
        [ "$FRAME" -ge "$before" -a $((FRAME - before)) -le "$allowed" ]

    # With no input the craft is rammed: some 25 s to "GAME OVER".
    poll 60 game_over_shown || fail "the game ends in \"GAME OVER\""
    xdotool key p
    check "P on \"GAME OVER\" does not stop the way back to the title" poll 30 title_at_rest
    quit_with_escape
}
