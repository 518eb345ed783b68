# On a phone (390 x 844 CSS pixels, 3 device pixels each, with touch): in
# portrait the picture spans the width at the top with the controls under it,
# in landscape the controls stand at its sides; every control takes a finger
# (48 CSS pixels or more). The first touch starts the sound; a tap on the
# title starts the game; a whole game played with one finger dragged in the
# movement area and another holding fire leaves a replay that zeku-sim
# verifies, in which the craft moved and fired; the page neither scrolls nor
# zooms under the fingers. A key hides the controls, the next touch shows
# them again. Turned, the page follows while the game goes on.

# The craft's helpers of the desktop case (craft_is_at, shows).
source "$E2E_DIR/cases/play.sh"
source "$WEB_DIR/played_replay.sh"

# The canvas's own pixels: shown at the phone's size, the picture is 640 x 480
# all the same.
try_grab() {
    GRAB_TIME=$(date +%s%N)
    driver picture "$WORK/$1.png" >/dev/null
}

# page_value EXPRESSION: its value in the page, as JSON.
page_value() {
    driver eval "$@"
}

# The box of an element, in CSS pixels: "left top width height".
box_of() {
    local box
    box=$(page_value "(function () { var r = document.querySelector('$1').getBoundingClientRect();" \
        "return [r.left, r.top, r.width, r.height].map(Math.round).join(' '); })()")
    echo "${box//\"/}"
}

centre_of() {
    local left top width height
    read -r left top width height <<<"$(box_of "$1")"
    echo "$((left + width / 2)),$((top + height / 2))"
}

sound_running() {
    [ "$(driver sound)" = running ]
}

# Every control of the touch layout at least 48 CSS pixels each way, and
# inside the screen.
controls_take_fingers() {
    local selector left top width height
    for selector in '#move-area' '#fire' '#pause' '#options'; do
        read -r left top width height <<<"$(box_of "$selector")"
        if ((width < 48 || height < 48 || left < 0 || top < 0 || left + width > $1 || top + height > $2)); then
            echo "$selector is $width x $height at ($left, $top)" >&2
            return 1
        fi
    done
}

# Nothing scrolled or zoomed: the page at its origin, at its own scale.
page_stands_still() {
    [ "$(page_value "[scrollX, scrollY, visualViewport.scale, visualViewport.offsetTop].join(' ')")" = '"0 0 1 0"' ]
}

check_portrait() {
    local left top width height
    read -r left top width height <<<"$(box_of '#canvas')"
    check "portrait: the picture spans the width at the top ($width x $height at ($left, $top))" \
        [ "$left" -eq 0 ] && [ "$top" -eq 0 ] && [ "$width" -eq 390 ] && [ "$height" -eq 293 ]
    local moveTop fireTop
    read -r _ moveTop _ _ <<<"$(box_of '#move-area')"
    read -r _ fireTop _ _ <<<"$(box_of '#fire')"
    check "portrait: the movement area and fire stand under the picture" \
        [ "$moveTop" -ge "$height" ] && [ "$fireTop" -ge "$height" ]
    check "portrait: every control is 48 CSS pixels or more, on the screen" controls_take_fingers 390 844
    driver screen "$WORK/portrait.png" >/dev/null
}

# The page has laid itself out for the turned phone: the picture is as tall
# as the screen, no longer as wide.
picture_turned() {
    local height
    read -r _ _ _ height <<<"$(box_of '#canvas')"
    [ "$height" -ge 380 ]
}

check_landscape() {
    local left top width height moveLeft moveWidth fireLeft
    read -r left top width height <<<"$(box_of '#canvas')"
    check "landscape: the picture fills the height ($width x $height at ($left, $top))" \
        [ "$height" -ge 380 ] && [ "$width" -le 544 ]
    read -r moveLeft _ moveWidth _ <<<"$(box_of '#move-area')"
    read -r fireLeft _ _ _ <<<"$(box_of '#fire')"
    check "landscape: the movement area left of the picture, fire right of it" \
        [ $((moveLeft + moveWidth)) -le "$left" ] && [ "$fireLeft" -ge $((left + width)) ]
    check "landscape: every control is 48 CSS pixels or more, on the screen" controls_take_fingers 844 390
    driver screen "$WORK/landscape.png" >/dev/null
}

