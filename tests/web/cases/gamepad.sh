# A gamepad in the browser (the Gamepad API, standard mapping) plays as the
# desktop's joypad: Back/Select opens the options, whose items its d-pad
# moves and changes and Back closes; the south button starts the game and
# fires, the stick and the d-pad steer, Start pauses and goes on. The game
# played so leaves a replay that zeku-sim verifies, in which the craft moved
# and fired. On a phone, the gamepad used hides the touch controls.

# The craft's helpers of the desktop case (craft_is_at, shows); "PAUSE"
# shown (paused_shown, not_paused).
source "$E2E_DIR/cases/play.sh"
source "$WEB_DIR/played_replay.sh"
source "$E2E_DIR/cases/pause_key.sh"

# The standard mapping's buttons.
SOUTH=0 BACK=8 START=9 DPAD_UP=12 DPAD_LEFT=14

press() {
    driver eval "zekuTestPad.press($1, true)" >/dev/null
}

release() {
    driver eval "zekuTestPad.press($1, false)" >/dev/null
}


tilt() {
    driver eval "zekuTestPad.tilt($1, $2)" >/dev/null
}

run_case() {
    driver before "$WEB_DIR/gamepad_stub.js" >/dev/null && driver reload >/dev/null ||
        fail "the page loads with a gamepad plugged in"
    poll 30 title_at_rest || fail "the title comes to rest"

    hold_pad_until $BACK "Back/Select on the title opens the options" options_shown
    # The cursor starts on the music's volume: the d-pad's left turns it down.
    hold_pad_until $DPAD_LEFT "the d-pad's left turns the music down" settings_say 'music = 90'
    hold_pad_until $BACK "Back/Select closes the options" title_at_rest
    pass "the options open, change and close with the gamepad alone"

    # South held from the title through the game: it starts and fires.
    press $SOUTH
    poll 30 play_scene_shown || fail "the south button starts the game"
    tilt 0 -1
    poll 30 shows left_clamp craft_is_at varnoki02 95 435 || fail "the stick tilted left takes the craft to the left edge"
    tilt 0 0
    hold_pad_until $DPAD_UP "the d-pad's up takes the craft to the top" shows top craft_is_at varnoki00 95 0
    pass "the stick and the d-pad steer the craft"
    hold_pad_until $START "Start pauses" paused_shown
    hold_pad_until $START "Start again goes on" not_paused
    pass "Start pauses the game and goes on"
    wait_for_game_over
    release $SOUTH
    pass "the game played with the gamepad ends in \"GAME OVER\""

    check_played_replay "with the gamepad" 50

    # On a phone a touch shows the touch controls; the gamepad used then hides
    # them again.
    driver phone portrait >/dev/null || fail "the page loads at a phone's viewport"
    driver touch touchStart "0:10,830" >/dev/null && driver touch touchEnd >/dev/null
    check "a touch shows the touch controls" touch_controls_shown
    tilt 0 -1
    poll 10 not touch_controls_shown || fail "the stick tilted hides the touch controls"
    tilt 0 0
    pass "the gamepad used hides the touch controls"
}

# hold_pad_until BUTTON WHAT CHECK...: the button held until the check passes.
hold_pad_until() {
    local button=$1 what=$2
    shift 2
    press "$button"
    poll 30 "$@" || fail "$what"
    release "$button"
}
