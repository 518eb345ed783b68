# The play scene's fixed display and the craft under the arrow keys, in two
# short games. The craft keeps out of the Fallers' columns (x 140 to 300 from
# frame 100, x 340 to 500 from frame 200) once they come down there: a slow
# run, whose screenshots come late, must not lose its lives to them.

GREEN=0,255,0
DARK_GREEN=0,100,0
BLACK=0,0,0

# The side panels: black, outlined in green one pixel wide, with the display's
# texts and boxes left out of the black.
check_panels() {
    local s=$1
    check "left panel outline: columns 0 and 99, rows 0 and 479 green" \
        fills "$s" 0,0,1,480 $GREEN 99,0,100,480 $GREEN 0,0,100,1 $GREEN 0,479,100,480 $GREEN
    check "right panel outline: columns 540 and 639, rows 0 and 479 green" \
        fills "$s" 540,0,541,480 $GREEN 639,0,640,480 $GREEN 540,0,640,1 $GREEN 540,479,640,480 $GREEN
    check "left panel black inside, above LIFE and between the boxes and the score" \
        fills "$s" 1,1,99,60 $BLACK 1,240,99,455 $BLACK
    check "right panel black inside, above the frame counter" fills "$s" 541,1,639,455 $BLACK
    check "the outlines are one pixel wide: the columns beside them are black" \
        fills "$s" 1,1,2,479 $BLACK 98,1,99,60 $BLACK 100,0,101,400 $BLACK 539,0,540,400 $BLACK \
        541,1,542,455 $BLACK 638,1,639,479 $BLACK
}

# Five boxes, tops at 100, 130, ... 220: green 50 x 15 at x 30, with a dark
# green shadow 2 pixels right and down, and black around.
check_life_boxes() {
    local s=$1 n top
    for n in 0 1 2 3 4; do
        top=$((100 + 30 * n))
        check "life box $n: green (30,$top)-(80,$((top + 15))) with its shadow" \
            fills "$s" 30,$top,80,$((top + 15)) $GREEN \
            80,$((top + 2)),82,$((top + 17)) $DARK_GREEN 32,$((top + 15)),80,$((top + 17)) $DARK_GREEN \
            80,$top,82,$((top + 2)) $BLACK 30,$((top + 15)),32,$((top + 17)) $BLACK \
            28,$((top + 17)),84,$((top + 30)) $BLACK 82,$top,84,$((top + 17)) $BLACK
    done
}

# craft_x SHOT PICTURE: where the craft stands along the bottom row, drawn
# with that picture; the panels hide what reaches into them.
craft_x() {
    pixels find-x "$1" "$(picture "$2")" 435 95 506 --within 100,0,540,480
}

# craft_is_at PICTURE X Y SHOT: craft_is in the order shows passes it.
craft_is_at() {
    craft_is "$4" "$1" "$2" "$3"
}

# craft_is SHOT PICTURE X Y: that picture, and only that one of the three,
# stands at (X, Y).
craft_is() {
    local s=$1 want=$2 x=$3 y=$4 other
    pixels match "$s" "$(picture "$want")@$x,$y" --within 100,0,540,480 || return 1
    for other in varnoki00 varnoki01 varnoki02; do
        [ "$other" = "$want" ] && continue
        not pixels match "$s" "$(picture "$other")@$x,$y" --within 100,0,540,480 || return 1
    done
}

# shows NAME command...: grabs the screenshot NAME and runs the check on it.
shows() {
    local name=$1
    shift
    grab "$name"
    "$@" "$(shot "$name")"
}

banking_right() {
    craft_x "$1" varnoki01 >/dev/null
}

idle_off_start() {
    local x
    x=$(craft_x "$1" varnoki00) && [ "$x" -ne 300 ]
}

run_case() {
    open_game
    start_play

    # The moves first, each key held until its effect shows; the checks after.
    # The first game along the bottom row to the right edge, before the
    # second wave of Fallers (frame 200) comes down there.
    grab start
    xdotool keydown Down sleep 0.3
    grab down
    xdotool keyup Down
    hold_until Right "holding Right shows the craft banking right" shows right banking_right
    xdotool keyup Right
    poll 30 shows released idle_off_start || fail "released, the craft shows its idle picture"
    hold_until Right "holding Right takes the craft to the right edge" \
        shows right_clamp craft_is_at varnoki01 506 435
    quit_with_escape

    # The second to the left edge, before the first wave (frame 100) comes
    # down, and up the column left of it.
    open_game
    start_play
    hold_until Left "holding Left takes the craft to the left edge" \
        shows left_clamp craft_is_at varnoki02 95 435
    hold_until Up "holding Up takes the craft to the top" shows top craft_is_at varnoki00 95 0
    quit_with_escape

    check_panels "$(shot start)"
    check_life_boxes "$(shot start)"
    check "the craft stands at (300, 435) with its idle picture" \
        craft_is "$(shot start)" varnoki00 300 435
    check "holding Down at the bottom leaves it at (300, 435)" \
        craft_is "$(shot down)" varnoki00 300 435

    local x
    x=$(craft_x "$(shot right)" varnoki01) || fail "holding Right shows the craft banking right"
    check "holding Right moves it right, banking (at x $x)" \
        [ "$x" -gt 300 -a $(((x - 300) % 5)) -eq 0 ]
    check "... with the banking picture only" craft_is "$(shot right)" varnoki01 "$x" 435
    x=$(craft_x "$(shot released)" varnoki00) || fail "released, the craft shows its idle picture"
    check "released, it shows its idle picture only (at x $x)" \
        craft_is "$(shot released)" varnoki00 "$x" 435

    check "holding Left moves it to x 95 and no further, banking left" \
        craft_is "$(shot left_clamp)" varnoki02 95 435
    check "... its left 5 columns hidden by the panel" fills "$(shot left_clamp)" 1,240,99,455 $BLACK
    check "holding Up moves it to y 0 and no further" craft_is "$(shot top)" varnoki00 95 0
    check "holding Right moves it to x 506 and no further" \
        craft_is "$(shot right_clamp)" varnoki01 506 435
    check "... its right 6 columns hidden by the panel" fills "$(shot right_clamp)" 541,1,639,455 $BLACK
}
