# One name on two devices: a name claimed elsewhere (with curl, as the
# desktop game would) is brought to this browser on the board's page by a
# link code typed there; the game of /play/ then offers its run under that
# name and sends it with the key the page made, as a device of its own.
# Forgotten on the board's page, the browser's key leaves the game's
# board-key, and the game makes a new one.

source "$WEB_DIR/served_by_board.sh"

me_says() {
    [[ "$(driver text '#me-status')" == *"$1"* ]]
}

# board-key holds a key, and not the one given.
key_replaced() {
    driver read "$DATA/board-key" "$WORK/board-key-now" >/dev/null &&
        grep -qxE '[0-9a-f]{64}' "$WORK/board-key-now" && [ "$(tr -d '\n' <"$WORK/board-key-now")" != "$1" ]
}

run_case() {
    local desk code
    desk=$(curl -sf -X POST -d '{"name": "Desk Pilot", "label": "desktop"}' "$BOARD/api/v1/players" |
        jq -r .key) && [ -n "$desk" ] || fail "Desk Pilot is claimed with curl"
    code=$(curl -sf -X POST -H "Authorization: Bearer $desk" "$BOARD/api/v1/me/links" | jq -r .code)
    [ -n "$code" ] || fail "the desktop's key asks for a link code"

    driver open "$BOARD/" >/dev/null || fail "the board's page opens"
    poll 30 me_says "holds no name" || fail "the board's page says this browser holds no name"
    driver type '#link-code' "$code" >/dev/null && driver click '#use-code button' >/dev/null ||
        fail "the code $code is typed and used"
    poll 30 me_says "This browser is Desk Pilot on the board, on 2 devices" ||
        fail "the board's page says this browser is Desk Pilot ($(driver text '#me-status'))"
    pass "the link code brings Desk Pilot to this browser"

    driver play "$BOARD/play/" >/dev/null || fail "the game's page opens again"
    poll 30 title_at_rest || fail "the title comes to rest"
    driver down KeyZ >/dev/null
    poll 30 play_scene_shown || fail "Z starts the play scene"
    wait_for_game_over
    driver up KeyZ >/dev/null
    poll 30 line_says "Put this run" || fail "the page offers the run"
    check "... under the name brought ($(driver eval "document.getElementById('board-name').value"))" \
        [ "$(driver eval "document.getElementById('board-name').value")" = '"Desk Pilot"' ]
    driver click '#board-send' >/dev/null || fail "the run is sent"
    poll 60 run_verified 1 || fail "the run sent from the page is on the board"
    check "the run is Desk Pilot's" [ "$(curl -sf "$BOARD/api/v1/runs/1" | jq -r .name)" = "Desk Pilot" ]
    check "the settings keep the name" settings_say "name = Desk Pilot"
    driver read "$DATA/board-key" "$WORK/board-key" >/dev/null || fail "the game keeps a board key"
    local browser_key
    browser_key=$(tr -d '\n' <"$WORK/board-key")
    check "... its own, not the desktop's" [ "$browser_key" != "$desk" ]
    check "... a device of Desk Pilot on the board" [ "$(curl -sf -H "Authorization: Bearer $browser_key" \
        "$BOARD/api/v1/me" | jq -r '"\(.name) \(.devices | length)"')" = "Desk Pilot 2" ]

    driver open "$BOARD/" >/dev/null || fail "the board's page opens again"
    poll 30 me_says "This browser is Desk Pilot" || fail "the board's page knows this browser as Desk Pilot"
    driver click '#forget-browser' >/dev/null && driver click '#forget-yes' >/dev/null ||
        fail "the board's page is asked to forget this browser"
    poll 30 me_says "holds no name" || fail "forgotten, the board's page says this browser holds no name"
    driver play "$BOARD/play/" >/dev/null || fail "the game's page opens once more"
    poll 30 key_replaced "$browser_key" || fail "the game leaves the key forgotten: board-key holds a new one"
    check "... and the board's page's word of it is taken" \
        [ "$(driver eval "window.localStorage.getItem('zeku-board-key-forgotten')")" = null ]
    pass "a key forgotten on the board's page leaves the game's board-key"
}
