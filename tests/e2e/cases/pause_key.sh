# P pauses play: the frame stays, dimmed under "PAUSE", while keys are held,
# and P again goes on from the same frame. On the title and the "GAME OVER"
# screen P does nothing. The first squadron's fall tells the frame.

# "PAUSE" in white over the middle of the field, the side panels' green
# outline dimmed to half.
paused_shown() {
    grab paused
    local white
    white=$(pixels count "$(shot paused)" 220,190,420,270 255,255,255)
    [ "$white" -ge 200 ] && fills "$(shot paused)" 0,0,1,480 0,127,0 2>/dev/null
}

# "GAME OVER" in red on black: the result screen.
game_over_shown() {
    grab game_over
    local red
    red=$(pixels count "$(shot game_over)" 180,200,460,270 255,0,0)
    [ "$red" -ge 500 ]
}

first_faller_entered() {
    grab entering
    faller_frame "$(shot entering)" >/dev/null
}

# Between a screenshot and the pause, and between resuming and the next
# screenshot, fewer frames than this pass; the 3 s paused would be 180.
ALLOWED_FRAMES=75

run_case() {
    open_game
    poll 10 title_at_rest || fail "the title comes to rest"
    press p
    press z
    poll 5 play_scene_shown || fail "Z on the title starts the play scene"
    check "P on the title did not carry over into play" poll 10 first_faller_entered

    grab before_pause
    local before
    before=$(faller_frame "$(shot before_pause)") || fail "the first Faller is on screen"
    press p
    check "P in play shows \"PAUSE\" over the dimmed frame" poll 5 paused_shown
    cp "$(shot paused)" "$(shot paused_first)"
    # Fire and a move held while paused change nothing either.
    xdotool keydown z Left
    sleep 3
    xdotool keyup z Left
    grab paused_later
    check "paused for 3 s with fire and left held, nothing moved" \
        pixels same "$(shot paused_first)" "$(shot paused_later)"
    press p
    check "P again goes on" poll 5 play_scene_shown
    local resumed
    resumed=$(faller_frame "$(shot play)") || fail "the first Faller is on screen after the pause"
    check "... from the same frame ($before, then $resumed)" \
        [ "$resumed" -ge "$before" -a $((resumed - before)) -le $ALLOWED_FRAMES ]

    # With no input the craft is rammed: some 20 s to "GAME OVER".
    poll 60 game_over_shown || fail "the game ends in \"GAME OVER\""
    press p
    check "P on \"GAME OVER\" does not stop the way back to the title" poll 10 title_at_rest
    quit_with_escape
}