# tap_key KEY: a key pressed and let go, by the browser's name for it.
tap_key() {
    driver down "$1" >/dev/null && driver up "$1" >/dev/null
}

# drag X,Y: the steering finger (1) moves there, fire (2) still held.
drag() {
    driver touch touchMove "1:$1" "2:$FIRE" >/dev/null
}

run_case() {
    driver phone portrait >/dev/null || fail "the page loads at a phone's viewport in portrait"
    poll 30 title_at_rest || fail "the title comes to rest on the phone"
    check_portrait

    local sound
    sound=$(driver sound)
    check "no sound before the first touch (it is $sound)" [ "$sound" = none ]
    local picture
    picture=$(centre_of '#canvas')
    driver touch touchStart "0:$picture" >/dev/null && driver touch touchEnd >/dev/null ||
        fail "a tap on the picture"
    check "the first touch shows the controls" touch_controls_shown
    poll 30 play_scene_shown || fail "a tap on the title starts the game"
    pass "a tap on the title starts the game"
    poll 10 sound_running || fail "the sound plays after the first tap"

    # One finger comes down in the movement area, another on fire; the first
    # steers left, up, right and back to rest while fire stays held.
    local move x y
    move=$(centre_of '#move-area')
    FIRE=$(centre_of '#fire')
    x=${move%,*} y=${move#*,}
    driver touch touchStart "1:$move" >/dev/null && driver touch touchStart "1:$move" "2:$FIRE" >/dev/null ||
        fail "two fingers come down: in the movement area and on fire"
    drag "$((x - 60)),$y"
    poll 30 shows left_clamp craft_is_at varnoki02 95 435 ||
        fail "the finger dragged left takes the craft to the left edge"
    drag "$((x - 3)),$((y - 70))"
    poll 30 shows top craft_is_at varnoki00 95 0 || fail "dragged up, the craft goes to the top"
    drag "$((x + 60)),$((y + 2))"
    poll 30 shows right_clamp craft_is_at varnoki01 506 0 || fail "dragged right, the craft goes to the right edge"
    pass "the dragged finger steers the craft while the other holds fire"
    driver screen "$WORK/portrait_play.png" >/dev/null
    drag "$((x + 5)),$((y + 5))"
    check "the page has neither scrolled nor zoomed under the fingers" page_stands_still
    wait_for_game_over
    driver touch touchEnd >/dev/null
    pass "the game played by touch ends in \"GAME OVER\""

    check_played_replay "by touch" 100

    # A key pressed hides the controls (a keyboard is at hand); the next
    # touch shows them again.
    driver down ShiftLeft >/dev/null && driver up ShiftLeft >/dev/null
    check "a key pressed hides the controls" not touch_controls_shown
    driver touch touchStart "0:10,830" >/dev/null && driver touch touchEnd >/dev/null
    check "... and the next touch shows them again" touch_controls_shown

    # Turned while the game goes on to the title: the page follows.
    driver phone landscape >/dev/null || fail "the phone is turned"
    poll 10 touch_controls_shown || fail "landscape: the controls stay shown"
    # The picture is sized by the page's resize handler, which runs a moment
    # after the turn (later on a busy machine); check_landscape says what is
    # wrong if it never does.
    poll 10 picture_turned || true
    check_landscape
    poll 30 title_at_rest || fail "with the phone turned, the game goes on to the title"
    check "the page has neither scrolled nor zoomed" page_stands_still

    # Fire bound to X in the options (with a keyboard at hand): a tap still
    # starts the game, pressing X where Z was.
    tap_key F1
    poll 30 options_shown || fail "F1 opens the options"
    # Fire is the eighth item: the page's options have no window items.
    local step
    for step in $(seq 7); do tap_key ArrowDown; done
    tap_key Enter
    tap_key KeyX
    poll 30 settings_say 'fire = X, button 0' || fail "fire is bound to X in the options"
    tap_key Escape
    poll 30 title_at_rest || fail "Escape closes the options"
    driver touch touchStart "0:$(centre_of '#canvas')" >/dev/null && driver touch touchEnd >/dev/null ||
        fail "a tap on the picture"
    check "with fire bound to X, a tap on the title still starts the game" poll 30 play_scene_shown
}
