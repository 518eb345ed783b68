# The page's watch of a run on the board, studied with the window's keys
# (. and , step, Home, N), a gamepad (a shoulder for the speed, Start to
# hold) and the bar under the picture: every frame held is zeku-sim's
# picture of that frame of the run; the bar's marks stand where the run's
# trace loses its lives; a click on a mark, on the bar and a drag across it
# by touch each show the frame they reach.

source "$WEB_DIR/served_by_board.sh"
source "$E2E_DIR/watching.sh"

REPLAY="$SOURCE_DIR/tests/replays/window_fire_and_swerve.replay"

tap() {
    driver down "$1" >/dev/null && driver up "$1" >/dev/null
}

# The standard mapping's buttons.
RIGHT_SHOULDER=5 START=9

pad_tap() {
    driver eval "zekuTestPad.press($1, true)" >/dev/null &&
        driver eval "zekuTestPad.press($1, false)" >/dev/null
}

# The speed's line under "REPLAY" differs from the screenshot NAME's.
label_changed_from() {
    grab label-now
    not pixels same "$(shot label-now)" "$(shot "$1")" 550,58,640,80
}

# The canvas's own pixels: by touch the page makes room for the controls
# and draws the picture smaller.
try_grab() {
    GRAB_TIME=$(date +%s%N)
    driver picture "$WORK/$1.png" >/dev/null
}

# centre SELECTOR: the element's centre on the page, "X,Y".
centre() {
    page_value "(b => Math.round(b.left + b.width / 2) + ',' + Math.round(b.top + b.height / 2))" \
        "(document.querySelector('$1').getBoundingClientRect())"
}

held_told() {
    [ "$(driver eval "Module.zekuWatch.held")" = "$1" ]
}

# page_value EXPRESSION...: what it evaluates to on the page, a string's
# quotes left out. (The driver's pipes are this shell's: never in a pipe.)
page_value() {
    local value
    value=$(driver eval "$@") || return 1
    echo "${value//\"/}"
}

# The bar's marks as FRAME:KIND, in order.
bar_marks() {
    page_value "Array.from(document.querySelectorAll('#watch-bar .mark'))" \
        ".map(m => m.dataset.frame + ':' + m.dataset.kind).join(' ')"
}

bar_shown() {
    [ -n "$(bar_marks)" ]
}

# The frame the page was last told is shown.
frame_told() {
    driver eval "Module.zekuWatch.frame"
}

frame_told_is_not() {
    [ "$(frame_told)" != "$1" ]
}

# told_between LOW HIGH: the frame told is past LOW and short of HIGH.
told_between() {
    local frame
    frame=$(frame_told)
    [ "$frame" -gt "$1" ] && [ "$frame" -lt "$2" ]
}

# shows_told_frame WHAT: the frame the page reached, held as zeku-sim draws it.
shows_told_frame() {
    local frame
    frame=$(frame_told)
    sim_frame "$REPLAY" "$frame"
    poll 10 shows_frame "$frame" || fail "$1 shows frame $frame as zeku-sim draws it"
    pass "$1 shows frame $frame as zeku-sim draws it"
}

run_case() {
    local key
    key=$(curl -sf -X POST -d '{"name": "Watched"}' "$BOARD/api/v1/players" | jq -r .key) &&
        curl -sf -X POST -H "Authorization: Bearer $key" --data-binary @"$REPLAY" \
            "$BOARD/api/v1/runs" >/dev/null || fail "a run is sent to the board"
    poll 60 run_verified 1 || fail "the board verifies the run"
    driver before "$WEB_DIR/gamepad_stub.js" >/dev/null &&
        driver play "$BOARD/play/?watch=1" >/dev/null || fail "the watch page opens and plays, a gamepad plugged in"
    poll 30 play_scene_shown || fail "the page plays the run"
    poll 30 bar_shown || fail "the bar shows under the picture"
    check "the bar's marks are where the trace loses its lives ($(bar_marks))" \
        [ "$(bar_marks)" = "$(marks "$REPLAY" | tr '\n' ' ' | sed 's/ $//')" ]

    grab speed-1
    pad_tap $RIGHT_SHOULDER
    poll 10 label_changed_from speed-1 || fail "the gamepad's right shoulder changes the speed shown"
    pass "the gamepad's right shoulder changes the speed shown"
    pad_tap $START
    poll 10 held_told true || fail "the gamepad's Start holds"
    press Home 1 "Start, then Home,"
    press Period 2 "."
    press Period 3 "."
    press Comma 2 ","
    press KeyN 402 "N"

    driver click '#watch-bar .mark[data-frame="733"]' >/dev/null || fail "a click on the third mark"
    press KeyN 903 "A click on the mark at frame 733, then N,"
    driver click '#watch-bar' >/dev/null || fail "a click in the middle of the bar"
    poll 10 frame_told_is_not 903 || fail "a click in the middle of the bar jumps"
    check "... to the middle of the run ($(frame_told))" told_between 450 540
    shows_told_frame "A click in the middle of the bar"

    # By touch: the picture touched shows the controls, and the page makes
    # room for them; then a finger put down on the bar's left end is dragged
    # a fifth of the way.
    driver touch touchStart "1:$(centre '#canvas')" >/dev/null && driver touch touchEnd >/dev/null ||
        fail "a finger touches the picture"
    poll 10 touch_controls_shown || fail "a touch shows the controls"
    check "... the pause button reads HOLD ($(driver text '#pause'))" [ "$(driver text '#pause')" = HOLD ]
    local left width y
    read -r left y width <<<"$(page_value "(b => [b.left, b.top + b.height / 2, b.width].join(' '))" \
        "(document.getElementById('watch-bar').getBoundingClientRect())")"
    local from=${left%.*} to=$((${left%.*} + ${width%.*} / 5))
    driver touch touchStart "1:$((from + 1)),${y%.*}" >/dev/null &&
        driver touch touchMove "1:$(((from + to) / 2)),${y%.*}" >/dev/null &&
        driver touch touchMove "1:$to,${y%.*}" >/dev/null &&
        driver touch touchEnd >/dev/null || fail "a finger drags across the bar"
    poll 10 told_between 170 230 || fail "a drag by touch to a fifth of the bar reaches a fifth of the run ($(frame_told))"
    shows_told_frame "A drag by touch to a fifth of the bar"
    driver touch touchStart "1:$(centre '#pause')" >/dev/null && driver touch touchEnd >/dev/null ||
        fail "a finger taps HOLD"
    poll 10 held_told false || fail "HOLD tapped goes on"
    pass "HOLD tapped goes on"
}
