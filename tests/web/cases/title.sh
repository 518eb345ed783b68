# In the browser: the title's pictures where the desktop game draws them, Z
# starting a game, the sound after that key, the craft under the arrow keys,
# and Escape bringing the title back.

# The craft's helpers of the desktop case (craft_is_at, shows).
source "$E2E_DIR/cases/play.sh"

sound_is() {
    [ "$(driver sound)" = "$1" ]
}

run_case() {
    check "the title comes to rest: the title picture at (20, 20), the figures at (430, 280) and (11, 280)" \
        poll 30 title_at_rest
    check "the title is, pixel for pixel, the desktop window's (docs/title.png)" \
        pixels same "$SOURCE_DIR/docs/title.png" "$(shot title)"
    local white
    white=$(pixels count "$(shot title)" 240,440,400,460 255,255,255)
    check "\"Please [Z] Key\" is drawn in white at (240, 440) ($white white pixels)" [ "$white" -ge 50 ]
    white=$(pixels count "$(shot title)" 505,0,640,20 255,255,255)
    check "the best score is drawn in white at (510, 5) ($white white pixels)" [ "$white" -ge 30 ]

    # The browser plays no sound before a key press: the page sets none up.
    local sound
    sound=$(driver sound)
    check "the page sets up no sound before the first key press (it is $sound)" [ "$sound" = none ]

    hold_until z "Z starts the play scene" play_scene_shown
    pass "Z starts the play scene"
    poll 10 sound_is running || fail "the page's sound is playing (it is $(driver sound))"
    pass "the page's sound is playing"
    check_panels "$(shot play)"

    hold_until Left "holding Left takes the craft to the left edge" \
        shows left_clamp craft_is_at varnoki02 95 435
    hold_until Up "holding Up takes the craft to the top" shows top craft_is_at varnoki00 95 0
    hold_until Right "holding Right takes the craft to the right edge" \
        shows right_clamp craft_is_at varnoki01 506 0
    pass "the craft follows the arrow keys to the field's edges"
    # A page has no program to leave: Escape in play starts the game again.
    hold_until Escape "Escape in play brings the title back" title_at_rest
    check "... and the page has not ended" not game_ended
    pass "Escape in play brings the title back"
    # The page's effects, Ogg Vorbis of its own, were read in at the first press.
    check "every effect and tune was loaded: the kit reports none that could not be" \
        sounds_all_loaded
}

sounds_all_loaded() {
    ! grep "cannot load" "$WORK/browser.log"
}
