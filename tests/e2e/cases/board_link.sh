# One name on two devices, from the desktop game: the options' "Link another
# device" asks the local zeku-board for a link code and shows it large with
# the board's address and the minutes it lasts, the code the board's for the
# player's name; "New recovery code" shows one that replaces the claim's;
# "Use a code" takes a code another device (curl) made for its name, and
# the game holds that name from then on with a key of its own.

source "$E2E_DIR/board.sh"

# The code's yellow letters in the value column of the item's row.
code_shown() {
    grab link_code
    [ "$(pixels count "$(shot link_code)" 300,339,616,359 255,224,64)" -ge 200 ]
}

recovery_shown() {
    grab recovery_code
    [ "$(pixels count "$(shot recovery_code)" 300,362,616,375 255,224,64)" -ge 200 ]
}

recovery_of() {
    sqlite3 "$WORK/board.sqlite" "SELECT recovery_hash FROM players WHERE name = '$1';"
}

codes_of() {
    sqlite3 "$WORK/board.sqlite" "SELECT COUNT(*) FROM link_codes c JOIN players p ON p.id = c.player_id WHERE p.name = '$1';"
}

run_case() {
    start_board
    board_settings "Desk Pilot"
    GAME_DIR_OF_CASE=$(new_game_dir)
    start_game "$GAME_DIR_OF_CASE"
    wait_for_window
    poll 30 title_at_rest || fail "the title comes to rest"
    xdotool key F1
    poll 30 options_shown || fail "F1 opens the options"
    # Up from the music's volume: Back, "Use a code", "New recovery code",
    # then "Link another device".
    xdotool key Up Up Up Up Return
    poll 30 code_shown || fail "the options show a link code, large"
    pass "the options show a link code (screenshot link_code.png)"
    check "... which the board made for Desk Pilot" [ "$(codes_of "Desk Pilot")" = 1 ]
    local claimed
    claimed=$(recovery_of "Desk Pilot")
    xdotool key Down Return
    poll 30 recovery_shown || fail "the options show a new recovery code"
    pass "the options show a new recovery code (screenshot recovery_code.png)"
    check "... which replaced the claim's on the board" \
        [ -n "$claimed" -a "$(recovery_of "Desk Pilot")" != "$claimed" ]

    local phone code dir=$GAME_DIR_OF_CASE
    phone=$(curl -sf -X POST -d '{"name": "Phone Pilot"}' "$BOARD/api/v1/players" | jq -r .key)
    code=$(curl -sf -X POST -H "Authorization: Bearer $phone" "$BOARD/api/v1/me/links" | jq -r .code)
    [ -n "$code" ] || fail "a phone's name and a link code for it, made with curl"
    xdotool key Down Return
    xdotool type "$(tr 'A-Z' 'a-z' <<<"$code")"
    xdotool key Return
    poll 30 grep -qx 'name = Phone Pilot' "$XDG_CONFIG_HOME/zeku/settings.ini" ||
        fail "the code typed in the options brings Phone Pilot: the settings keep the name"
    pass "the code typed in the options brings Phone Pilot"
    local key
    key=$(tr -d '\n' <"$dir/board-key")
    check "... with a key of the game's own, a device of Phone Pilot" [ "$(curl -sf \
        -H "Authorization: Bearer $key" "$BOARD/api/v1/me" | jq -r '"\(.name) \(.devices | length)"')" = \
        "Phone Pilot 2" ]
    check "... the key before kept beside it" grep -qxE '[0-9a-f]{64}' "$dir/board-key.old"
    xdotool key Escape
    poll 30 title_at_rest || fail "Escape closes the options"
    quit_with_escape
    check "the game reports no failure" not grep -q '^zeku:' "$GAME_DIR/stderr.txt"
}
