# The options and the pause by keys, in any engine: F1 opens the options,
# whose items the arrows change, and Escape closes them, on the title and in
# play; P pauses and goes on; Escape in the pause ends the game, and the page
# starts it again at its title.

# "PAUSE" shown (paused_shown, not_paused).
source "$E2E_DIR/cases/pause_key.sh"

run_case() {
    poll 30 title_at_rest || fail "the title comes to rest"
    hold_until F1 "F1 on the title opens the options" options_shown
    # The cursor starts on the music's volume.
    hold_until Left "Left turns the music down" settings_say 'music = 90'
    hold_until Escape "Escape closes the options" title_at_rest
    pass "the options open, change and close by keys"

    hold_until z "Z starts the play scene" play_scene_shown
    hold_until F1 "F1 in play opens the options" options_shown
    hold_until Escape "Escape closes the options, and play goes on" play_scene_shown
    pass "in play the options open and close, and play goes on"
    hold_until KeyP "P pauses" paused_shown
    hold_until KeyP "P again goes on" not_paused
    pass "P pauses and goes on"
    hold_until KeyP "P pauses again" paused_shown
    hold_until Escape "Escape in the pause ends the game: the title comes back" title_at_rest
    check "... and the page has not ended" not game_ended
    pass "Escape in the pause brings the title back"
    check "the options' change is kept" settings_say 'music = 90'
}
