# The picture stands still on the page a board serves: across a whole game to
# its result screen, where the line under the picture comes to offer the run,
# the browser sees no layout shift. In a room narrower than the picture
# (480 CSS pixels at one device pixel each) the picture is blended down,
# so that "Please [Z] Key" keeps every row of its letters; from one to one
# up its pixels stay sharp.

source "$WEB_DIR/served_by_board.sh"

# Every layout shift the browser saw since the page loaded, summed.
SHIFTS="window.zekuShifts = window.zekuShifts || (function () { var seen = {sum: 0, count: 0, moved: []};"
SHIFTS+=" new PerformanceObserver(function (list) { list.getEntries().forEach(function (entry) {"
SHIFTS+=" seen.sum += entry.value; seen.count += 1; entry.sources.forEach(function (source) {"
SHIFTS+=" seen.moved.push(Math.round(entry.startTime) + ' ' + (source.node ? source.node.id || source.node.nodeName : '?') + ' '"
SHIFTS+=" + JSON.stringify(source.previousRect) + ' to ' + JSON.stringify(source.currentRect)); }); }); })"
SHIFTS+=".observe({type: 'layout-shift', buffered: true});"
SHIFTS+=" return seen; })()"

rendering() {
    driver eval "getComputedStyle(document.getElementById('canvas')).imageRendering"
}

blended() {
    [ "$(rendering)" = '"auto"' ]
}

# How far (root mean square, 0 to 1) the text "Please [Z] Key" of the
# narrow screen is from the one-to-one title scaled down so (ImageMagick's
# FILTER).
distance_to() {
    convert "$WORK/narrow.png" -crop 120x15+180+330 +repage "$WORK/shown_text.png"
    convert "$(shot title)" -filter "$1" -resize 480x360 -crop 120x15+180+330 +repage "$WORK/$1_text.png"
    compare -metric RMSE "$WORK/shown_text.png" "$WORK/$1_text.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/'
}

run_case() {
    poll 30 title_at_rest || fail "the title comes to rest on the page the board serves"
    driver eval "$SHIFTS" >/dev/null
    driver down KeyZ >/dev/null
    poll 30 play_scene_shown || fail "Z starts the play scene"
    wait_for_game_over
    driver up KeyZ >/dev/null
    poll 30 line_says "Put this run" || fail "under the picture the page offers the run"
    local shifts
    shifts=$(driver eval "JSON.stringify($SHIFTS)")
    check "from the title through a game to the offer of its run, no layout shift ($shifts)" \
        grep -q '\\"sum\\":0,' <<<"$shifts"

    poll 30 title_at_rest || fail "the title comes back"
    check "at one to one, the picture's pixels are drawn sharp ($(rendering))" not blended
    driver viewport 480 400 >/dev/null || fail "the page's room is made 480 x 400"
    poll 10 blended || fail "below one to one, the picture is blended ($(rendering))"
    driver screen "$WORK/narrow.png" >/dev/null
    local blended dropped
    blended=$(distance_to Triangle)
    dropped=$(distance_to Point)
    check "\"Please [Z] Key\" is shown blended ($blended from blending, $dropped from dropping rows)" \
        awk -v b="$blended" -v d="$dropped" 'BEGIN { exit !(b < d / 2) }'
}
