# The game pauses while its window is not the active one, whether another
# window has the focus or it is minimised, and goes on from the same frame
# when it is active again. The first squadron's fall tells the frame.

# frame_of NAME: the play frame the screenshot NAME shows.
frame_of() {
    faller_frame "$(shot "$1")" || fail "the first Faller is on screen in $1"
}

first_faller_entered() {
    grab entering
    faller_frame "$(shot entering)" >/dev/null
}

# Between a screenshot and the next window action, and between the game's
# resuming and the next screenshot, some frames pass: fewer than this. A game
# that went on in the background would pass 180 in the 3 s pauses.
ALLOWED_FRAMES=75

run_case() {
    open_game
    open_other_window
    activate "$WIN"
    start_play
    poll 5 first_faller_entered || fail "the first Faller enters about frame 100"

    # The moves first, screenshots taken on the way; the checks after.
    grab before_focus_loss
    activate "$OTHER"
    # The game hears of the focus change a moment after the window manager.
    sleep 0.3
    grab focus_lost
    sleep 3
    grab focus_lost_later
    activate "$WIN"
    sleep 0.2
    grab focus_back

    grab before_minimise
    xdotool windowminimize --sync "$WIN" 2>/dev/null || fail "the window is minimised"
    local state
    state=$(xprop -id "$WIN" WM_STATE)
    sleep 3
    activate "$WIN"
    sleep 0.2
    grab restored
    quit_with_escape

    check "with another window focused, the game stands still" \
        pixels same "$(shot focus_lost)" "$(shot focus_lost_later)"
    local before paused resumed
    before=$(frame_of before_focus_loss) || exit 1
    paused=$(frame_of focus_lost) || exit 1
    resumed=$(frame_of focus_back) || exit 1
    check "... from about the frame it lost the focus ($before, then $paused)" \
        [ "$paused" -ge "$before" -a $((paused - before)) -le $ALLOWED_FRAMES ]
    check "focused again, it goes on from the same frame ($paused, then $resumed)" \
        [ "$resumed" -gt "$paused" -a $((resumed - paused)) -le $ALLOWED_FRAMES ]

    check "the window manager minimised it" grep -q Iconic <<<"$state"
    before=$(frame_of before_minimise) || exit 1
    resumed=$(frame_of restored) || exit 1
    check "minimised for 3 s, it goes on from the same frame ($before, then $resumed)" \
        [ "$resumed" -gt "$before" -a $((resumed - before)) -le $ALLOWED_FRAMES ]
}
