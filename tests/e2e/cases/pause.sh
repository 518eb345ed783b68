# The game pauses while its window is not the active one, whether another
# window has the focus or it is minimised, and goes on from the same frame
# when it is active again. The first squadron's fall tells the frame.

# frame_of NAME: the play frame the screenshot NAME shows.
frame_of() {
    faller_frame "$(shot "$1")" || fail "a Faller of the first two squadrons is on screen in $1"
}

first_faller_entered() {
    grab entering
    faller_frame "$(shot entering)" >/dev/null
}

# The game hears of a focus change a moment after the window manager makes
# it: two screenshots half a second apart show the same picture, the frame
# it stopped at shown by STILL_TIME.
stands_still() {
    grab still_a
    STILL_TIME=$GRAB_TIME
    sleep 0.5
    grab still_b
    pixels same "$(shot still_a)" "$(shot still_b)" 2>/dev/null
}

# went_on_from FRAME NAME: the screenshot NAME shows a frame after FRAME.
went_on_from() {
    try_grab "$2" || return 1
    local frame
    frame=$(faller_frame "$(shot "$2")") && [ "$frame" -gt "$1" ]
}

run_case() {
    open_game
    open_other_window
    activate "$WIN"
    start_play
    poll 30 first_faller_entered || fail "the first Faller enters about frame 100"

    # The moves first, screenshots taken on the way; the checks after. How
    # many frames may pass between two screenshots is judged by the time
    # between them, less what the game stood still for.
    grab before_focus_loss
    local focus_lost_at=$GRAB_TIME
    activate "$OTHER"
    poll 30 stands_still || fail "with another window focused, the game stands still"
    local stopped_by=$STILL_TIME
    cp "$(shot still_b)" "$(shot focus_lost)"
    sleep 3
    grab focus_lost_later
    local paused
    paused=$(frame_of focus_lost) || exit 1
    local focused_at
    focused_at=$(date +%s%N)
    activate "$WIN"
    poll 30 went_on_from "$paused" focus_back || fail "focused again, the game goes on"
    local went_on_by=$GRAB_TIME

    grab before_minimise
    local minimised_from=$GRAB_TIME before
    before=$(frame_of before_minimise) || exit 1
    xdotool windowminimize --sync "$WIN" 2>/dev/null || fail "the window is minimised"
    local minimised_at state
    minimised_at=$(date +%s%N)
    state=$(xprop -id "$WIN" WM_STATE)
    sleep 3
    local restored_at
    restored_at=$(date +%s%N)
    activate "$WIN"
    poll 30 went_on_from "$before" restored || fail "restored, the game goes on"
    local restored_by=$GRAB_TIME
    quit_with_escape

    check "with another window focused, the game stands still" \
        pixels same "$(shot focus_lost)" "$(shot focus_lost_later)"
    local resumed allowed
    before=$(frame_of before_focus_loss) || exit 1
    resumed=$(frame_of focus_back) || exit 1
    allowed=$(frames_at_most "$focus_lost_at" "$stopped_by")
    check "... from about the frame it lost the focus ($before, then $paused; $allowed frames at most)" \
        [ "$paused" -ge "$before" -a $((paused - before)) -le "$allowed" ]
    allowed=$(frames_at_most "$focused_at" "$went_on_by")
    check "focused again, it goes on from the same frame ($paused, then $resumed; $allowed frames at most)" \
        [ "$resumed" -gt "$paused" -a $((resumed - paused)) -le "$allowed" ]

    check "the window manager minimised it" grep -q Iconic <<<"$state"
    before=$(frame_of before_minimise) || exit 1
    resumed=$(frame_of restored) || exit 1
    allowed=$(frames_at_most "$minimised_from" "$restored_by" $((restored_at - minimised_at)))
    check "minimised for 3 s, it goes on from the same frame ($before, then $resumed; $allowed frames at most)" \
        [ "$resumed" -gt "$before" -a $((resumed - before)) -le "$allowed" ]
}
